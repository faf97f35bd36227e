// Byte streams from the device replayed through the interpreter.

#include <gtest/gtest.h>

#include "engine/EngineHarness.h"
#include "engine/RunOptionLists.h"
#include "engine/StateReport.h"

namespace qrt::test_engine {
namespace {

// Feeds device byte streams through EngineHarness and checks what the engine makes of them: run
// state, run time in hundredths, splits, locks, countdown, overflow, automatic reset and release,
// and the bytes it sends back on the line. Tick, Ticks and Feed hand in ticks and raw bytes, and
// the tests then read ctx, the recorded hooks and what is taken from the line. Parameterised
// suites cover the lock and overflow limits case by case, and StateReport is checked on its own
// for each run state.
TEST(ByteInterpreter, StartCountsFromTheExactHundredthAndStopAddsItsHundredths) {
    EngineHarness h;
    h.ReadyToStart();
    h.Tick(20);
    h.Tick(30);
    h.Tick(40);
    // A start 3 hundredths past the tick at 40 sets RunTime to -3, so the tick at 50 brings it to
    // 7 and the one at 60 to 17.
    h.Feed({250, 43});
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    EXPECT_EQ(h.ctx.RunTime, -3);
    EXPECT_EQ(h.hooks.sounds, (std::vector<int>{kSoundRelease, kSoundStart}));
    h.Tick(50);
    EXPECT_EQ(h.ctx.RunTime, 7);
    h.Tick(60);
    EXPECT_EQ(h.ctx.RunTime, 17);
    // The stop 5 hundredths past the tick at 60 adds 5: 17 plus 5 gives 22.
    h.Feed({251, 65});
    EXPECT_EQ(h.ctx.RunState, RunState::Fin);
    EXPECT_EQ(h.ctx.RunTime, 22);
    EXPECT_EQ(h.hooks.sounds.back(), kSoundStop);
    EXPECT_EQ(h.hooks.speedComputations, 1);
    EXPECT_EQ(h.hooks.results, std::vector<int>{0});
}

TEST(ByteInterpreter, LostTicksAreMadeUpAndRepeatedTicksAddNothing) {
    EngineHarness h;
    h.ReadyToStart();
    h.Tick(20);
    h.Feed({250, 20}); // start at tick 20, hundredths 0
    h.Tick(20);        // a repeat of the tick already accounted: nothing
    EXPECT_EQ(h.ctx.RunTime, 0);
    h.Tick(30);
    EXPECT_EQ(h.ctx.RunTime, 10);
    // From 30 to 60 three steps of 10 are counted, 40 and 50 included.
    h.Tick(60); // 40 and 50 were lost
    EXPECT_EQ(h.ctx.RunTime, 40);
    h.Tick(60);
    EXPECT_EQ(h.ctx.RunTime, 40);
    h.Tick(10); // across the wrap: 70, 80, 90, 0, 10
    // Five steps of 10 add 50 to the 40 already counted.
    EXPECT_EQ(h.ctx.RunTime, 90);
}

TEST(ByteInterpreter, TickValueOffTheGridIsDropped) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    // Values that are not a multiple of 10 from 0 to 90 change neither RunTime nor the expected
    // tick.
    for (int bad : {5, 95, 127, 33}) {
        h.Tick(bad);
        EXPECT_EQ(h.ctx.RunTime, 0) << bad;
        EXPECT_EQ(h.ctx.ExpectedTick, 10) << bad;
    }
    h.Tick(20);
    EXPECT_EQ(h.ctx.RunTime, 10);
}

TEST(ByteInterpreter, OneDataByteServesEveryPendingSlot) {
    EngineHarness h;
    h.ReadyToStart();
    h.Tick(40);
    h.Feed({250, 248, 50}); // the tick's command byte came between barrier and data byte
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    // Both the start and the tick take 50, so the run starts exactly on the tick.
    EXPECT_EQ(h.ctx.RunTime, 0);
    EXPECT_EQ(h.ctx.LastTickValue, 50);
}

TEST(ByteInterpreter, UnknownCommandsAndStrayDataBytesAreIgnored) {
    EngineHarness h;
    h.ReadyToStart();
    // 7 and 99 arrive with no command pending and are dropped.
    h.Feed({7, 99, 200, 250, 201, 43}); // 200 and 201 are unknown and keep the pending start
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    EXPECT_EQ(h.ctx.RunTime, -3);
}

TEST(ByteInterpreter, AlarmShowsWarningWithoutTakingADataByte) {
    EngineHarness h;
    h.Feed({253});
    // The alarm lights the error label at once and leaves no data byte pending.
    EXPECT_TRUE(h.ctx.Ui.LblErrVisible);
    EXPECT_FALSE(h.ctx.Ui.Lbler2Visible);
    EXPECT_FALSE(h.ctx.Slots.PrefixPending);
    h.Feed({243, 2});
    EXPECT_TRUE(h.ctx.Ui.Lbler2Visible);
    // The warning's data byte 2 shows as code 'C'; both labels stay for four ticks and clear on
    // the fifth.
    EXPECT_EQ(h.ctx.Ui.Lbler2Code, 'C');
    h.Ticks(4);
    EXPECT_TRUE(h.ctx.Ui.LblErrVisible);
    h.Ticks(1);
    EXPECT_FALSE(h.ctx.Ui.LblErrVisible);
    EXPECT_FALSE(h.ctx.Ui.Lbler2Visible);
}

TEST(ByteInterpreter, BarrierWithoutRoleOnlyLightsItsIndicator) {
    EngineHarness h;
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Feed({250});
    EXPECT_TRUE(h.ctx.Ui.Led[0]);
    EXPECT_EQ(h.ctx.Ui.Label9, "LS-A");
    EXPECT_FALSE(h.ctx.Slots.PrefixPending);
    h.Feed({43}); // no pending slot: ignored
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);
    // The indicator goes out on the third tick, the barrier name on the fourth.
    h.Ticks(2);
    EXPECT_TRUE(h.ctx.Ui.Led[0]);
    h.Ticks(1);
    EXPECT_FALSE(h.ctx.Ui.Led[0]);
    EXPECT_EQ(h.ctx.Ui.Label9, "LS-A");
    h.Ticks(1); // the fourth tick clears the name
    EXPECT_EQ(h.ctx.Ui.Label9, "");
}

TEST(ByteInterpreter, SplitIsHeldAndTimeStaysOnTheTickGrid) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    h.ctx.RunTime = 1230;
    // The data byte 27 gives LastSplit 1237, 7 hundredths past 1230, while RunTime stays on the
    // grid.
    h.Feed({252, 27});
    EXPECT_EQ(h.ctx.RunState, RunState::Lap);
    EXPECT_EQ(h.ctx.LastSplit, 1237);
    EXPECT_EQ(h.ctx.RunTime, 1230);
    EXPECT_EQ(h.hooks.last.Trans14Text(), "001237"); // displays show the split while it is taken
    EXPECT_EQ(h.ctx.Trans[12], "1237");
    EXPECT_EQ(h.hooks.sounds.back(), kSoundSplit);
    h.Ticks(50); // "konst.": held until the next event
    EXPECT_EQ(h.ctx.RunState, RunState::Lap);
    // 50 ticks add 500 while the state stays Lap.
    EXPECT_EQ(h.ctx.RunTime, 1730);
}

TEST(ByteInterpreter, SplitHoldTimeReturnsToRun) {
    EngineHarness h;
    h.engine.SelectSplitHold(1); // "2 sec"
    h.ReadyToStart();
    h.Feed({250, 10, 252, 15});
    // With the 2 s hold the state stays Lap for 19 ticks and returns to Run on the 20th.
    h.Ticks(19);
    EXPECT_EQ(h.ctx.RunState, RunState::Lap);
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
}

TEST(ByteInterpreter, TenSplitsKeepEightAndTheLatest) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    for (int i = 1; i <= 10; ++i) {
        h.Ticks(1);
        // After i ticks RunTime is i times 10 and each split lands 1 hundredth past it, so the
        // splits are 11, 21, ... 101.
        h.Feed({252, h.ctx.LastTickValue + 1});
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(h.ctx.SplitTimes[static_cast<std::size_t>(i)], (i + 1) * 10 + 1) << i;
    EXPECT_EQ(h.ctx.SplitTimes[8], 101);
    EXPECT_EQ(h.ctx.SplitCount, 8);
}

struct LockCase {
    const char* name;
    int runTimeBeforeStop; // RunTime when the stop byte arrives
    int hundredths;
    bool stops;
    int finalTime;
};

class StartStopLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(StartStopLock, StopWithinLockTimeIsIgnored) {
    const auto& c = GetParam();
    EngineHarness h;
    h.engine.SelectLockTime(2); // 3 s
    h.Roles(Barrier::A, true, true, false);
    ASSERT_TRUE(h.ctx.StartStopBarrier);
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Feed({250, 0}); // in "fre" the start-stop barrier starts the run
    ASSERT_EQ(h.ctx.RunState, RunState::Run);
    h.ctx.RunTime = c.runTimeBeforeStop;
    h.Feed({250, c.hundredths});
    EXPECT_EQ(h.ctx.RunState == RunState::Fin, c.stops);
    if (c.stops) {
        EXPECT_EQ(h.ctx.RunTime, c.finalTime);
    }
}

// With a 3 s lock, a stop at 250 is ignored; at 300 plus 1 it is still ignored because the lock is
// compared before the hundredths are added; at 310 plus 5 it stops at 315.
INSTANTIATE_TEST_SUITE_P(Cases, StartStopLock,
                         ::testing::Values(LockCase{"At250", 250, 0, false, 0},
                                           LockCase{"At301ComparedBeforeHundredths", 300, 1, false, 0},
                                           LockCase{"At315", 310, 5, true, 315}),
                         ByName{});

TEST(ByteInterpreter, StartStopBarrierDoesNotRestartWhileLocked) {
    // Stop is served before start: a locked stop must not turn into a restart either.
    EngineHarness h;
    h.Roles(Barrier::A, true, true, false);
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Feed({250, 0});
    h.ctx.RunTime = 100;
    // A stop 5 past 100, within the lock, leaves both state and time unchanged.
    h.Feed({250, 5});
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    EXPECT_EQ(h.ctx.RunTime, 100);
}

TEST(ByteInterpreter, CountdownRunsDownPlaysSecondsAndStartsAtZero) {
    EngineHarness h;
    h.engine.SelectCountdown(1); // 5 s
    h.Tick(0);
    h.engine.ReleaseStart();
    EXPECT_EQ(h.ctx.RunState, RunState::Pre);
    EXPECT_EQ(h.ctx.RunTime, 500);
    // Five seconds are 500 hundredths; after 49 ticks 10 remain and CountdownSecond is 0.1, the
    // 50th tick starts the run at 0, and the countdown hook has been called with 4 down to 0.
    h.Ticks(49);
    EXPECT_EQ(h.ctx.RunState, RunState::Pre);
    EXPECT_EQ(h.ctx.RunTime, 10);
    EXPECT_DOUBLE_EQ(h.ctx.Slots.CountdownSecond, 0.1);
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    EXPECT_EQ(h.ctx.RunTime, 0);
    EXPECT_EQ(h.hooks.countdown, (std::vector<int>{4, 3, 2, 1, 0}));
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunTime, 10);
}

TEST(ByteInterpreter, StartEventDuringCountdownStartsAtOnce) {
    EngineHarness h;
    h.engine.SelectCountdown(1);
    h.Roles(Barrier::A, true, false, false);
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Ticks(18); // 3.2 s left
    EXPECT_EQ(h.ctx.RunTime, 320);
    // A start 4 past the last tick ends the countdown at once with RunTime -4.
    h.Feed({250, h.ctx.LastTickValue + 4});
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    EXPECT_EQ(h.ctx.RunTime, -4);
}

struct OverflowCase {
    const char* name;
    int format;
    int runTime; // before the tick that adds 10
    RunState expected;
    bool check04Enabled;
};

class Overflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(Overflow, StopsTheTimeAtDisplayCapacity) {
    const auto& c = GetParam();
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    h.ctx.TimeFormat = c.format;
    h.ctx.RunTime = c.runTime;
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunState, c.expected);
    EXPECT_EQ(h.ctx.Ui.Check04Enabled, c.check04Enabled);
}

// In format 0 a tick from 599979 reaches 599989 and runs on, one from 599989 reaches 599999 and
// overflows; format 1 runs on there and overflows at 999999, with Check04Enabled true at 599980
// and false at 599999.
INSTANTIATE_TEST_SUITE_P(
    Cases, Overflow,
    ::testing::Values(OverflowCase{"MinutesBelow", 0, 599979, RunState::Run, true},
                      OverflowCase{"MinutesAt599999", 0, 599989, RunState::Ovl, true},
                      OverflowCase{"SecondsKeepsRunningPast9959", 1, 599989, RunState::Run, false},
                      OverflowCase{"SecondsBelowCheck04", 1, 599970, RunState::Run, true},
                      OverflowCase{"SecondsAt999999", 1, 999989, RunState::Ovl, false}),
    ByName{});

TEST(ByteInterpreter, OverflowIgnoresStopAndWritesNoResult) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    h.ctx.RunTime = 599990;
    h.Ticks(1);
    ASSERT_EQ(h.ctx.RunState, RunState::Ovl);
    // Once overflowed, stop and split bytes change nothing and no result is written.
    h.Feed({251, 55, 252, 56});
    EXPECT_EQ(h.ctx.RunState, RunState::Ovl);
    EXPECT_TRUE(h.hooks.results.empty());
    EXPECT_EQ(h.hooks.last.StatusText, "Überlauf");
}

TEST(ByteInterpreter, AutoResetCountsDownAndResetsOnThe41stTick) {
    EngineHarness h;
    h.engine.SetAutoReset(true); // 4 s
    h.ctx.ResultSaved = true;
    h.ReadyToStart();
    h.Feed({250, 10, 251, 22});
    ASSERT_EQ(h.ctx.RunState, RunState::Fin);
    std::vector<std::string> labels;
    // Ticks 1 to 10 show 04 sec, 11 to 20 03 sec, and so on down to 01 sec for ticks 31 to 40; the
    // 41st tick resets to Nul and the label shows 04 sec again.
    for (int i = 1; i <= 40; ++i) {
        h.Ticks(1);
        labels.push_back(h.ctx.Ui.Label7);
        ASSERT_EQ(h.ctx.RunState, RunState::Fin) << i;
    }
    EXPECT_EQ(labels[0], "Auto: 04 sec");
    EXPECT_EQ(labels[9], "Auto: 04 sec");
    EXPECT_EQ(labels[10], "Auto: 03 sec");
    EXPECT_EQ(labels[30], "Auto: 01 sec");
    EXPECT_EQ(labels[39], "Auto: 01 sec");
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_EQ(h.ctx.Ui.Label7, "Auto: 04 sec");
}

TEST(ByteInterpreter, AutoReleaseFollowsAReset) {
    EngineHarness h;
    h.engine.SetAutoRelease(true);
    h.Tick(0);
    // The state stays Nul through these ticks and is freed only by the next one.
    h.Ticks(39);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);
}

TEST(ByteInterpreter, ShorterAutoTimeAppliesToTheRunningCount) {
    EngineHarness h;
    h.engine.SelectAutoTime(3); // 10 s
    h.engine.SetAutoReset(true);
    h.ctx.ResultSaved = true;
    h.ReadyToStart();
    h.Feed({250, 10, 251, 22});
    h.Ticks(50);
    // After 50 ticks the count is 500; under the 6 s setting 10 more ticks reach 600, which is not
    // yet over, and the 61st tick, at 610, resets.
    h.engine.SelectAutoTime(1); // 6 s: fires when the count exceeds 600
    h.Ticks(10);
    EXPECT_EQ(h.ctx.RunState, RunState::Fin);
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

TEST(ByteInterpreter, DeviceButtonsAndRolesAndVersion) {
    EngineHarness h;
    h.Tick(0);
    // Button 4 moves the state to Fre; 3 is no button and changes nothing.
    h.Feed({232, 4});
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);
    h.Feed({232, 3}); // no such button
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);
    // The line is emptied first so the next Take shows only what the role byte sends back.
    h.line.Take();
    h.Feed({233, 4 | 1}); // LS-B start only
    EXPECT_EQ(h.ctx.BarrierRoles[1], (BarrierRole{true, false, false}));
    EXPECT_EQ(h.line.Take(), (std::vector<std::uint8_t>{233, 4}));
    h.Feed({233, 12 | 1, 233, 8 | 3}); // barrier 12 and role 3 do nothing
    EXPECT_TRUE(h.line.Take().empty());
    // The ident byte's data is stored as the hardware version.
    h.Feed({255, 17});
    EXPECT_EQ(h.ctx.HardwareVersion, 17);
}

struct ReportCase {
    RunState state;
    std::vector<std::uint8_t> bytes;
};

TEST(StateReport, BytesForEveryState) {
    const std::vector<ReportCase> cases = {
        {RunState::Fre, {238, 10, 232, 0}},
        {RunState::Pre, {238, 10, 232, 2}},
        {RunState::Run, {238, 9, 232, 2}},
        {RunState::Brk, {232, 4}},
        {RunState::Brd, {232, 4}},
        {RunState::Fin, {232, 0}},
        {RunState::Sfc, {}},
        {RunState::Noc, {}},
        {RunState::Nul, {}},
        {RunState::Lap, {}},
        {RunState::Ovl, {}},
        {RunState::Err, {}},
    };
    // Each state's report is compared byte by byte; the states with no report give an empty
    // vector.
    for (const auto& c : cases) {
        auto report = StateReport(c.state, 8);
        EXPECT_EQ(std::vector<std::uint8_t>(report.begin(), report.end()), c.bytes) << RunStateCode(c.state);
    }
}

TEST(ByteInterpreter, StateIsReportedAtTheNextTickOnlyWhenItChanged) {
    EngineHarness h;
    h.ReadyToStart(); // "fre" was reported with tick 10
    h.Feed({250, 13});
    // The change to Run is not sent with the barrier byte but with the next tick.
    EXPECT_TRUE(h.line.Take().empty());
    h.Tick(20);
    EXPECT_EQ(h.line.Take(), (std::vector<std::uint8_t>{238, 1, 232, 2}));
    h.Tick(30);
    // An unchanged state sends nothing.
    EXPECT_TRUE(h.line.Take().empty());
    h.line.open = false; // a closed port stores the state without sending
    h.Feed({251, 35});
    h.Tick(40);
    EXPECT_TRUE(h.line.Take().empty());
    EXPECT_EQ(h.ctx.Slots.LastReportedState, RunState::Fin);
}

TEST(ByteInterpreter, FinishRefreshesOncePerSecondForTheAlternation) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10, 251, 22});
    const int before = h.hooks.refreshes;
    h.Ticks(40);
    // 40 ticks make 4 refreshes, one every 10 ticks.
    EXPECT_EQ(h.hooks.refreshes - before, 4);
    EXPECT_EQ(h.ctx.FinishCycle, 0);
}

TEST(ByteInterpreter, MarqueeIsArmedOnceAfterTenIdleMinutes) {
    EngineHarness h;
    h.Tick(0);
    h.Ticks(6000 - 1);
    // The timer is not armed after Tick(0) and 5999 further ticks, but is on the very next one.
    EXPECT_TRUE(h.hooks.timers.empty());
    h.Ticks(1);
    ASSERT_EQ(h.hooks.timers.size(), 1u);
    EXPECT_EQ(h.hooks.timers[0], std::make_pair(TimerId::Timer2, 500));
    h.Ticks(100);
    EXPECT_EQ(h.hooks.timers.size(), 1u); // re-arming would keep pushing the first frame away
}

} // namespace
} // namespace qrt::test_engine
