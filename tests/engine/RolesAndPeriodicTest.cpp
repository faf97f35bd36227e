// Barrier roles, run options, link supervision, blinking, marquee and the demo time base.

#include <gtest/gtest.h>

#include "engine/EngineHarness.h"
#include "engine/RunOptionLists.h"

namespace qrt::test_engine {
namespace {

// Each toggle writes 233 followed by the whole RoleBits byte, so the two writes show LS-A's pair
// becoming 2 after stop and 3 after split. Adding split clears stop, and the pair value 3 here
// stands for split alone.
TEST(BarrierRoles, StopAndSplitExcludeEachOther) {
    EngineHarness h;
    h.engine.ToggleBarrierRole(Barrier::A, kRoleStop);
    h.engine.ToggleBarrierRole(Barrier::A, kRoleSplit);
    EXPECT_EQ(h.ctx.BarrierRoles[0], (BarrierRole{false, false, true}));
    EXPECT_EQ(h.ctx.RoleBits & 3, 3);
    EXPECT_EQ(h.line.Take(), (std::vector<std::uint8_t>{233, 2, 233, 3}));
}

// With start and stop on the same barrier the engine marks a start/stop barrier, and a later
// SetRestart(true) is refused.
TEST(BarrierRoles, StartWithStopLocksRestartOff) {
    EngineHarness h;
    h.engine.ToggleBarrierRole(Barrier::B, kRoleStart);
    h.engine.ToggleBarrierRole(Barrier::B, kRoleStop);
    EXPECT_TRUE(h.ctx.StartStopBarrier);
    // 12 is 3 in LS-B's pair (bits 2–3): start 1 plus stop 2.
    EXPECT_EQ(h.line.Take().back(), 12);
    h.engine.SetRestart(true);
    EXPECT_FALSE(h.ctx.RestartEnabled);
}

// With restart on, setting start on a barrier clears its stop, and setting stop clears its start,
// so the last toggle wins.
TEST(BarrierRoles, RestartMakesStartAndStopExclusive) {
    EngineHarness h;
    h.engine.SetRestart(true);
    h.engine.ToggleBarrierRole(Barrier::C, kRoleStop);
    h.engine.ToggleBarrierRole(Barrier::C, kRoleStart);
    EXPECT_EQ(h.ctx.BarrierRoles[2], (BarrierRole{true, false, false}));
    h.engine.ToggleBarrierRole(Barrier::C, kRoleStop);
    EXPECT_EQ(h.ctx.BarrierRoles[2], (BarrierRole{false, true, false}));
    // LS-C's pair sits in bits 4–5, and 2 there is stop alone.
    EXPECT_EQ((h.ctx.RoleBits >> 4) & 3, 2);
}

// Bits 6 and 7 survive a toggle (0xC0 | 1 = 0xC1), yet the byte written is only 1. A closed line
// gets nothing at all.
TEST(BarrierRoles, RoleBitsKeepBitsSixAndSevenButNeverSendThem) {
    EngineHarness h;
    h.ctx.RoleBits = 0xC0;
    h.engine.ToggleBarrierRole(Barrier::A, kRoleStart);
    EXPECT_EQ(h.ctx.RoleBits, 0xC1);
    EXPECT_EQ(h.line.Take(), (std::vector<std::uint8_t>{233, 1}));
    h.line.open = false;
    h.engine.ToggleBarrierRole(Barrier::A, kRoleStart);
    EXPECT_TRUE(h.line.Take().empty());
}

TEST(RunOptions, LightLevelsAndBarrierTimes) {
    EngineHarness h;
    h.engine.LightBrighter();
    EXPECT_EQ(h.line.Take(), (std::vector<std::uint8_t>{238, 1}));
    for (int i = 0; i < 9; ++i)
        h.engine.LightDarker();
    // The byte after 238 is one more than LightDimLevel, so level 28 goes out as 29.
    EXPECT_EQ(h.ctx.LightDimLevel, 28);
    EXPECT_EQ(std::vector<std::uint8_t>(h.line.written.end() - 2, h.line.written.end()),
              (std::vector<std::uint8_t>{238, 29}));
    h.line.Take();
    // In the run state a light change is not sent.
    h.ctx.RunState = RunState::Run;
    h.engine.LightBrighter();
    EXPECT_TRUE(h.line.Take().empty());
    // Set and release times go out unchanged after 240 and 241.
    h.engine.SelectBarrierSetTime(20);
    h.engine.SelectBarrierReleaseTime(50);
    EXPECT_EQ(h.line.Take(), (std::vector<std::uint8_t>{240, 20, 241, 50}));
}

// Countdown values are in hundredths: 95 sec is 9500.
TEST(RunOptions, ListValues) {
    EXPECT_EQ(CountdownList().size(), 20u);
    EXPECT_EQ(CountdownList()[0].Text, " - aus -");
    EXPECT_EQ(CountdownList()[19].Text, "95 sec");
    EXPECT_EQ(CountdownList()[19].Value, 9500);
    EXPECT_EQ(SplitHoldList()[0].Value, 1);
    EXPECT_EQ(SplitHoldList()[8].Value, 900);
    EXPECT_EQ(LockTimeList()[8].Value, 900);
    EXPECT_EQ(AutoTimeList().size(), 14u);
    EXPECT_EQ(AutoTimeList()[13].Value, 3000);
    EXPECT_EQ(BarrierSetTimeList().size(), 21u);
    EXPECT_EQ(BarrierSetTimeList()[20].Text, "500ms");
    EXPECT_EQ(BarrierReleaseTimeList().size(), 51u);
    EXPECT_EQ(BarrierReleaseTimeList()[50].Text, "5000ms");
    EXPECT_EQ(ListValue(LockTimeList(), 42), 100); // out of the list: first entry
}

// With no byte received, the fourth silent tick (index 3) enters Err with phase 0 and clears
// RunTime. The blink phase then advances, and the eighth tick enters Err again with phase 0. One
// tick byte followed by a Timer1 tick brings back Nul.
TEST(Timer1, SilenceGivesErrorOnTheFourthTickAndBlinks) {
    EngineHarness h;
    h.ctx.ByteReceived = false;
    h.ctx.RunState = RunState::Run;
    h.ctx.RunTime = 500;
    std::vector<std::pair<RunState, int>> seen;
    for (int i = 0; i < 8; ++i) {
        h.engine.Timer1Tick();
        seen.emplace_back(h.ctx.RunState, h.ctx.BlinkPhase);
    }
    EXPECT_EQ(seen[2].first, RunState::Run);
    EXPECT_EQ(seen[3], std::make_pair(RunState::Err, 0));
    EXPECT_EQ(h.ctx.RunTime, 0);
    EXPECT_EQ(seen[5].second, 1);
    EXPECT_EQ(seen[7].second, 0); // the cycle enters the error state again
    h.Tick(0);
    h.engine.Timer1Tick();
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

// ByteReceived is set before each tick so the silence check never fires and only the pause blink
// runs.
TEST(Timer1, PausedStateBlinksEveryTick) {
    EngineHarness h;
    h.ctx.RunState = RunState::Brk;
    std::vector<int> phases;
    for (int i = 0; i < 4; ++i) {
        h.ctx.ByteReceived = true;
        h.engine.Timer1Tick();
        phases.push_back(h.ctx.BlinkPhase);
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 0, 1}));
}

// A lost device is searched for on each tick. DemoMode alone stops the search, and DemoMode with
// DemoAtStart resumes it.
TEST(Timer1, SearchesOnlyWhileNotConnectedAndNotInPlainDemo) {
    EngineHarness h;
    h.ctx.DeviceConnected = false;
    h.engine.Timer1Tick();
    EXPECT_EQ(h.hooks.searches, 1);
    h.ctx.DemoMode = true;
    h.engine.Timer1Tick();
    EXPECT_EQ(h.hooks.searches, 1);
    h.ctx.DemoAtStart = true;
    h.engine.Timer1Tick();
    EXPECT_EQ(h.hooks.searches, 2);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul); // in demo mode no error state
}

// Bytes are marked received on each tick so no error state interrupts. Link 1 gets Connect and
// then Active, and no other link gets a step.
TEST(Timer1, RemoteLinksArePacedOnTheSecondAndFifthTick) {
    EngineHarness h;
    h.ctx.RemoteLinks[1].Searching = true;
    for (int i = 0; i < 6; ++i) {
        h.ctx.ByteReceived = true;
        h.engine.Timer1Tick();
    }
    EXPECT_EQ(h.hooks.linkSteps,
              (std::vector<std::pair<int, LinkStep>>{{1, LinkStep::Connect}, {1, LinkStep::Active}}));
}

// 72 characters in a six-wide window give 65 windows (starts 0 to 64) after one blank frame, 66
// ticks in all. Each frame is 239, 2, six characters, 3, which is nine bytes. The cap of 1000
// keeps a pass that never returns to 0 from hanging the test.
TEST(Timer2, MarqueePassSendsEveryWindowAndEndsWithARefresh) {
    EngineHarness h;
    h.ctx.MarqueeText = std::string(72, 'x');
    for (int i = 0; i < 72; ++i)
        h.ctx.MarqueeText[static_cast<std::size_t>(i)] = static_cast<char>('0' + i % 40);
    int ticks = 0;
    const int refreshes = h.hooks.refreshes;
    do {
        h.engine.Timer2Tick();
        ++ticks;
    } while (h.ctx.MarqueePos != 0 && ticks < 1000);
    EXPECT_EQ(ticks, 66);
    EXPECT_EQ(h.hooks.refreshes, refreshes + 1);
    const auto w = h.line.Take();
    // the blank frame, then 65 windows of six characters
    ASSERT_EQ(w.size(), 9u * 66);
    EXPECT_EQ(std::vector<std::uint8_t>(w.begin(), w.begin() + 9),
              (std::vector<std::uint8_t>{239, 2, 32, 32, 32, 32, 32, 32, 3}));
    // The first text window starts at byte 11: after the nine-byte blank frame come 239 and 2.
    EXPECT_EQ(std::string(w.begin() + 11, w.begin() + 17), h.ctx.MarqueeText.substr(0, 6));
    // The last frame's six characters sit just before its closing 3.
    EXPECT_EQ(std::string(w.end() - 7, w.end() - 1), h.ctx.MarqueeText.substr(64, 6));
}

// A text shorter than the window ends the pass on the first tick, and the last timer call sets
// Timer2 to 0 ms.
TEST(Timer2, ShortMarqueeTextStillEndsItsPass) {
    EngineHarness h;
    h.ctx.MarqueeText = "abc";
    h.engine.Timer2Tick();
    EXPECT_EQ(h.ctx.MarqueePos, 0);
    EXPECT_EQ(h.hooks.timers.back(), std::make_pair(TimerId::Timer2, 0));
}

// The line is closed, so the run is driven only by simulated barriers and Timer3 ticks.
TEST(Demo, SimulatedBarriersGiveTheExpectedHundredths) {
    EngineHarness h;
    h.line.open = false;
    h.ctx.DemoMode = true;
    h.ctx.DeviceConnected = false;
    h.Roles(Barrier::A, true, false, false);
    h.Roles(Barrier::B, false, true, false);
    h.engine.Timer3Tick();
    h.engine.ReleaseStart();
    h.engine.SimulateBarrier(Barrier::A);
    EXPECT_EQ(h.ctx.RunTime, -3);
    for (int i = 0; i < 20; ++i) // 3 s of real time at 150 ms
        h.engine.Timer3Tick();
    h.engine.SimulateBarrier(Barrier::B);
    EXPECT_EQ(h.ctx.RunState, RunState::Fin);
    // 20 ticks of 150 ms are 3 s, or 300 hundredths. Two thirds of that is 200, and the 5 − 3 adds
    // 2, giving 202.
    EXPECT_EQ(h.ctx.RunTime, 202); // two thirds of real time, 5 - 3 hundredths
    EXPECT_TRUE(h.line.written.empty());
}

} // namespace
} // namespace qrt::test_engine
