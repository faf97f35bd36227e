// The audience display: digits, signs, unit, text line, speed and points after a refresh, the places
// that follow the time format, and which parts are shown.

#include "display/SecondMonitor.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

struct MonitorCase {
    const char* name;
    RunState state;
    int format;
    std::int32_t time;
    int blinkPhase;
    const char* six;  // dig1..dig6
    const char* five; // dig10..dig14
    const char* colon;
    const char* unit;
    Colour colour;
};

class MonitorDigits : public ::testing::TestWithParam<MonitorCase> {};

// The digits come from the main display's refresh, as the program hands them over.
TEST_P(MonitorDigits, FollowTheMainDisplay) {
    const auto& c = GetParam();
    RunContext ctx;
    ctx.RunState = c.state;
    ctx.TimeFormat = c.format;
    ctx.RunTime = c.time;
    ctx.BlinkPhase = c.blinkPhase;
    const TimeDisplay time = ComputeTimeDisplay(ctx, false);
    const MonitorTexts t = ComputeSecondMonitor(MonitorInputsFor(time, ctx, SpeedPanel{}, false, false), "");
    EXPECT_EQ(std::string(t.SixDigits.begin(), t.SixDigits.end()), c.six);
    EXPECT_EQ(std::string(t.FiveDigits.begin(), t.FiveDigits.end()), c.five);
    EXPECT_EQ(t.Colon, c.colon);
    EXPECT_EQ(t.Unit, c.unit);
    EXPECT_EQ(t.DigitColour, c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorDigits,
    ::testing::Values(
        // 1:23.4 with the hundredths dark while the time runs.
        MonitorCase{"RunningAt8345", RunState::Run, 0, 8345, 0, " 1234 ", "1234 ", ":", "min:sec",
                    ColourYellow},
        // No minutes: the colon's caption goes and the unit reads "sec".
        MonitorCase{"FinishAt4567", RunState::Fin, 0, 4567, 0, "  4567", " 4567", "", "sec", ColourYellow},
        MonitorCase{"TenMinutes", RunState::Fin, 0, 60000, 0, "100000", "00000", ":", "min:sec",
                    ColourYellow},
        MonitorCase{"SecondsFormat", RunState::Fin, 1, 123456, 0, "123456", "23456", ":", "sec",
                    ColourYellow},
        MonitorCase{"SecondsFormatBelowHundred", RunState::Fin, 1, 4567, 0, "  4567", " 4567", "", "sec",
                    ColourYellow},
        // Overflow shows zeros, so the colon stays; invisible in phase 0.
        MonitorCase{"OverflowPhase1", RunState::Ovl, 0, 0, 1, "000000", "00000", ":", "min:sec",
                    ColourYellow},
        MonitorCase{"OverflowPhase0", RunState::Ovl, 0, 0, 0, "      ", "     ", ":", "min:sec",
                    ColourDarkGrey},
        // Dashes have no character: blank in both phases, the colon red in phase 1.
        MonitorCase{"ErrorPhase1", RunState::Err, 0, 0, 1, "      ", "     ", ":", "min:sec", ColourRed},
        MonitorCase{"ErrorPhase0", RunState::Err, 0, 0, 0, "      ", "     ", ":", "min:sec", ColourDarkGrey},
        // Searching: the digits vanish; the signs stay in dark grey on black.
        MonitorCase{"Searching", RunState::Sfc, 0, 0, 0, "      ", "     ", "", "sec", ColourDarkGrey},
        MonitorCase{"Countdown", RunState::Pre, 0, 500, 0, "   50 ", "  50 ", "", "sec", ColourOrange},
        MonitorCase{"BreakPhase1", RunState::Brk, 0, 6012, 1, " 1001 ", "1001 ", ":", "min:sec",
                    ColourOrange}),
    [](const ::testing::TestParamInfo<MonitorCase>& i) { return std::string(i.param.name); });

MonitorInputs Inputs(RunState state) {
    MonitorInputs in;
    in.State = state;
    in.Digits = {kDigitBlank, kDigitBlank, 4, 5, 6, 7};
    return in;
}

TEST(SecondMonitor, SpeedBeforeTheFinishIsZeroInTheChosenUnitAndFramed) {
    MonitorInputs in = Inputs(RunState::Run);
    in.SpeedOnMonitor2 = true;
    EXPECT_EQ(ComputeSecondMonitor(in, "").Speed, "0.00 km/h");
    EXPECT_TRUE(ComputeSecondMonitor(in, "").SpeedFrame);
    in.SpeedInMps = 1;
    EXPECT_EQ(ComputeSecondMonitor(in, "").Speed, "0.00 m/s");
    // Even a speed text left from the run before does not show before the finish.
    in.SpeedText = "36.00 km/h";
    EXPECT_EQ(ComputeSecondMonitor(in, "").Speed, "0.00 m/s");
}

TEST(SecondMonitor, SpeedAfterTheFinishIsTheComputedOneOrNothing) {
    MonitorInputs in = Inputs(RunState::Fin);
    in.SpeedOnMonitor2 = true;
    in.SpeedText = "36.00 km/h";
    EXPECT_EQ(ComputeSecondMonitor(in, "").Speed, "36.00 km/h");
    in.SpeedText = "";
    const MonitorTexts none = ComputeSecondMonitor(in, "");
    EXPECT_EQ(none.Speed, "");
    EXPECT_TRUE(none.SpeedFrame); // the frame stays while the box is ticked
}

TEST(SecondMonitor, SpeedOffShowsNeitherTextNorFrame) {
    for (RunState s : {RunState::Run, RunState::Fin}) {
        MonitorInputs in = Inputs(s);
        in.SpeedText = "36.00 km/h";
        const MonitorTexts t = ComputeSecondMonitor(in, "");
        EXPECT_EQ(t.Speed, "") << RunStateCode(s);
        EXPECT_FALSE(t.SpeedFrame) << RunStateCode(s);
    }
}

TEST(SecondMonitor, PointsAreAWholeNumberWithTwoBlanksAndPkt) {
    MonitorInputs in = Inputs(RunState::Fin);
    in.Points = -3;
    EXPECT_EQ(ComputeSecondMonitor(in, "").Points, "");
    in.PointsOnMonitor2 = true;
    EXPECT_EQ(ComputeSecondMonitor(in, "").Points, "-3  Pkt.");
    in.Points = 0;
    EXPECT_EQ(ComputeSecondMonitor(in, "").Points, "0  Pkt.");
    in.Points = -32768;
    EXPECT_EQ(ComputeSecondMonitor(in, "").Points, "-32768  Pkt.");
}

TEST(SecondMonitor, TextLineKeepsItsTextUntilNulOrSfcWithoutAConfirmedText) {
    struct Step {
        RunState state;
        bool confirmed;
        const char* previous;
        const char* shown;
    };
    for (const Step& s : {
             Step{RunState::Run, false, "ANNA  ", "ANNA  "}, // kept
             Step{RunState::Fin, false, "ANNA  ", "ANNA  "},
             Step{RunState::Err, false, "ANNA  ", "ANNA  "},
             Step{RunState::Nul, false, "ANNA  ", ""}, // cleared
             Step{RunState::Sfc, false, "ANNA  ", ""},
             Step{RunState::Nul, true, "", "BERT  "}, // the confirmed text wins over the clearing
             Step{RunState::Run, true, "ANNA  ", "BERT  "},
         }) {
        MonitorInputs in = Inputs(s.state);
        in.TextConfirmed = s.confirmed;
        in.ConfirmedText = "BERT  ";
        EXPECT_EQ(ComputeSecondMonitor(in, s.previous).Text, s.shown) << RunStateCode(s.state);
    }
}

TEST(SecondMonitor, SecondsFormatMovesTheFirstDigitsRightAndHidesTheColons) {
    const MonitorLayout minutes = MonitorLayoutFor(false);
    const MonitorLayout seconds = MonitorLayoutFor(true);
    EXPECT_EQ(minutes, (MonitorLayout{-60, 3540, 0, true}));
    EXPECT_EQ(seconds, (MonitorLayout{840, 4440, 900, false}));
    EXPECT_EQ(seconds.Dig1Left - minutes.Dig1Left, 900);
    EXPECT_EQ(seconds.Dig2Left - minutes.Dig2Left, 900);
    EXPECT_EQ(seconds.Dig10Left - minutes.Dig10Left, 900);
}

TEST(SecondMonitor, TheTickedBoxChoosesTheLayoutAndNeitherHidesTheWindow) {
    EXPECT_EQ(MonitorVisibilityFor(false, false, false), (MonitorVisibility{false, false, false, false}));
    EXPECT_EQ(MonitorVisibilityFor(true, false, false), (MonitorVisibility{true, false, true, false}));
    EXPECT_EQ(MonitorVisibilityFor(false, true, true), (MonitorVisibility{true, true, false, true}));
    // Both at once cannot be ticked; should it happen, one layout still stands alone.
    EXPECT_EQ(MonitorVisibilityFor(true, true, false), (MonitorVisibility{true, true, false, false}));
}

} // namespace
} // namespace qrt
