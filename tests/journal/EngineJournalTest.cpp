// What the engine tells the journal: one record per impulse or command, with the reason of the
// rule that ignored it, and records for the changes of phase, the results and the link.

#include <gtest/gtest.h>

#include "journal/JournalFakes.h"

namespace qrt::journaltest {
namespace {

// The impulses and commands, without the changes of phase and the results they caused.
std::vector<JournalEvent> Decisions(const std::vector<JournalEvent>& events) {
    std::vector<JournalEvent> out;
    // The filter keeps the events in their order, so each case sees just the record of its own
    // impulse or command, whatever phase change it caused.
    for (const auto& e : events)
        if (e.Kind != JournalKind::State && e.Kind != JournalKind::Result)
            out.push_back(e);
    return out;
}

// setup may be nullptr. act must leave exactly one decision record. reason is the text
// JournalReasonText builds from the recorded reason and the phase before. after is the phase the
// record names as its result.
struct ReasonCase {
    std::string name;
    std::function<void(JournalHarness&)> setup;
    std::function<void(JournalHarness&)> act;
    JournalKind kind;
    std::string detail;
    JournalOutcome outcome;
    std::string reason;
    RunState after;
};

class JournalReasons : public ::testing::TestWithParam<ReasonCase> {};

// The sink is cleared after setup, so the records written by Tick, Roles and InState do not count
// toward the single decision.
TEST_P(JournalReasons, TheRuleThatDecidedNamesTheReason) {
    const ReasonCase& c = GetParam();
    RecordingSink sink;
    JournalHarness h(&sink);
    h.Tick(0);
    if (c.setup)
        c.setup(h);
    sink.events.clear();
    c.act(h);
    const auto decisions = Decisions(sink.events);
    ASSERT_EQ(decisions.size(), 1u);
    const JournalEvent& e = decisions.front();
    EXPECT_EQ(e.Kind, c.kind);
    EXPECT_EQ(e.Detail, c.detail);
    EXPECT_EQ(e.Outcome, c.outcome);
    // The reason text depends on the phase before, which is how "refused in state run" carries the
    // name of the phase that refused.
    EXPECT_EQ(JournalReasonText(e.Reason, e.Before), c.reason);
    EXPECT_EQ(e.After, c.after);
}

// Both the context and the engine are set. A bare write to ctx.RunState alone is recorded later as
// "set by the program", as ChangesMadeOutsideTheEngineAreRecordedToo shows.
void InState(JournalHarness& h, RunState s) {
    h.ctx.RunState = s;
    h.engine.SetRunState(s, "test");
}

// Short names for the outcomes used throughout the case table.
const auto kIgnored = JournalOutcome::Ignored;
const auto kTaken = JournalOutcome::Taken;

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalReasons,
    ::testing::Values(
        ReasonCase{"StopBeforeRelease", [](auto& h) { h.Roles(Barrier::B, false, true, false); },
                   [](auto& h) {
                       // From the detail "LS-B 5", 251 is barrier B and 5 its data. A stop in Nul,
                       // before any release, is refused as "not armed".
                       h.Feed({251, 5});
                   },
                   JournalKind::Barrier, "LS-B 5", kIgnored, "not armed", RunState::Nul},
        ReasonCase{"StartWhileRunningWithoutRestart",
                   [](auto& h) {
                       // Barrier A has only the start role, so a start impulse while running is
                       // refused by phase, with no restart involved.
                       h.Roles(Barrier::A, true, false, false);
                       InState(h, RunState::Run);
                   },
                   [](auto& h) {
                       h.Feed({250, 4});
                   },
                   JournalKind::Barrier, "LS-A 4", kIgnored, "refused in state run", RunState::Run},
        ReasonCase{"SplitBeforeTheStart",
                   [](auto& h) {
                       h.Roles(Barrier::C, false, false, true);
                       // In Fre the run has not started yet, so a split from barrier C is refused
                       // by phase.
                       InState(h, RunState::Fre);
                   },
                   [](auto& h) {
                       h.Feed({252, 7});
                   },
                   JournalKind::Barrier, "LS-C 7", kIgnored, "refused in state fre", RunState::Fre},
        ReasonCase{"StopAfterOverflow",
                   [](auto& h) {
                       h.Roles(Barrier::B, false, true, false);
                       // In Ovl the stop is refused with its own reason "overflow" rather than the
                       // generic phase refusal.
                       InState(h, RunState::Ovl);
                   },
                   [](auto& h) {
                       h.Feed({251, 5});
                   },
                   JournalKind::Barrier, "LS-B 5", kIgnored, "overflow", RunState::Ovl},
        ReasonCase{"SplitInsideTheLockTime",
                   [](auto& h) {
                       h.Roles(Barrier::A, true, false, true);
                       InState(h, RunState::Run);
                       // RunTime 50 lies inside the lock time, so the split role of A ignores the
                       // impulse; its start role is refused while running, yet only one record is
                       // written.
                       h.ctx.RunTime = 50;
                   },
                   [](auto& h) {
                       h.Feed({250, 5});
                   },
                   JournalKind::Barrier, "LS-A 5", kIgnored, "lock time", RunState::Run},
        ReasonCase{"BarrierWithoutRole", [](auto& h) { InState(h, RunState::Run); },
                   [](auto& h) {
                       // Barrier C was given no role in this case, so the impulse is ignored with
                       // "no role" whatever the phase.
                       h.Feed({252, 5});
                   },
                   JournalKind::Barrier, "LS-C 5", kIgnored, "no role", RunState::Run},
        ReasonCase{"UnknownDeviceButton", nullptr,
                   [](auto& h) {
                       // A button code the engine does not know is recorded with its bare number
                       // and no name.
                       h.Feed({232, 7});
                   },
                   JournalKind::Button, "7", kIgnored, "unknown code", RunState::Nul},
        ReasonCase{"DeviceBreakBeforeRelease", nullptr,
                   [](auto& h) {
                       // Code 1 is named "Break", but before a release it is refused as "not
                       // armed".
                       h.Feed({232, 1});
                   },
                   JournalKind::Button, "1 Break", kIgnored, "not armed", RunState::Nul},
        ReasonCase{"DeviceRelease", nullptr,
                   [](auto& h) {
                       // Code 4 is named "Freigabe" and moves Nul to Fre.
                       h.Feed({232, 4});
                   },
                   JournalKind::Button, "4 Freigabe", kTaken, "", RunState::Fre},
        ReasonCase{"UnknownRoleCode", nullptr,
                   [](auto& h) {
                       // An unknown role code keeps its bare number as the detail.
                       h.Feed({233, 15});
                   },
                   JournalKind::Role, "15", kIgnored, "unknown code", RunState::Nul},
        ReasonCase{"RoleSetAtTheDevice", nullptr,
                   [](auto& h) {
                       // Role code 6 is named "LS-B Stopp", and setting it at the device leaves
                       // the phase unchanged.
                       h.Feed({233, 6});
                   },
                   JournalKind::Role, "6 LS-B Stopp", kTaken, "", RunState::Nul},
        ReasonCase{"CheckWarning", nullptr,
                   [](auto& h) {
                       // Warning data 1 is recorded as the barrier name "LS-B".
                       h.Feed({243, 1});
                   },
                   JournalKind::Warning, "LS-B", kTaken, "", RunState::Nul},
        ReasonCase{"Alarm", nullptr, [](auto& h) { h.Feed({253}); }, JournalKind::Alarm, "253", kTaken, "",
                   RunState::Nul},
        ReasonCase{"ReleaseWhileRunning", [](auto& h) { InState(h, RunState::Run); },
                   [](auto& h) { h.engine.ReleaseStart(); }, JournalKind::RunCommand, "Freigabe", kIgnored,
                   "refused in state run", RunState::Run},
        ReasonCase{"ResetWhileTheQuestionIsOpen",
                   [](auto& h) {
                       InState(h, RunState::Fin);
                       // While the reset question is already open, a second Reset is refused with
                       // "question open" and never reaches the phase rule.
                       h.ctx.QuestionOpen = true;
                   },
                   [](auto& h) { h.engine.ResetRun(); }, JournalKind::RunCommand, "Reset", kIgnored,
                   "question open", RunState::Fin},
        ReasonCase{"ResetKeptByTheOperator",
                   [](auto& h) {
                       InState(h, RunState::Fin);
                       // The hook answers the reset question with no, so the finished run is kept
                       // and the Reset is recorded as ignored.
                       h.hooks.answer = false;
                   },
                   [](auto& h) { h.engine.ResetRun(); }, JournalKind::RunCommand, "Reset", kIgnored,
                   "kept by operator", RunState::Fin},
        ReasonCase{"ResetBeforeTheDeviceIsFound", [](auto& h) { InState(h, RunState::Sfc); },
                   [](auto& h) { h.engine.ResetRun(); }, JournalKind::RunCommand, "Reset", kIgnored,
                   "refused in state sfc", RunState::Sfc},
        ReasonCase{"ContinueWhileRunning", [](auto& h) { InState(h, RunState::Run); },
                   [](auto& h) { h.engine.ContinueRun(); }, JournalKind::RunCommand, "Cont.", kIgnored,
                   "refused in state run", RunState::Run},
        ReasonCase{"StopAtLastSplitBeforeTheStart", [](auto& h) { InState(h, RunState::Fre); },
                   [](auto& h) { h.engine.StopAtLastSplit(); }, JournalKind::RunCommand, "Z-Stopp", kIgnored,
                   "refused in state fre", RunState::Fre},
        ReasonCase{"StopDuringBreak", [](auto& h) { InState(h, RunState::Brk); },
                   [](auto& h) { h.engine.StopRun(); }, JournalKind::RunCommand, "Stopp", kIgnored,
                   "refused in state brk", RunState::Brk},
        ReasonCase{"StopDuringTheCountdownResets", [](auto& h) { InState(h, RunState::Pre); },
                   [](auto& h) { h.engine.StopRun(); }, JournalKind::RunCommand, "Stopp", kTaken, "",
                   RunState::Nul},
        ReasonCase{"OkAfterTheFinish",
                   [](auto& h) {
                       InState(h, RunState::Fin);
                       // The confirmed text shows up in the detail after "Ok", followed by two
                       // trailing blanks, which the expected detail keeps.
                       h.ctx.Text1 = "ANNA";
                   },
                   [](auto& h) { h.engine.ConfirmText(); }, JournalKind::RunCommand, "Ok ANNA  ", kTaken, "",
                   RunState::Fin},
        ReasonCase{"SpaceBarDuringASplit",
                   [](auto& h) {
                       // The space bar is enabled so that the key reaches the phase rule, which
                       // refuses it during a split.
                       h.ctx.SpaceKeyControl = true;
                       InState(h, RunState::Lap);
                   },
                   [](auto& h) { h.engine.SpaceKey(); }, JournalKind::RunCommand, "Leertaste", kIgnored,
                   "refused in state lap", RunState::Lap},
        ReasonCase{"DemoBarrier",
                   [](auto& h) {
                       // In demo mode, SimulateBarrier records a DemoBarrier whose detail has the
                       // same form as a real impulse, and its start role moves Fre to Run.
                       h.ctx.DemoMode = true;
                       h.Roles(Barrier::A, true, false, false);
                       InState(h, RunState::Fre);
                   },
                   [](auto& h) { h.engine.SimulateBarrier(Barrier::A); }, JournalKind::DemoBarrier, "LS-A 3",
                   kTaken, "", RunState::Run}),
    test_engine::ByName{});

// Barrier A holds both the start and the stop role, yet the impulse gives one decision record, not
// one per role.
TEST(EngineJournal, ABarrierWithTwoRolesGivesOneRecord) {
    RecordingSink sink;
    JournalHarness h(&sink);
    h.Roles(Barrier::A, true, true, false);
    h.Tick(0);
    h.engine.ReleaseStart();
    sink.events.clear();
    h.Feed({250, 3}); // the stop role is refused in "fre", the start role takes it
    const auto decisions = Decisions(sink.events);
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0].Outcome, JournalOutcome::Taken);
    EXPECT_EQ(decisions[0].After, RunState::Run);
    // The impulse comes first, then the change of phase it caused.
    EXPECT_EQ(sink.events[0].Kind, JournalKind::Barrier);
    EXPECT_EQ(sink.events[1].Kind, JournalKind::State);
    EXPECT_EQ(sink.events[1].Detail, "LS-A 3");
}

TEST(EngineJournal, AnImpulseSharingItsDataByteWithATickMeetsTheRunAfterTheTick) {
    RecordingSink sink;
    JournalHarness h(&sink);
    h.Roles(Barrier::B, false, true, false);
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Tick(10);
    h.engine.StartRun(); // RunTime 0
    h.Tick(20);
    sink.events.clear();
    // The recorded RunTime of 20 is past the 10 reached at Tick(20), so the stop is measured after
    // the tick that shares its data byte, and it ends the run in Fin.
    h.Feed({251, 248, 30}); // one data byte for the barrier and the tick
    const auto decisions = Decisions(sink.events);
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0].Detail, "LS-B 30");
    EXPECT_EQ(decisions[0].RunTime, 20); // 10 + the tick, +0 hundredths
    EXPECT_EQ(decisions[0].After, RunState::Fin);
}

TEST(EngineJournal, WhatRunsInsideTheResetQuestionKeepsItsOwnRecords) {
    RecordingSink sink;
    JournalHarness h(&sink);
    h.Tick(0);
    InState(h, RunState::Fin);
    // The hook feeds a device Break and a tick while the question is open. Their record is written
    // before the Reset's, because the Reset is recorded only once the question has been answered.
    h.hooks.duringQuestion = [&h] { h.Feed({232, 1, 248, 10}); }; // Break at the device, a tick
    sink.events.clear();
    h.engine.ResetRun();
    const auto decisions = Decisions(sink.events);
    ASSERT_EQ(decisions.size(), 2u);
    EXPECT_EQ(decisions[0].Kind, JournalKind::Button);
    // The Break is refused in the phase that was current during the question, Fin.
    EXPECT_EQ(JournalReasonText(decisions[0].Reason, decisions[0].Before), "refused in state fin");
    EXPECT_EQ(decisions[1].Detail, "Reset");
    EXPECT_EQ(decisions[1].Outcome, JournalOutcome::Taken);
    EXPECT_EQ(decisions[1].Before, RunState::Fin);
    EXPECT_EQ(decisions[1].After, RunState::Nul);
}

TEST(EngineJournal, AutomaticResetAndReleaseAreRecordedAsCommands) {
    RecordingSink sink;
    JournalHarness h(&sink);
    h.engine.SetAutoReset(true);
    h.engine.SetAutoRelease(true);
    // Two waits of 41 ticks each follow: the first ends in an automatic reset to Nul, the second
    // in an automatic release to Fre, and each is recorded as a command.
    h.engine.SelectAutoTime(0); // 4 s
    h.Tick(0);
    InState(h, RunState::Fin);
    // The finished run is marked as saved before the ticks start.
    h.ctx.ResultSaved = true;
    sink.events.clear();
    h.Ticks(41 + 41);
    const auto decisions = Decisions(sink.events);
    ASSERT_EQ(decisions.size(), 2u);
    EXPECT_EQ(decisions[0].Detail, "Auto Reset");
    EXPECT_EQ(decisions[0].After, RunState::Nul);
    EXPECT_EQ(decisions[1].Detail, "Auto Freig.");
    EXPECT_EQ(decisions[1].After, RunState::Fre);
}

TEST(EngineJournal, TheTickRulesNameThemselvesAsTheCause) {
    RecordingSink sink;
    JournalHarness h(&sink);
    // The 50 ticks after the release end the countdown. The only record is the phase change, and
    // its detail names the rule instead of an impulse.
    h.engine.SelectCountdown(1); // 5 s
    h.Tick(0);
    h.engine.ReleaseStart();
    sink.events.clear();
    h.Ticks(50);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].Kind, JournalKind::State);
    EXPECT_EQ(sink.events[0].Detail, "countdown over");
    EXPECT_EQ(sink.events[0].Before, RunState::Pre);
    EXPECT_EQ(sink.events[0].After, RunState::Run);
}

TEST(EngineJournal, ASilentDeviceIsALostLinkOnceAndItsBytesAFoundOne) {
    RecordingSink sink;
    JournalHarness h(&sink);
    h.Tick(0);
    h.ctx.ByteReceived = false;
    sink.events.clear();
    for (int i = 0; i < 8; ++i)
        h.engine.Timer1Tick(); // silent: the error state is entered twice
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].Kind, JournalKind::LinkLost);
    EXPECT_EQ(sink.events[1].Kind, JournalKind::State);
    EXPECT_EQ(sink.events[1].After, RunState::Err);

    sink.events.clear();
    // One tick's bytes followed by a timer tick give LinkFound, then a change from Err back to
    // Nul.
    h.Tick(10);
    h.engine.Timer1Tick();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].Kind, JournalKind::LinkFound);
    EXPECT_EQ(sink.events[1].Before, RunState::Err);
    EXPECT_EQ(sink.events[1].After, RunState::Nul);
}

TEST(EngineJournal, ChangesMadeOutsideTheEngineAreRecordedToo) {
    RecordingSink sink;
    JournalHarness h(&sink);
    h.engine.SetRunState(RunState::Sfc, "device search");
    // The engine compares its own last phase with ctx.RunState, so this direct write becomes a
    // separate "set by the program" record at the next Tick.
    h.ctx.RunState = RunState::Nul; // written directly, as the search does today
    h.Tick(0);
    h.engine.JournalLink(true, "COM3");
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].Detail, "device search");
    EXPECT_EQ(sink.events[0].After, RunState::Sfc);
    EXPECT_EQ(sink.events[1].Detail, "set by the program");
    EXPECT_EQ(sink.events[1].Before, RunState::Sfc);
    EXPECT_EQ(sink.events[1].After, RunState::Nul);
    EXPECT_EQ(sink.events[2].Kind, JournalKind::LinkFound);
    EXPECT_EQ(sink.events[2].Detail, "COM3");
}

// A result is recorded again only when its fields change or a new run starts; a repeat, or the
// same fields now saved, writes nothing. Fields are six digits: RunTime 1234 becomes "001234" and
// Points 3 become "000300".
TEST(EngineJournal, AResultIsRecordedOnceUntilItChanges) {
    RecordingSink sink;
    JournalHarness h(&sink);
    InState(h, RunState::Fin);
    h.ctx.RunTime = 1234;
    const ResultFields fields = BuildResultFields(h.ctx);
    sink.events.clear();
    h.engine.JournalResult(fields, false);
    h.engine.JournalResult(fields, false); // the speed update writes it a second time
    h.engine.JournalResult(fields, true);  // saved: still the same result, its export record says so
    h.ctx.Points = 3;
    h.engine.JournalResult(BuildResultFields(h.ctx), true); // new points: a new result
    h.engine.ResetRun();
    h.engine.JournalResult(fields, true); // a new run with the same figures
    std::vector<JournalEvent> results;
    for (const auto& e : sink.events)
        if (e.Kind == JournalKind::Result)
            results.push_back(e);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[0].Saved);
    EXPECT_EQ(results[0].Fields[kFieldEndTime], "001234");
    EXPECT_EQ(results[1].Fields[kFieldPoints], "000300");
    EXPECT_EQ(results[2].Fields, results[0].Fields);
}

TEST(EngineJournal, WithoutAJournalNothingIsBuilt) {
    // With no sink the engine still runs its rules, reaching Run, and none of the journal calls
    // below may fail.
    JournalHarness h(nullptr);
    h.Roles(Barrier::A, true, false, false);
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Feed({250, 3});
    h.engine.JournalResult(BuildResultFields(h.ctx), false);
    h.engine.JournalLink(false, "port lost");
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
}

} // namespace
} // namespace qrt::journaltest
