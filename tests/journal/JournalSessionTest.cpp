// A device byte stream through the engine into the real writer and back out of the file: every
// impulse, command, change of phase and result is there with the reason its rule gave, and a run
// reset without "Save" can still be copied back into the export file.

#include <algorithm>
#include <gtest/gtest.h>

#include "journal/JournalFakes.h"
#include "journal/JournalReader.h"

namespace qrt::journaltest {
namespace {

struct Expected {
    std::string event;
    std::string detail;
    std::string runTime;
    std::string before;
    std::string after;
    std::string outcome;
    std::string reason;
};

void ExpectRecords(const std::vector<JournalRecord>& records, const std::vector<Expected>& expected) {
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + ": " + records[i].Event + " " + records[i].Detail);
        const auto& r = records[i];
        const auto& e = expected[i];
        EXPECT_EQ(r.Event, e.event);
        EXPECT_EQ(r.Detail, e.detail);
        EXPECT_EQ(r.RunTime, e.runTime);
        EXPECT_EQ(r.StateBefore, e.before);
        EXPECT_EQ(r.StateAfter, e.after);
        EXPECT_EQ(r.Outcome, e.outcome);
        EXPECT_EQ(r.Reason, e.reason);
    }
}

TEST(JournalSession, EveryImpulseIsRecordedWithTheReasonOfItsRule) {
    TempFolder dir;
    FakePoster poster;
    FakeMessages messages;
    ErrorLines errors;
    JournalWriterOptions options;
    options.ErrorLine = errors.Sink();
    JournalWriter writer(dir.Path().string(), {poster, messages}, options);
    JournalHarness h(&writer);
    h.Roles(Barrier::A, true, true, false); // start and stop: the lock time of 1 s applies
    h.Roles(Barrier::B, false, false, true);
    // LS-C has no role.

    h.Tick(0);
    h.engine.ReleaseStart();
    h.Tick(10);
    h.Feed({250, 13}); // start at the hundredth 3
    h.Ticks(5);        // RunTime 47
    h.Feed({250, 64}); // the same barrier 0.51 s after the start: inside the lock time
    h.Feed({252, 66}); // LS-C without a role
    h.ctx.RunTime = 599950;
    h.Ticks(5); // 99:59.99 passed: overflow
    h.Feed({250, 12});
    h.engine.ResetRun();

    h.engine.ReleaseStart();
    h.Tick(0);
    h.Feed({250, 1});
    h.Ticks(150); // RunTime 1499
    h.Feed({250, h.After(7)});
    ASSERT_EQ(h.ctx.RunTime, 1506);
    h.hooks.answer = false;
    h.engine.ResetRun(); // NEIN: the run stays
    h.hooks.answer = true;
    h.engine.ResetRun(); // JA: reset without "Save"
    ASSERT_EQ(h.ctx.RunState, RunState::Nul);
    writer.Flush();

    const JournalReadResult read = ReadJournalFile(writer.TodayPath());
    EXPECT_EQ(read.SkippedLines, 0u);
    EXPECT_FALSE(read.TornTail);
    std::vector<JournalRecord> records = read.Records;
    const auto resultAt = std::find_if(records.begin(), records.end(), IsResult);
    ASSERT_NE(resultAt, records.end());
    const JournalRecord result = *resultAt;

    const std::string endStop = std::to_string(h.ctx.LastTickValue + 7);
    ExpectRecords(records, {
                               {"command", "Freigabe", "0", "nul", "fre", "taken", ""},
                               {"state", "Freigabe", "0", "nul", "fre", "", ""},
                               {"barrier", "LS-A 13", "0", "fre", "run", "taken", ""},
                               {"state", "LS-A 13", "0", "fre", "run", "", ""},
                               {"barrier", "LS-A 64", "51", "run", "run", "ignored", "lock time"},
                               {"barrier", "LS-C 66", "53", "run", "run", "ignored", "no role"},
                               {"state", "overflow", "600000", "run", "ovl", "", ""},
                               {"barrier", "LS-A 12", "600000", "ovl", "ovl", "ignored", "overflow"},
                               {"command", "Reset", "600000", "ovl", "nul", "taken", ""},
                               {"state", "Reset", "600000", "ovl", "nul", "", ""},
                               {"command", "Freigabe", "0", "nul", "fre", "taken", ""},
                               {"state", "Freigabe", "0", "nul", "fre", "", ""},
                               {"barrier", "LS-A 1", "0", "fre", "run", "taken", ""},
                               {"state", "LS-A 1", "0", "fre", "run", "", ""},
                               {"barrier", "LS-A " + std::to_string(h.ctx.LastTickValue + 7), "1506", "run",
                                "fin", "taken", ""},
                               // The change carries the time of the impulse that caused it.
                               {"state", "LS-A " + endStop, "1506", "run", "fin", "", ""},
                               {"result", "", "1506", "fin", "fin", "", ""},
                               {"command", "Reset", "1506", "fin", "fin", "ignored", "kept by operator"},
                               {"command", "Reset", "1506", "fin", "nul", "taken", ""},
                               {"state", "Reset", "1506", "fin", "nul", "", ""},
                           });

    // The reset run is gone from the program but not from the journal.
    EXPECT_EQ(result.Saved, "no");
    EXPECT_EQ(result.Fields[kFieldEndTime], "001506");
    const auto at = RecordDateTime(result);
    ASSERT_TRUE(at);
    EXPECT_EQ(RecoveredExportRecord(result), BuildExportRecord(h.hooks.written.back(), *at));
    EXPECT_EQ(poster.Count(), 0u);
    EXPECT_EQ(errors.Count(), 0u);
}

TEST(JournalSession, TheViewReadsTodayNewestFirstAndCanShowOnlyTheIgnored) {
    TempFolder dir;
    FakePoster poster;
    FakeMessages messages;
    JournalWriter writer(dir.Path().string(), {poster, messages});
    JournalHarness h(&writer);
    h.Roles(Barrier::A, true, false, false);
    h.Tick(0);
    h.Feed({250, 3});        // not released: ignored
    h.engine.StartRun();     // refused likewise
    h.engine.ReleaseStart(); // taken
    writer.Flush();

    const JournalTime today = LocalJournalTime(std::chrono::system_clock::now());
    const auto all = ReadJournalDay(dir.Path().string(), today, false);
    ASSERT_EQ(all.Records.size(), 4u);
    EXPECT_EQ(all.Records.front().Event, "state"); // newest first
    EXPECT_EQ(all.Records.back().Detail, "LS-A 3");

    const auto ignored = ReadJournalDay(dir.Path().string(), today, true);
    ASSERT_EQ(ignored.Records.size(), 2u);
    EXPECT_EQ(ignored.Records[0].Detail, "Start");
    EXPECT_EQ(ignored.Records[0].Reason, "not armed");
    EXPECT_EQ(ignored.Records[1].Detail, "LS-A 3");
    EXPECT_EQ(ignored.Records[1].Reason, "not armed");
}

} // namespace
} // namespace qrt::journaltest
