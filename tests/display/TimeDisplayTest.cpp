// Digits, colours, colon, status and caption of the time display.

#include "display/TimeDisplay.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

constexpr std::uint8_t B = kDigitBlank;
constexpr std::uint8_t D = kDigitDash;

// One row of the digit table holds the run state, the time format (0 for minutes and seconds, 1
// for seconds only), the run time in hundredths, the six expected digit codes and the colon flag.
struct DigitCase {
    const char* name;
    RunState state;
    int format;
    std::int32_t time;
    std::array<std::uint8_t, 6> digits;
    bool colon;
};

class Digits : public ::testing::TestWithParam<DigitCase> {};

TEST_P(Digits, AreSplitBlankedAndDotted) {
    const auto& c = GetParam();
    RunContext ctx;
    ctx.RunState = c.state;
    ctx.TimeFormat = c.format;
    ctx.RunTime = c.time;
    // False means the window is not minimised, so no caption is built here.
    const auto d = ComputeTimeDisplay(ctx, false);
    EXPECT_EQ(d.Digits, c.digits);
    EXPECT_EQ(d.ColonVisible, c.colon);
    // The decimal point is lit in every listed case.
    EXPECT_TRUE(d.PointVisible);
}

// Leading zeros before the seconds digit are blanked, and in finish state the colon shows only
// when a minute digit is lit. Running and countdown states darken the last hundredths digit,
// overflow shows all zeros, error shows all dashes, and a negative time shows zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, Digits,
    ::testing::Values(
        DigitCase{"ZeroInFin", RunState::Fin, 0, 0, {B, B, B, 0, 0, 0}, false},
        DigitCase{"OneMinuteInFin", RunState::Fin, 0, 6000, {B, 1, 0, 0, 0, 0}, true},
        DigitCase{"HundredthsDarkWhileRunning", RunState::Run, 0, 123, {B, B, B, 1, 2, B}, false},
        DigitCase{"OverflowShowsZeros", RunState::Ovl, 0, 600009, {0, 0, 0, 0, 0, 0}, true},
        DigitCase{"ErrorShowsDashes", RunState::Err, 0, 0, {D, D, D, D, D, D}, false},
        DigitCase{"SecondsFormat", RunState::Fin, 1, 123456, {1, 2, 3, 4, 5, 6}, false},
        DigitCase{"CountdownHundredthsDark", RunState::Pre, 0, 500, {B, B, B, 5, 0, B}, false},
        DigitCase{"NegativeStartShowsNoGarbage", RunState::Run, 0, -3, {B, B, B, 0, 0, B}, false}),
    [](const ::testing::TestParamInfo<DigitCase>& i) { return std::string(i.param.name); });

// Phase 0 and phase 1 are the two halves of a blink, and states with the same colour in both
// phases do not blink.
TEST(TimeDisplay, ColourByStateAndBlinkPhase) {
    struct C {
        RunState s;
        Colour phase0, phase1;
    };
    for (auto c :
         {C{RunState::Err, ColourDarkGrey, ColourRed}, C{RunState::Brk, ColourYellow, ColourOrange},
          C{RunState::Brd, ColourDarkGrey, ColourOrange}, C{RunState::Ovl, ColourDarkGrey, ColourYellow},
          C{RunState::Pre, ColourOrange, ColourOrange}, C{RunState::Sfc, ColourDarkGrey, ColourDarkGrey},
          C{RunState::Noc, ColourDarkGrey, ColourDarkGrey}, C{RunState::Fin, ColourYellow, ColourYellow}}) {
        EXPECT_EQ(DisplayColourFor(c.s, 0), c.phase0) << RunStateCode(c.s);
        EXPECT_EQ(DisplayColourFor(c.s, 1), c.phase1) << RunStateCode(c.s);
    }
}

TEST(TimeDisplay, StatusTextsAndItems) {
    RunContext ctx;
    ctx.RunState = RunState::Noc;
    ctx.RunTime = 8345;
    auto d = ComputeTimeDisplay(ctx, false);
    EXPECT_EQ(d.StatusText, "Keine Schnittstelle verfügbar");
    EXPECT_EQ(d.Trans13, "noc");
    // Trans14Text pads the time to six digits, and a negative time gets its minus sign in front of
    // those six.
    EXPECT_EQ(d.Trans14Text(), "008345");
    ctx.RunTime = -5;
    EXPECT_EQ(ComputeTimeDisplay(ctx, false).Trans14Text(), "-000005");
    // A number longer than six digits is not cut.
    EXPECT_EQ(SixDigits(1234567), "1234567");
    EXPECT_FALSE(ComputeTimeDisplay(ctx, false).ColonVisible); // hidden in "sfc" and "noc" (D1 dark)
}

TEST(TimeDisplay, MinimisedCaptionKeepsLeadingZeros) {
    RunContext ctx;
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 8345;
    // The minimised caption keeps leading zeros, then adds two spaces and a word for the state.
    EXPECT_EQ(ComputeTimeDisplay(ctx, true).Caption, "01:23.45  Endzeit");
    ctx.RunState = RunState::Run;
    EXPECT_EQ(ComputeTimeDisplay(ctx, true).Caption, "01:23.45  Zeitmessung");
    ctx.TimeFormat = 1;
    EXPECT_EQ(ComputeTimeDisplay(ctx, true).Caption, "0083.45  Zeitmessung");
    // Noc has no state word, and a window that is not minimised gets no caption at all.
    ctx.RunState = RunState::Noc;
    EXPECT_EQ(ComputeTimeDisplay(ctx, true).Caption, "0083.45  ");
    EXPECT_EQ(ComputeTimeDisplay(ctx, false).Caption, "");
}

TEST(TimeDisplay, SegmentTable) {
    const std::array<std::string, 12> lit = {"012345", "01",  "02356",   "01256",  "0146", "12456",
                                             "123456", "015", "0123456", "012456", "6",    ""};
    // For each of the 12 symbols, the test collects the indexes of the lit segments as a string
    // and compares it with the expected row.
    for (int d = 0; d < 12; ++d) {
        std::string got;
        for (int e = 0; e < 7; ++e)
            if (SegmentLit(e, d))
                got += static_cast<char>('0' + e);
        EXPECT_EQ(got, lit[static_cast<std::size_t>(d)]) << d;
    }
}

TEST(TimeDisplay, RefreshRestartsTheIdleCount) {
    RunContext ctx;
    ctx.IdleTicks = 599;
    ctx.IdleMinutes = 10;
    ctx.MarqueeArmed = true;
    ctx.MarqueePos = 12;
    // Only the idle counters and the marquee flag are cleared.
    ResetIdleCounters(ctx);
    EXPECT_EQ(ctx.IdleTicks, 0);
    EXPECT_EQ(ctx.IdleMinutes, 0);
    EXPECT_FALSE(ctx.MarqueeArmed);
    EXPECT_EQ(ctx.MarqueePos, 12); // the next pass resumes here
}

} // namespace
} // namespace qrt
