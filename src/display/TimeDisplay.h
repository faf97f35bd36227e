#pragma once
// The time and status part of a display refresh: everything the main window's seven-segment
// display, its status line, its minimised caption and the run-phase items show, computed from
// the run context in one pass. Views render a TimeDisplay; they hold no rules.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/Colours.h"
#include "engine/RunContext.h"

namespace qrt {

inline constexpr int kDigitDash = 10;
inline constexpr int kDigitBlank = 11;

// Lit elements per digit value 0..11. Elements: 0 upper right, 1 lower right, 2 bottom,
// 3 lower left, 4 upper left, 5 top, 6 middle.
using SegmentTable = std::array<std::array<bool, 12>, 7>;
const SegmentTable& SegmentPattern();
inline bool SegmentLit(int element, int digitValue) {
    return SegmentPattern()[static_cast<std::size_t>(element)][static_cast<std::size_t>(digitValue)];
}

struct TimeDisplay {
    Colour DigitColour = ColourYellow;
    std::array<std::uint8_t, 6> RawDigits{}; // before leading-zero blanking (dashes in "err", zeros in "ovl")
    std::array<std::uint8_t, 6> Digits{};    // as painted: 0..9, 10 dash, 11 dark
    bool ColonVisible = false;
    bool PointVisible = true;
    bool StatusKnown = true;
    std::string_view StatusText;    // Labstate
    std::string Caption;            // only filled when minimised
    std::string_view PhaseWord;     // minimised caption's word
    std::string_view Trans13;       // run-state code
    std::array<char, 12> Trans14{}; // RunTime as "000000" (NUL-terminated)
    std::string_view Trans14Text() const { return {Trans14.data()}; }
};

// Computes the time display. Pure: reads the context only.
TimeDisplay ComputeTimeDisplay(const RunContext& ctx, bool minimised);

// The refresh's effect on the context: the idle counters start again and a running or armed
// marquee pass stops (keeping its position). The caller switches Timer2 off.
void ResetIdleCounters(RunContext& ctx);

std::string_view StatusTextFor(RunState state);
std::string_view PhaseWordFor(RunState state);
Colour DisplayColourFor(RunState state, int blinkPhase);

// Decimal with at least six digits, leading zeros, minus sign before them ("-000005").
void FormatSixDigits(std::int64_t value, std::array<char, 12>& out);
std::string SixDigits(std::int64_t value);

} // namespace qrt
