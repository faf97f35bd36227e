/*
 * Results of a run are turned into text fields in several ways. BuildResultFields makes the fields
 * from a RunContext, and FormatField pads numbers to six digits with the sign in front.
 * BuildResultLine joins the fields with ';' and BuildExportRecord puts a time stamp before that
 * line. WriteTransferItems copies fields into the Trans items, and BuildClipboardLine picks fields
 * by the option ticks and joins them with tabs. Most tests start from FinishedRun and change one
 * input.
 */
#include "results/ResultFields.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

namespace qrt {
namespace {

// The base run: finished, run time 6543 hundredths, splits 2210 and 4398 with the other seven
// zero, and the confirmed text "ANNA  " with its blanks.
RunContext FinishedRun() {
    RunContext ctx;
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 6543;
    ctx.SplitTimes = {2210, 4398, 0, 0, 0, 0, 0, 0, 0};
    ctx.ConfirmedText = "ANNA  ";
    ctx.TextConfirmed = true;
    return ctx;
}

// The line holds the text, the run time, two fields that are zero here, and then the nine split
// entries. Each of the 13 fields ends in ';', the last one included.
TEST(ResultFields, ExampleLineOfAFinishedRunWithTwoSplits) {
    EXPECT_EQ(BuildResultLine(BuildResultFields(FinishedRun())),
              "ANNA  ;006543;000000;000000;002210;004398;000000;000000;000000;000000;000000;000000;000000;");
}

// The magnitude is padded to six digits and the minus goes before the zeros, so -5 gives -000005.
// Wider values are never cut, and INT64_MIN prints in full, so its magnitude must be formed
// without overflow.
TEST(ResultFields, NumbersFollowTheSixDigitPattern) {
    const struct {
        std::int64_t Value;
        const char* Text;
    } cases[] = {{0, "000000"},
                 {5, "000005"},
                 {-5, "-000005"},
                 {999999, "999999"},
                 {1000000, "1000000"},
                 {-500, "-000500"},
                 {1200, "001200"},
                 {-2147483648LL, "-2147483648"},
                 {INT64_MIN, "-9223372036854775808"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatField(c.Value), c.Text) << c.Value;
}

// The points field holds the points times 100. INT32_MAX times 100 is 214748364700, which does not
// fit 32 bits, so the product must be taken in a wider type.
TEST(ResultFields, PointsAreRecordedTimesHundredWithoutOverflow) {
    const struct {
        std::int32_t Points;
        const char* Field;
    } cases[] = {{12, "001200"},
                 {-5, "-000500"},
                 {327, "032700"},
                 {328, "032800"}, // beyond the old 16-bit range: still the true value
                 {-400, "-040000"},
                 {INT32_MAX, "214748364700"},
                 {INT32_MIN, "-214748364800"}};
    for (const auto& c : cases) {
        RunContext ctx = FinishedRun();
        ctx.Points = c.Points;
        EXPECT_EQ(BuildResultFields(ctx)[kFieldPoints], c.Field) << c.Points;
    }
}

// With Check11 off, only the text tick is left of the defaults, so the clipboard line is the six
// blanks alone.
TEST(ResultFields, EmptyConfirmedTextIsSixBlanksEverywhere) {
    RunContext ctx = FinishedRun();
    ctx.ConfirmedText.clear();
    const ResultFields fields = BuildResultFields(ctx);
    EXPECT_EQ(fields[kFieldText], "      ");
    WriteTransferItems(ctx, fields);
    EXPECT_EQ(ctx.Trans[0], "      ");
    ResultOptions options;
    options.Check11 = false;
    EXPECT_EQ(BuildClipboardLine(fields, options), "      ");
}

// Each separator ';', ',', tab, CR and LF becomes one blank. "A;B,\tC\r\n" has 8 characters and so
// gives "A B  C  ", and the line keeps exactly 13 semicolons.
TEST(ResultFields, SeparatorsInTheTextCannotBreakTheRecord) {
    RunContext ctx = FinishedRun();
    ctx.ConfirmedText = "A;B,\tC\r\n";
    const std::string line = BuildResultLine(BuildResultFields(ctx));
    EXPECT_EQ(line.substr(0, 9), "A B  C  ;");
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 13);
}

// Fields 0 to 8 hold split entries 0 to 8 in order, so the last entry, 123456, is field 8.
TEST(ResultFields, AllNineSplitEntriesAreFormattedAndTheLatestSplitIsFieldEight) {
    RunContext ctx = FinishedRun();
    ctx.SplitTimes = {1, 2, 3, 4, 5, 6, 7, 8, 123456};
    const ResultFields fields = BuildResultFields(ctx);
    EXPECT_EQ(fields[0], "000001");
    EXPECT_EQ(fields[8], "123456");
}

// Items 0 to 5 take the text, the run time, the points times 100, the speed and the first two
// splits. Item 12 is overwritten with the padded field 8.
TEST(TransferItems, FieldsGoToTheirItemsAndTheEndTimeOnlyWhenFinished) {
    RunContext ctx = FinishedRun();
    ctx.Speed = 2345;
    ctx.Points = 3;
    ctx.Trans[12] = "4398"; // the plain split number written at a split
    WriteTransferItems(ctx, BuildResultFields(ctx));
    EXPECT_EQ(ctx.Trans[0], "ANNA  ");
    EXPECT_EQ(ctx.Trans[1], "006543");
    EXPECT_EQ(ctx.Trans[2], "000300");
    EXPECT_EQ(ctx.Trans[3], "002345");
    EXPECT_EQ(ctx.Trans[4], "002210");
    EXPECT_EQ(ctx.Trans[5], "004398");
    EXPECT_EQ(ctx.Trans[12], "000000"); // the padded field 8 is back

    // While running, item 1 keeps 006543 instead of 000100, and item 13 is left untouched.
    ctx.RunState = RunState::Run;
    ctx.RunTime = 100;
    WriteTransferItems(ctx, BuildResultFields(ctx));
    EXPECT_EQ(ctx.Trans[1], "006543"); // keeps the last final time
    EXPECT_EQ(ctx.Trans[13], "");      // state and time items belong to the display refresh
}

// The hundredths become seconds with two decimals after a comma. The sign is kept when the whole
// seconds are zero: -5 gives -0,05.
TEST(ClipboardLine, EndTimeIsSecondsWithADecimalComma) {
    const struct {
        std::int64_t Hundredths;
        const char* Text;
    } cases[] = {{6543, "65,43"},     {5, "0,05"},           {0, "0,00"},
                 {999999, "9999,99"}, {1234567, "12345,67"}, {-5, "-0,05"}};
    for (const auto& c : cases)
        EXPECT_EQ(EndTimeText(c.Hundredths), c.Text) << c.Hundredths;
}

// The fields always come in the order text, end time, points, speed, splits, whatever the ticks'
// numbers. Combo5 = n with Check10 gives n+1 splits: 0 gives one, 8 gives all nine, -1 gives none.
// Entries are joined by tabs with no tab at the end.
TEST(ClipboardLine, TicksChooseTheFieldsInTheirFixedOrder) {
    RunContext ctx = FinishedRun();
    ctx.Speed = 2345;
    ctx.Points = -5;
    const ResultFields fields = BuildResultFields(ctx);
    struct Case {
        bool C09, C10, C11, C12, C13;
        int Combo5;
        const char* Line;
    };
    const Case cases[] = {
        {false, false, false, false, false, -1, ""},
        {true, false, true, false, false, 0, "ANNA  \t65,43"}, // the defaults
        {true, false, false, false, false, -1, "ANNA  "},
        {false, false, true, false, false, -1, "65,43"},
        {false, false, false, false, true, -1, "-000500"},
        {false, false, false, true, false, -1, "002345"},
        {true, true, true, true, true, 1, "ANNA  \t65,43\t-000500\t002345\t002210\t004398"},
        {false, true, false, false, false, 0, "002210"},
        {false, true, false, false, false, -1, ""}, // no number chosen: no split
        {false, true, false, false, false, 8,
         "002210\t004398\t000000\t000000\t000000\t000000\t000000\t000000\t000000"},
        {false, false, true, true, false, -1, "65,43\t002345"},
        {false, false, true, false, true, -1, "65,43\t-000500"},
    };
    for (const Case& c : cases) {
        ResultOptions options;
        options.Check09 = c.C09;
        options.Check10 = c.C10;
        options.Check11 = c.C11;
        options.Check12 = c.C12;
        options.Check13 = c.C13;
        options.Combo5 = c.Combo5;
        EXPECT_EQ(BuildClipboardLine(fields, options), c.Line)
            << c.C09 << c.C10 << c.C11 << c.C12 << c.C13 << " combo " << c.Combo5;
    }
}

TEST(ClipboardLine, PointsComeBeforeSpeed) {
    RunContext ctx = FinishedRun();
    ctx.Speed = 1;
    ctx.Points = 2;
    ResultOptions options;
    options.Check09 = options.Check11 = false;
    options.Check12 = options.Check13 = true;
    // Check13 selects the points and Check12 the speed, yet the points come first.
    EXPECT_EQ(BuildClipboardLine(BuildResultFields(ctx), options), "000200\t000001");
}

// The time stamp is day.month.year with two-digit parts and the time to the second. The record is
// the stamp, CR LF, the result line, and then CR CR LF.
TEST(ExportRecord, TimeStampIsDayMonthYearWithSecondsAndTheLineEndsInCrCrLf) {
    const LocalDateTime at{2024, 3, 5, 14, 7, 31};
    EXPECT_EQ(FormatTimeStamp(at), "05.03.2024 14:07:31");
    EXPECT_EQ(FormatTimeStamp({2024, 12, 31, 0, 0, 0}), "31.12.2024 00:00:00"); // midnight keeps its time
    const std::string record = BuildExportRecord(BuildResultFields(FinishedRun()), at);
    EXPECT_EQ(record, "05.03.2024 14:07:31\r\nANNA  ;006543;000000;000000;002210;004398;000000;000000;000000;"
                      "000000;000000;000000;000000;\r\r\n");
}

} // namespace
} // namespace qrt
