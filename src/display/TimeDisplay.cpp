/*
 * Turns the run context into what the main display paints: digit values, colour, colon, status
 * text, minimised caption, the run-state code and the time as six digits. The segment table is
 * built at compile time from one bit mask per digit value, and SegmentPattern hands it out.
 * ComputeTimeDisplay splits RunTime (hundredths) into six digits for the time format, overrides
 * them in "err" and "ovl", builds the caption from these raw digits, and only then blanks leading
 * zeros and the hundredths for the painted Digits. ResetIdleCounters is the one function here that
 * writes the context.
 */
#include "display/TimeDisplay.h"

#include <cstdio>

namespace qrt {

namespace {
// Bit e of kLitMask[d] says whether element e is lit for value d; the loops transpose the masks
// into the table indexed [element][value] that SegmentLit reads.
constexpr SegmentTable BuildSegments() {
    // Lit elements of each digit value.
    constexpr std::array<std::uint8_t, 12> kLitMask = {
        0b0111111, // 0: 0 1 2 3 4 5
        0b0000011, // 1: 0 1
        0b1101101, // 2: 0 2 3 5 6
        0b1100111, // 3: 0 1 2 5 6
        0b1010011, // 4: 0 1 4 6
        0b1110110, // 5: 1 2 4 5 6
        0b1111110, // 6: 1 2 3 4 5 6
        0b0100011, // 7: 0 1 5
        0b1111111, // 8
        0b1110111, // 9: 0 1 2 4 5 6
        0b1000000, // dash: 6
        0b0000000, // blank
    };
    SegmentTable t{};
    for (std::size_t e = 0; e < 7; ++e)
        for (std::size_t d = 0; d < 12; ++d)
            t[e][d] = (kLitMask[d] >> e) & 1;
    return t;
}
// constexpr, so the table exists before any refresh and SegmentPattern only returns a reference to
// it.
constexpr SegmentTable kSegments = BuildSegments();

// Integer division rounding towards minus infinity, and the matching remainder.
constexpr std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    // C++ division truncates towards zero, so the quotient is lowered by one when there is a
    // remainder and the signs differ: FloorDiv(-5, 100) gives 0 from the division, then -1.
    const std::int32_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
// With t = -5 (a start sets RunTime to -(d % 10)) the minutes path gives d[0] = -1, d[1] = -1 and
// d[5] = -5; all of these become 0, so the display shows zeros and never a negative index.
constexpr std::int32_t Digit(std::int32_t v) {
    // Digit values of a negative time would index outside the segment table.
    return v < 0 ? 0 : v % 10;
}
} // namespace

const SegmentTable& SegmentPattern() {
    return kSegments;
}

// A non-zero blink phase picks the first colour, so "err", "brk", "brd" and "ovl" alternate
// between two colours while "pre", "sfc" and "noc" stay fixed; every other state is yellow.
Colour DisplayColourFor(RunState state, int blinkPhase) {
    const bool on = blinkPhase != 0;
    switch (state) {
    case RunState::Err:
        return on ? ColourRed : ColourDarkGrey;
    case RunState::Brk:
        return on ? ColourOrange : ColourYellow;
    case RunState::Brd:
        return on ? ColourOrange : ColourDarkGrey;
    case RunState::Ovl:
        return on ? ColourYellow : ColourDarkGrey;
    case RunState::Pre:
        return ColourOrange;
    case RunState::Sfc:
    case RunState::Noc:
        return ColourDarkGrey;
    default:
        return ColourYellow;
    }
}

// Value outside the enumerators fall through the switch to an empty view.
std::string_view StatusTextFor(RunState state) {
    switch (state) {
    case RunState::Nul:
        return "Warten auf Freigabe";
    case RunState::Pre:
        return "Countdown läuft";
    case RunState::Fre:
        return "Warten auf Start";
    case RunState::Run:
        return "Zeitmessung läuft";
    case RunState::Brk:
        return "Zeitmessung angehalten";
    case RunState::Brd:
        return "Countdown angehalten";
    case RunState::Err:
        return "keine Hardware";
    case RunState::Lap:
        return "Zwischenzeit";
    case RunState::Fin:
        return "Endzeit";
    case RunState::Sfc:
        return "Suche Hardware";
    case RunState::Noc:
        return "Keine Schnittstelle verfügbar";
    case RunState::Ovl:
        return "Überlauf";
    }
    return {};
}

// "brk" and "brd" share one word, and "sfc" and "noc" have an empty word, so their minimised
// caption ends in the two spaces alone.
std::string_view PhaseWordFor(RunState state) {
    switch (state) {
    case RunState::Nul:
        return "Freigabe ??";
    case RunState::Pre:
        return "Countdown";
    case RunState::Fre:
        return "Start ??";
    case RunState::Run:
        return "Zeitmessung";
    case RunState::Brk:
    case RunState::Brd:
        return "Stopped";
    case RunState::Err:
        return "ERROR";
    case RunState::Lap:
        return "Zw-Zeit";
    case RunState::Fin:
        return "Endzeit";
    case RunState::Ovl:
        return "ÜBERLAUF";
    case RunState::Sfc:
    case RunState::Noc:
        return "";
    }
    return {};
}

// The sign comes from the format string and the magnitude is padded to six digits: -5 gives
// "-000005". Up to eleven characters fit the buffer, which covers every 32-bit RunTime; snprintf
// cuts anything longer and still ends it with NUL.
void FormatSixDigits(std::int64_t value, std::array<char, 12>& out) {
    std::snprintf(out.data(), out.size(), value < 0 ? "-%06lld" : "%06lld",
                  static_cast<long long>(value < 0 ? -value : value));
}

std::string SixDigits(std::int64_t value) {
    std::array<char, 12> buf{};
    FormatSixDigits(value, buf);
    return buf.data();
}

TimeDisplay ComputeTimeDisplay(const RunContext& ctx, bool minimised) {
    TimeDisplay out;
    const RunState state = ctx.RunState;
    out.DigitColour = DisplayColourFor(state, ctx.BlinkPhase);

    const std::int32_t t = ctx.RunTime;
    std::array<std::int32_t, 6> d{};
    // Minutes format, t = 12345: m = 2 gives 0 and 2, seconds 123 % 60 = 3 give 0 and 3, and the
    // last two digits give 4 and 5, so "02:03.45".
    if (ctx.TimeFormat == kTimeFormatMinutes) {
        const std::int32_t m = FloorDiv(t, 6000);
        d[0] = FloorDiv(m, 10);
        d[1] = m % 10;
        const std::int32_t s = FloorDiv(t, 100) % 60;
        d[2] = s / 10;
        d[3] = s % 10;
    } else {
        const std::int32_t h = FloorDiv(t, 10000);
        d[0] = FloorDiv(h, 10);
        d[1] = h % 10;
        const std::int32_t s = FloorDiv(t, 100) % 100;
        d[2] = s / 10;
        d[3] = s % 10;
    }
    d[4] = (t % 100) / 10;
    d[5] = t % 10;
    for (std::size_t i = 0; i < 6; ++i)
        out.RawDigits[i] = static_cast<std::uint8_t>(Digit(d[i]));
    // The overrides come after the split so that RawDigits, the caption and the painted digits all
    // show dashes in "err" and zeros in "ovl".
    if (state == RunState::Err)
        out.RawDigits.fill(kDigitDash);
    else if (state == RunState::Ovl)
        out.RawDigits.fill(0);

    out.PhaseWord = PhaseWordFor(state);
    // Caption stays empty unless minimised. It is built from RawDigits, so it keeps leading zeros
    // and the hundredths that the painted digits blank.
    if (minimised) {
        char buf[40];
        if (state == RunState::Err) {
            std::snprintf(buf, sizeof buf, ctx.TimeFormat == kTimeFormatMinutes ? "--:--.--" : "----.--");
        } else {
            const auto& r = out.RawDigits;
            if (ctx.TimeFormat == kTimeFormatMinutes)
                std::snprintf(buf, sizeof buf, "%d%d:%d%d.%d%d", r[0], r[1], r[2], r[3], r[4], r[5]);
            else
                std::snprintf(buf, sizeof buf, "%d%d%d%d.%d%d", r[0], r[1], r[2], r[3], r[4], r[5]);
        }
        out.Caption = buf;
        out.Caption += "  ";
        out.Caption += out.PhaseWord;
    }

    // Each leading digit is blanked only when the one before it was, and g[3] never is, so at
    // least one seconds digit stays lit: raw 0 0 0 5 4 2 paints dark, dark, dark, 5, 4, 2. "ovl"
    // keeps its six zeros, and the dashes of "err" are not 0, so neither is blanked.
    auto& g = out.Digits;
    g = out.RawDigits;
    if (state != RunState::Ovl) {
        if (g[0] == 0)
            g[0] = kDigitBlank;
        if (g[1] == 0 && g[0] == kDigitBlank)
            g[1] = kDigitBlank;
        if (g[2] == 0 && g[1] == kDigitBlank)
            g[2] = kDigitBlank;
    }
    if (state == RunState::Run || state == RunState::Pre || state == RunState::Brk || state == RunState::Brd)
        g[5] = kDigitBlank; // hundredths stay dark while the time runs, counts down or is held

    // The colon follows the minutes units digit, so 00:05.xx, with g[1] dark, shows no colon.
    out.ColonVisible = g[1] != kDigitBlank && state != RunState::Err && state != RunState::Sfc &&
                       ctx.TimeFormat == kTimeFormatMinutes;
    out.PointVisible = true;
    out.StatusText = StatusTextFor(state);
    out.Trans13 = RunStateCode(state);
    // Trans14 takes RunTime itself, not the digits, so a negative time still gets its minus sign
    // here.
    FormatSixDigits(t, out.Trans14);
    return out;
}

void ResetIdleCounters(RunContext& ctx) {
    ctx.IdleTicks = 0;
    ctx.IdleMinutes = 0;
    // Only the arm flag and the two counters change.
    ctx.MarqueeArmed = false; // MarqueePos stays: an interrupted pass resumes where it stopped
}

} // namespace qrt
