// The operator's run commands and their refusals.

#include <gtest/gtest.h>

#include "engine/EngineHarness.h"

namespace qrt::test_engine {
namespace {

// In Nul, ReleaseStart moves to Fre; outside Nul it only beeps. Countdown entry 2 is 10 s, so that
// release goes to Pre with 1000 hundredths to count down.
TEST(RunCommands, ReleaseWithAndWithoutCountdownAndBeepOutsideNul) {
    EngineHarness h;
    h.engine.ReleaseStart();
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);
    h.engine.ReleaseStart();
    EXPECT_EQ(h.hooks.beeps, 1);
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);

    EngineHarness c;
    c.engine.SelectCountdown(2); // 10 s
    c.engine.ReleaseStart();
    EXPECT_EQ(c.ctx.RunState, RunState::Pre);
    EXPECT_EQ(c.ctx.RunTime, 1000);
}

// One row of the command table. name names the test through ByName, from is the state set before
// the call, command is a TimingEngine member taking no arguments, and to is the state expected
// after.
struct CommandCase {
    const char* name;
    RunState from;
    void (TimingEngine::*command)();
    RunState to;
};

class CommandTable : public ::testing::TestWithParam<CommandCase> {};

// ResultSaved is set before the command, as the reset tests do before ResetRun, so each case
// checks only the state move.
TEST_P(CommandTable, MovesOrIgnores) {
    const auto& c = GetParam();
    EngineHarness h;
    h.ctx.RunState = c.from;
    h.ctx.ResultSaved = true;
    (h.engine.*c.command)();
    EXPECT_EQ(h.ctx.RunState, c.to);
}

// Names must be unique and made of letters, digits or underscores, as gtest requires for parameter
// names. Rows where from equals to check that a command leaves that state alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTable,
    ::testing::Values(
        CommandCase{"StartFromFre", RunState::Fre, &TimingEngine::StartRun, RunState::Run},
        CommandCase{"StartFromPre", RunState::Pre, &TimingEngine::StartRun, RunState::Run},
        CommandCase{"StartInNul", RunState::Nul, &TimingEngine::StartRun, RunState::Nul},
        CommandCase{"StopDuringCountdownResets", RunState::Pre, &TimingEngine::StopRun, RunState::Nul},
        CommandCase{"StopInBrdResets", RunState::Brd, &TimingEngine::StopRun, RunState::Nul},
        CommandCase{"StopInBrkDoesNothing", RunState::Brk, &TimingEngine::StopRun, RunState::Brk},
        CommandCase{"StopInLap", RunState::Lap, &TimingEngine::StopRun, RunState::Fin},
        CommandCase{"ZStopInFre", RunState::Fre, &TimingEngine::StopAtLastSplit, RunState::Fre},
        CommandCase{"BreakInLap", RunState::Lap, &TimingEngine::BreakRun, RunState::Brk},
        CommandCase{"BreakInPre", RunState::Pre, &TimingEngine::BreakRun, RunState::Brd},
        CommandCase{"BreakInFin", RunState::Fin, &TimingEngine::BreakRun, RunState::Fin},
        CommandCase{"ContInBrd", RunState::Brd, &TimingEngine::ContinueRun, RunState::Pre},
        CommandCase{"ContInRun", RunState::Run, &TimingEngine::ContinueRun, RunState::Run},
        CommandCase{"ResetInSfc", RunState::Sfc, &TimingEngine::ResetRun, RunState::Sfc},
        CommandCase{"ResetInNoc", RunState::Noc, &TimingEngine::ResetRun, RunState::Noc},
        CommandCase{"ResetInErr", RunState::Err, &TimingEngine::ResetRun, RunState::Nul}),
    ByName{});

// 250, 251 and 252 are the events of LS-A, LS-B and LS-C, which are here start, stop and split.
// With no split before the stop-at-last-split, the run finishes at 0 and writes results in mode 0.
TEST(RunCommands, ZStopWithoutSplitGivesZero) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    h.Ticks(30);
    h.engine.StopAtLastSplit();
    EXPECT_EQ(h.ctx.RunState, RunState::Fin);
    EXPECT_EQ(h.ctx.RunTime, 0);
    EXPECT_EQ(h.hooks.results, std::vector<int>{0});
}

// With restart on, StartRun during the run sets RunTime back to 0.
TEST(RunCommands, RestartButtonStartsRunningTimeAgain) {
    EngineHarness h;
    h.engine.SetRestart(true);
    h.ReadyToStart();
    h.Feed({250, 10});
    h.Ticks(5);
    h.engine.StartRun();
    EXPECT_EQ(h.ctx.RunTime, 0);
    h.Feed({250, h.ctx.LastTickValue + 2}); // a start event restarts too
    // The event came 2 hundredths after the last tick, so the new run starts at −2.
    EXPECT_EQ(h.ctx.RunTime, -2);
    EXPECT_EQ(h.hooks.sounds.back(), kSoundRestart);
}

// Each tick adds 10 hundredths while running. In Brk the ticks leave RunTime held, and after
// ContinueRun the first tick adds nothing while the second adds 10.
TEST(RunCommands, BreakInLapThenContinueAddsNothingOnTheFirstTick) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    h.Ticks(3);
    h.Feed({252, h.ctx.LastTickValue + 5});
    h.engine.BreakRun();
    EXPECT_EQ(h.ctx.RunState, RunState::Brk);
    h.Ticks(7); // time is held
    const auto held = h.ctx.RunTime;
    h.engine.ContinueRun();
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunTime, held);
    h.Ticks(1);
    EXPECT_EQ(h.ctx.RunTime, held + 10);
}

// Text is padded with spaces or cut to six characters, with the ü counting as one. Each
// ConfirmText writes results once, four times in all.
TEST(RunCommands, TextIsFittedToSixCharacters) {
    EngineHarness h;
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"AB", "AB    "}, {"ABCDEFGH", "ABCDEF"}, {"Jürgen!", "Jürgen"}, {"", "      "}}) {
        h.ctx.Text1 = in;
        h.engine.ConfirmText();
        EXPECT_EQ(h.ctx.EnteredText, out);
        EXPECT_EQ(h.ctx.ConfirmedText, out);
    }
    EXPECT_EQ(h.ctx.Text1Colour, TextEntryColour::Green);
    EXPECT_EQ(h.hooks.results.size(), 4u);
}

// After the finish, a confirmed text does not replace the finished run's text. ConfirmedText keeps
// "OLD   " and the entry turns LightGreen until ResetRun carries "NEW   " over and turns it Green.
// ClearText empties only the entry.
TEST(RunCommands, TextEnteredAfterFinishBelongsToTheNextRun) {
    EngineHarness h;
    h.ctx.Text1 = "OLD";
    h.engine.ConfirmText();
    h.ReadyToStart();
    h.Feed({250, 10, 251, 22});
    h.ctx.Text1 = "NEW";
    h.engine.ConfirmText();
    EXPECT_EQ(h.ctx.ConfirmedText, "OLD   ");
    EXPECT_EQ(h.ctx.Text1Colour, TextEntryColour::LightGreen);
    h.ctx.ResultSaved = true;
    h.engine.ResetRun();
    EXPECT_EQ(h.ctx.ConfirmedText, "NEW   ");
    EXPECT_TRUE(h.ctx.TextConfirmed);
    EXPECT_EQ(h.ctx.Text1Colour, TextEntryColour::Green);
    h.engine.ClearText();
    EXPECT_EQ(h.ctx.Text1, "");
    EXPECT_EQ(h.ctx.Text1Colour, TextEntryColour::LightYellow);
    EXPECT_EQ(h.ctx.ConfirmedText, "NEW   ");
}

// 8340 hundredths show as " 1:23.40", whose digits fill positions 1 to 5, so all five are wiped,
// and the wipe's busy waits move the fake clock to 0.5 s. The reset writes 232 1, then the light
// level plus one (8 → 9) after 238, then the role byte after 233.
TEST(RunCommands, ResetSendsSequenceWipesDigitsAndClearsTheRun) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10, 252, 15});
    h.ctx.RunTime = 8340; // 1:23.40
    h.Feed({251, 25});
    h.ctx.ResultSaved = true;
    h.ctx.Points = 3;
    h.ctx.LightDimLevel = 8;
    h.line.Take();
    const std::uint64_t generation = h.ctx.ResultGeneration;
    h.engine.ResetRun();
    EXPECT_NE(h.ctx.ResultGeneration, generation); // a save still under way marks nothing
    EXPECT_EQ(h.line.Take(), (std::vector<std::uint8_t>{232, 1, 238, 9, 233, h.ctx.RoleBits}));
    EXPECT_EQ(h.hooks.hidden, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_DOUBLE_EQ(h.pump.now, 0.5);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_EQ(h.ctx.RunTime, 0);
    EXPECT_EQ(h.ctx.Points, 0);
    EXPECT_EQ(h.ctx.SplitCount, 0);
    EXPECT_EQ(h.ctx.SplitTimes[0], 0); // no split of this run reaches the next one
    EXPECT_FALSE(h.ctx.ResultSaved);
}

// "Anz: 99:59.99" is refused near the end of the minutes format while the seconds format runs;
// the reset gives it back, the stop alone does not.
TEST(RunCommands, MinutesFormatDisabledNearItsOverflowUntilTheReset) {
    EngineHarness h;
    h.ctx.TimeFormat = kTimeFormatSeconds;
    h.ReadyToStart();
    h.Feed({250, 0});
    // 599970 hundredths plus one tick of 10 is 599980, which is 5999.80 s.
    h.ctx.RunTime = 599970;
    h.Ticks(1); // 5999.80 s
    EXPECT_TRUE(h.ctx.Ui.Check04Enabled);
    h.Ticks(1); // 5999.90 s: the minutes format could not show it any more
    EXPECT_FALSE(h.ctx.Ui.Check04Enabled);
    h.Feed({251, h.ctx.LastTickValue + 1});
    ASSERT_EQ(h.ctx.RunState, RunState::Fin);
    EXPECT_FALSE(h.ctx.Ui.Check04Enabled);
    h.ctx.ResultSaved = true;
    h.engine.ResetRun();
    ASSERT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_TRUE(h.ctx.Ui.Check04Enabled);
}

// With the question answered no, nothing is reset: the state stays Fin and ResultGeneration is
// unchanged.
TEST(RunCommands, ResetRefusedByTheQuestionKeepsTheRun) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10, 251, 22});
    h.hooks.answer = false;
    const std::uint64_t generation = h.ctx.ResultGeneration;
    h.engine.ResetRun();
    EXPECT_EQ(h.ctx.ResultGeneration, generation);
    EXPECT_EQ(h.hooks.questions, 1);
    EXPECT_EQ(h.ctx.RunState, RunState::Fin);
    EXPECT_EQ(h.ctx.RunTime, 2);
}

// Sixty ticks are 600 hundredths of device time spent inside the question. The automatic reset
// that fires then does not ask again, and the run ends in Nul with QuestionOpen cleared.
TEST(RunCommands, AutoResetDuringAnOpenQuestionNeverAsksASecondTime) {
    EngineHarness h;
    h.engine.SetAutoReset(true);
    h.ReadyToStart();
    h.Feed({250, 10, 251, 22});
    // The operator presses Reset; while the question is open the device ticks on long enough
    // for the automatic reset to fire.
    h.hooks.duringQuestion = [&] { h.Ticks(60); };
    h.engine.ResetRun();
    EXPECT_EQ(h.hooks.questions, 1);
    EXPECT_FALSE(h.ctx.QuestionOpen);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

// Six pending events are queued, but the fake pump runs one per ProcessPendingEvents. The three
// that ran show that the reset pumped three times during the wipe, and three are left over.
TEST(RunCommands, TicksDuringTheWipeAreHandledInNul) {
    EngineHarness h;
    h.ReadyToStart();
    h.Feed({250, 10});
    h.Ticks(12);
    h.engine.StopRun();
    h.ctx.ResultSaved = true;
    std::vector<std::pair<RunState, std::int32_t>> seen; // what the nested ticks found
    for (int i = 0; i < 6; ++i)
        h.pump.pending.push_back([&] {
            h.Ticks(1);
            h.Feed({250, h.ctx.LastTickValue + 1}); // a start in "nul" is ignored
            seen.emplace_back(h.ctx.RunState, h.ctx.RunTime);
        });
    h.engine.ResetRun();
    // During the wipe the phase is already "nul" but the old time is still there to be shown.
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [state, time] : seen) {
        EXPECT_EQ(state, RunState::Nul);
        // 12 ticks of 10 hundredths after a start on the tick give 120.
        EXPECT_EQ(time, 120);
    }
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_EQ(h.ctx.RunTime, 0);
    EXPECT_EQ(h.hooks.hidden.size(), 3u); // 1.20 s: wipe from position 3
    EXPECT_EQ(h.pump.pending.size(), 3u);
}

// Without SpaceKeyControl the space key does nothing. With it, Fre becomes Run, Lap is left alone,
// and Run finishes with results in mode 0.
TEST(RunCommands, SpaceBarStartsAndStopsOnlyWhenEnabled) {
    EngineHarness h;
    h.engine.ReleaseStart();
    h.engine.SpaceKey();
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);
    h.ctx.SpaceKeyControl = true;
    h.engine.SpaceKey();
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    h.ctx.RunState = RunState::Lap;
    h.engine.SpaceKey();
    EXPECT_EQ(h.ctx.RunState, RunState::Lap);
    h.ctx.RunState = RunState::Run;
    h.engine.SpaceKey();
    EXPECT_EQ(h.ctx.RunState, RunState::Fin);
    EXPECT_EQ(h.hooks.results, std::vector<int>{0});
}

} // namespace
} // namespace qrt::test_engine
