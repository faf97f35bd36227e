// The journal line: fields that survive the trip through the file unchanged, the guard against
// formulas, the check that finds damaged and torn lines, the time stamp, and the setting.

#include "journal/JournalCsv.h"

#include <gtest/gtest.h>

#include "engine/EngineHarness.h"
#include "journal/JournalFiles.h"
#include "journal/JournalReader.h"

namespace qrt {
namespace {

// The last two values are 45 milliseconds and an offset of 120 minutes, written as ".045" and
// "+02:00".
const JournalTime kAt{2024, 5, 17, 14, 3, 12, 45, 120};

JournalRecord Sample() {
    JournalRecord r;
    r.Time = FormatJournalTime(kAt);
    // A negative run time such as "-3" is a value from before the start.
    r.RunTime = "-3";
    r.Event = "barrier";
    r.Detail = "LS-A 43";
    r.StateBefore = "fre";
    r.StateAfter = "run";
    r.Outcome = "taken";
    return r;
}

TEST(JournalTime, IsLocalIso8601WithMillisecondsAndTheOffset) {
    EXPECT_EQ(FormatJournalTime(kAt), "2024-05-17T14:03:12.045+02:00");
    // An offset of -210 minutes is written as "-03:30". The rejected forms use a blank instead of
    // 'T', month 13, no offset, a comma before the milliseconds, or hour 24.
    EXPECT_EQ(FormatJournalTime({2024, 1, 2, 3, 4, 5, 999, -210}), "2024-01-02T03:04:05.999-03:30");
    EXPECT_EQ(ParseJournalTime("2024-05-17T14:03:12.045+02:00"), kAt);
    for (const char* bad :
         {"", "2024-05-17 14:03:12.045+02:00", "2024-13-17T14:03:12.045+02:00", "2024-05-17T14:03:12.045",
          "2024-05-17T14:03:12,045+02:00", "2024-05-17T24:03:12.045+02:00"})
        EXPECT_FALSE(ParseJournalTime(bad)) << bad;
    // Formatting the current local time and parsing it back must return the same value.
    const auto now = LocalJournalTime(std::chrono::system_clock::now());
    EXPECT_EQ(ParseJournalTime(FormatJournalTime(now)), now);
}

struct FieldCase {
    std::string name;
    std::string field;
    std::string written; // how the detail column stands in the file
};

class JournalFields : public ::testing::TestWithParam<FieldCase> {};

// The same text goes into Detail and the text field. The detail column must appear in its written
// form between the barrier and fre columns, and stripping the "\r\n" must give a line that parses
// back to an equal record.
TEST_P(JournalFields, SurviveTheFileAndNeverStartAFormula) {
    const FieldCase& c = GetParam();
    JournalRecord r = Sample();
    r.Detail = c.field;
    r.Fields[kFieldText] = c.field;
    const std::string line = FormatJournalLine(r);
    EXPECT_NE(line.find(";barrier;" + c.written + ";fre;"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    const auto back = ParseJournalLine(line.substr(0, line.size() - 2));
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(back->Detail, c.field);
    EXPECT_EQ(back->Fields[kFieldText], c.field);
    EXPECT_EQ(*back, r);
}

// Trailing blanks, ';' and '"' lead to quoting, with inner quotes doubled. A leading '=', '+',
// '@', an apostrophe, or '-' before a non-digit gets an apostrophe prefix that parsing removes.
// "-00003" stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalFields,
    ::testing::Values(FieldCase{"Plain", "Ok ANNA", "Ok ANNA"},
                      FieldCase{"TrailingBlanks", "Ok AB    ", "\"Ok AB    \""},
                      FieldCase{"Separator", "a;b", "\"a;b\""},
                      FieldCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                      FieldCase{"Umlauts", "K\xC3\xA4the", "K\xC3\xA4the"},
                      FieldCase{"Formula", "=HYPERLINK(1)", "'=HYPERLINK(1)"},
                      FieldCase{"Plus", "+49", "'+49"}, FieldCase{"MinusText", "-A", "'-A"},
                      FieldCase{"NegativeNumber", "-00003", "-00003"}, FieldCase{"At", "@x", "'@x"},
                      FieldCase{"Apostrophe", "'quoted", "''quoted"}, FieldCase{"Empty", "", ""}),
    test_engine::ByName{});

TEST(JournalLine, ControlCharactersAndBrokenUtf8AreMadeSafe) {
    JournalRecord r = Sample();
    // Parsing turns CR, LF, tab and DEL each into a blank, and turns the lone trailing 0xC3 into
    // the replacement character EF BF BD.
    r.Detail = "a\r\nb\tc\x7F"
               "d\xC3";
    const std::string line = FormatJournalLine(r);
    EXPECT_EQ(line.find('\n'), line.size() - 1); // one line, whatever the text
    // Only the '\n' is cut here, so the line still ends in '\r', and parsing must accept that.
    const auto back = ParseJournalLine(line.substr(0, line.size() - 1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Detail, "a  b c d\xEF\xBF\xBD");
}

TEST(JournalLine, TheHeaderNamesEveryColumn) {
    // The column count is the number of ';' plus one, both for the header and for a formatted
    // line.
    std::size_t columns = 1;
    for (char c : kJournalHeader)
        columns += c == ';' ? 1 : 0;
    EXPECT_EQ(columns, kJournalColumnCount);
    const std::string line = FormatJournalLine(Sample());
    std::size_t separators = 0;
    for (char c : line)
        separators += c == ';' ? 1 : 0;
    EXPECT_EQ(separators + 1, kJournalColumnCount);
}

TEST(JournalLine, DamagedLinesAreRejected) {
    const std::string line = FormatJournalLine(Sample());
    const std::string body = line.substr(0, line.size() - 2);
    EXPECT_TRUE(ParseJournalLine(body));
    std::string flipped = body;
    // Flipping one byte in the middle must be caught by the line's check, even though the line
    // still has every column.
    flipped[40] = flipped[40] == 'x' ? 'y' : 'x';
    EXPECT_FALSE(ParseJournalLine(flipped));            // a changed byte
    for (std::size_t cut = 0; cut < body.size(); ++cut) // every torn prefix
        EXPECT_FALSE(ParseJournalLine(body.substr(0, cut))) << cut;
    EXPECT_FALSE(ParseJournalLine("a;b;c;d"));
}

TEST(JournalReader, SkipsATornLastLineAndDamagedLines) {
    const std::string a = FormatJournalLine(Sample());
    JournalRecord second = Sample();
    second.Detail = "LS-B 65";
    const std::string b = FormatJournalLine(second);
    // The text holds a BOM and header, a good line, "garbage", a second good line, and a copy of
    // that line missing its last three bytes. Only the two good lines are read, two lines are
    // counted as skipped, and the torn last line is flagged.
    const std::string text = std::string(kUtf8Bom) + std::string(kJournalHeader) + "\r\n" + a +
                             "garbage\r\n" + b + b.substr(0, b.size() - 3);
    const auto read = ParseJournalText(text);
    ASSERT_EQ(read.Records.size(), 2u);
    EXPECT_EQ(read.Records[1].Detail, "LS-B 65");
    EXPECT_EQ(read.SkippedLines, 2u);
    EXPECT_TRUE(read.TornTail);

    const auto whole = ParseJournalText(a + b); // no header, no byte order mark
    EXPECT_EQ(whole.Records.size(), 2u);
    EXPECT_FALSE(whole.TornTail);
}

TEST(JournalReader, AMissingDayIsEmpty) {
    // A day file that does not exist is reported as Missing with no records, not as an error.
    const auto read = ReadJournalFile("/nonexistent-qrt701/none.csv");
    EXPECT_TRUE(read.Missing);
    EXPECT_TRUE(read.Records.empty());
}

TEST(JournalReader, ARecordedResultBecomesItsExportRecordAgain) {
    RunContext ctx;
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 6543;
    ctx.SplitTimes[0] = 2210;
    ctx.ConfirmedText = "K\xC3\xA4the ";
    ctx.TextConfirmed = true;
    const ResultFields fields = BuildResultFields(ctx);
    JournalEvent e;
    e.Kind = JournalKind::Result;
    e.RunTime = 6543;
    e.Before = e.After = RunState::Fin;
    e.Fields.assign(fields.begin(), fields.end());
    // A Result event goes through the file format and back. Not being saved, it is written as
    // "no", and its fields come back unchanged.
    const std::string line = FormatJournalLine(RecordFromEvent(e, kAt));
    const auto record = ParseJournalLine(line.substr(0, line.size() - 2));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Saved, "no");
    EXPECT_EQ(RecoveredFields(*record), fields);
    const LocalDateTime at{2024, 5, 17, 14, 3, 12};
    // With no time given, the export record uses the record's own time to the second. A given time
    // replaces it, and a record that is not a result yields no export record.
    EXPECT_EQ(RecoveredExportRecord(*record), BuildExportRecord(fields, at));
    const LocalDateTime later{2024, 6, 1, 9, 0, 0};
    EXPECT_EQ(RecoveredExportRecord(*record, later), BuildExportRecord(fields, later));
    const std::string other = FormatJournalLine(Sample());
    EXPECT_FALSE(RecoveredExportRecord(*ParseJournalLine(other.substr(0, other.size() - 2))));
}

TEST(JournalSetting, OnlyZeroSwitchesTheJournalOff) {
    // "0", also with surrounding blanks, turns the journal off; an empty value, "1" and "yes"
    // leave it on.
    EXPECT_EQ(kJournalSettingKey, "Journal");
    EXPECT_TRUE(JournalEnabled(""));
    EXPECT_TRUE(JournalEnabled("1"));
    EXPECT_TRUE(JournalEnabled("yes"));
    EXPECT_FALSE(JournalEnabled("0"));
    EXPECT_FALSE(JournalEnabled(" 0 "));
}

} // namespace
} // namespace qrt
