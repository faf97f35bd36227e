// The journal view's rows: a file read from its end in chunks gives every record once, newest
// first, with damaged and torn lines counted; rows are read back from the file a block at a time;
// the pending records come first and never twice; results know whether they are in the export
// file; and the view's words.

#include "journal/JournalIndex.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

#include "journal/JournalCsv.h"
#include "journal/JournalFakes.h"
#include "journal/JournalWords.h"

namespace qrt::journaltest {
namespace {

// Each record is derived from i alone, so a row read back can be compared with Line(i). The time
// is i milliseconds after 10:00; for example, i = 61001 gives 10:01:01.001.
JournalRecord Line(int i) {
    JournalRecord r;
    JournalTime t;
    t.Year = 2024;
    t.Month = 5;
    t.Day = 17;
    t.Hour = 10 + i / 3600000;
    t.Minute = i / 60000 % 60;
    t.Second = i / 1000 % 60;
    t.Millisecond = i % 1000;
    r.Time = FormatJournalTime(t);
    r.RunTime = std::to_string(i);
    r.Event = "barrier";
    // Lines of different lengths, so the chunks cut them anywhere.
    r.Detail = "LS-A " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), 'x');
    r.StateBefore = r.StateAfter = "run";
    // Every fifth record (i = 0, 5, 10, …) is ignored with the reason "lock time". Of 12000 lines
    // that makes 2400, and the newest of them is 11995.
    r.Outcome = i % 5 == 0 ? "ignored" : "taken";
    r.Reason = i % 5 == 0 ? "lock time" : "";
    return r;
}

// Holds the rows the indexer built and how many batches it handed over.
struct Indexed {
    JournalRows rows;
    int batches = 0;
};

// The cancel flag is never set, so the whole snapshot is read. Each batch is counted and then
// applied to the rows as it arrives.
Indexed Index(const JournalSnapshot& snapshot, bool ignoredOnly = false) {
    Indexed out;
    std::atomic<bool> cancelled{false};
    IndexJournal(snapshot, ignoredOnly, cancelled, [&](JournalIndexBatch batch) {
        ++out.batches;
        out.rows.Apply(std::move(batch));
    });
    return out;
}

TEST(JournalIndex, ALongFileGivesEveryRecordOnceNewestFirst) {
    TempFolder dir;
    const std::string path = dir.Sub("day.csv");
    constexpr int kLines = 12000;
    {
        std::ofstream out(path, std::ios::binary);
        // The BOM and header come before the first record and are not counted as rows.
        out << kUtf8Bom << kJournalHeader << "\r\n";
        for (int i = 0; i < kLines; ++i) {
            out << FormatJournalLine(Line(i));
            // The damaged line sits between records 5000 and 5001. It is one of the two skipped
            // lines.
            if (i == 5000)
                out << "damaged line\r\n";
        }
        // Only the first 40 characters of record kLines are written, with no line end. This is the
        // second skipped line, so Count stays at kLines.
        out << FormatJournalLine(Line(kLines)).substr(0, 40); // torn by a crash
    }
    Indexed all = Index(JournalSnapshot{path, std::nullopt, {}});
    ASSERT_TRUE(all.rows.Done());
    ASSERT_EQ(all.rows.Count(), static_cast<std::size_t>(kLines));
    EXPECT_GE(all.batches, 3) << "rows arrive in batches as the file is read";
    EXPECT_EQ(all.rows.SkippedLines(), 2u);
    // Samples every seventh row: row r must hold Line(kLines - 1 - r). Row 0 is Line(11999) and
    // row 7 is Line(11992).
    for (std::size_t row = 0; row < all.rows.Count(); row += 7)
        ASSERT_EQ(all.rows.Record(row), Line(kLines - 1 - static_cast<int>(row))) << row;
    EXPECT_EQ(all.rows.Record(all.rows.Count() - 1), Line(0)) << "the first line after the header";
    // The bound is 12000 × 32 = 384000 bytes plus 2 << 20 = 2097152 bytes for cached blocks.
    EXPECT_LT(all.rows.MemoryBytes(), std::size_t{kLines} * 32 + (std::size_t{2} << 20))
        << "a few bytes a line, and a cache of a few blocks";

    // With ignoredOnly set, only the 2400 ignored records remain, still newest first.
    Indexed ignored = Index(JournalSnapshot{path, std::nullopt, {}}, true);
    ASSERT_EQ(ignored.rows.Count(), static_cast<std::size_t>(kLines / 5));
    EXPECT_EQ(ignored.rows.Record(0), Line(kLines - 5));
    EXPECT_EQ(ignored.rows.Record(ignored.rows.Count() - 1), Line(0));
}

TEST(JournalIndex, PendingRecordsComeFirstAndNeverTwice) {
    TempFolder dir;
    const std::string path = dir.Sub("day.csv");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 4; ++i)
            out << FormatJournalLine(Line(i));
    }
    // Records 2 and 3 reached the file after the snapshot; 4 is still queued. With a limit the
    // file counts up to it; without one, the file's last lines are matched against the queue.
    const std::vector<JournalRecord> pending = {Line(2), Line(3), Line(4)};
    // The byte length of the first two lines. As the snapshot's limit, it makes the file supply
    // records 0 and 1 and the queue supply 2, 3 and 4.
    const std::uint64_t twoLines = FormatJournalLine(Line(0)).size() + FormatJournalLine(Line(1)).size();
    // Both snapshots must yield exactly five rows, Line(4) down to Line(0): the limited one by
    // cutting the file, the unlimited one by matching its tail against the queue.
    for (const auto& snapshot :
         {JournalSnapshot{path, twoLines, pending}, JournalSnapshot{path, std::nullopt, pending}}) {
        Indexed read = Index(snapshot);
        ASSERT_EQ(read.rows.Count(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(read.rows.Record(static_cast<std::size_t>(i)), Line(4 - i)) << i;
        // Read whole, the same snapshot has Line(4) last, so the queued record follows the file's
        // records.
        const auto whole = ReadJournalSnapshot(snapshot, false);
        ASSERT_EQ(whole.Records.size(), 5u);
        EXPECT_EQ(whole.Records.back(), Line(4));
    }
}

TEST(JournalIndex, AResultKnowsWhetherTheExportFileHoldsIt) {
    TempFolder dir;
    const std::string path = dir.Sub("day.csv");
    JournalRecord saved = Line(1);
    saved.Event = "result";
    JournalRecord unsaved = Line(2);
    unsaved.Event = "result";
    JournalRecord failedOnce = Line(3);
    failedOnce.Event = "result";
    // Builds an export record dated at Line(at) that points to the given result through RecordId.
    const auto exportOf = [](const JournalRecord& result, int at, const char* outcome) {
        JournalRecord e = Line(at);
        e.Event = "export";
        e.Detail = "/data/day.txt";
        e.Outcome = outcome;
        e.Result = RecordId(result);
        return e;
    };
    JournalRecord oldSaved = Line(4); // written before the export records: "saved" says it
    oldSaved.Event = "result";
    oldSaved.Saved = "yes";
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto& r :
             {saved, unsaved, failedOnce, exportOf(saved, 10, "written"), exportOf(failedOnce, 11, "failed")})
            out << FormatJournalLine(r);
        // A line of a file from before the "result" column.
        const std::string line = FormatJournalLine(oldSaved);
        // Cuts the line at its second-to-last ';'. This drops the result column and the old
        // checksum together with the line end.
        const std::string body = line.substr(0, line.rfind(';', line.rfind(';') - 1));
        // Sixteen bytes hold the eight hex digits plus the terminator.
        char check[16];
        std::snprintf(check, sizeof check, "%08x", Crc32(body));
        // A fresh CRC over the shortened body keeps the line valid in the older layout, so it is
        // read and not skipped.
        out << body << ";" << check << "\r\n";
    }
    // Six rows: three results, two exports and the old result.
    Indexed read = Index(JournalSnapshot{path, std::nullopt, {}});
    ASSERT_EQ(read.rows.Count(), 6u);
    EXPECT_EQ(read.rows.SkippedLines(), 0u) << "the old line reads";
    // Finds the result row with the record's time. It returns that row's export state and the
    // files it was written to, or None with no files if no row matches.
    const auto exportOfRow = [&](const JournalRecord& r) {
        for (std::size_t i = 0; i < read.rows.Count(); ++i)
            if (read.rows.Record(i).Time == r.Time && read.rows.Record(i).Event == "result")
                return std::make_pair(read.rows.Row(i).Export, read.rows.WrittenTo(i));
        return std::make_pair(RowExport::None, std::vector<std::string>{});
    };
    // The "written" export that points to this result gives Written together with its path.
    EXPECT_EQ(exportOfRow(saved),
              std::make_pair(RowExport::Written, std::vector<std::string>{"/data/day.txt"}));
    EXPECT_EQ(exportOfRow(unsaved), std::make_pair(RowExport::NotWritten, std::vector<std::string>{}));
    // This result has only a "failed" export, so it is Failed.
    EXPECT_EQ(exportOfRow(failedOnce).first, RowExport::Failed);
    // It has no export record, but Saved "yes" still marks it Written, with one empty path.
    EXPECT_EQ(exportOfRow(oldSaved), std::make_pair(RowExport::Written, std::vector<std::string>{""}));
}

TEST(JournalWords, TheViewSaysInGermanWhatTheFileKeepsInCodes) {
    struct Case {
        std::string_view code;
        std::string (*words)(std::string_view);
        std::string_view expected;
    };
    // The last case of each group that has one ("xyz", "something new") checks that unknown codes
    // pass through unchanged.
    const Case cases[] = {
        {"nul", PhaseWords, "Warten auf Freigabe"},
        {"fre", PhaseWords, "Warten auf Start"},
        {"fin", PhaseWords, "Endzeit"},
        {"xyz", PhaseWords, "xyz"},
        {"barrier", EventWords, "Lichtschranke"},
        {"state", EventWords, "Phase"},
        {"export", EventWords, "Export-Datei"},
        {"something new", EventWords, "something new"},
        {"ignored", OutcomeWords, "ignoriert"},
        {"written", OutcomeWords, "geschrieben"},
        {"lock time", ReasonWords, "Sperrzeit"},
        {"not armed", ReasonWords, "keine Freigabe"},
        {"refused in state fin", ReasonWords, "nicht möglich bei „Endzeit“"},
        {"kept by operator", ReasonWords, "Reset mit NEIN abgelehnt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.words(c.code), c.expected) << c.code;
    // Only the two phases are set; the event and detail stay empty for this check.
    JournalRecord r;
    r.StateBefore = "nul";
    r.StateAfter = "fre";
    EXPECT_EQ(PhaseChangeWords(r), "Warten auf Freigabe → Warten auf Start");
    r.Event = "state";
    r.Detail = "set by the program";
    // For a "state" event the detail is translated.
    EXPECT_EQ(DetailWords(r), "vom Programm gesetzt");
    r.Event = "barrier";
    r.Detail = "LS-A 13";
    // For a "barrier" event the detail is left as it is.
    EXPECT_EQ(DetailWords(r), "LS-A 13");
}

} // namespace
} // namespace qrt::journaltest
