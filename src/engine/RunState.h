/*
 * Defines the twelve run phases and converts between a phase and its three-letter code. The code
 * table must stay in enum order, because both conversions use the enum's underlying value as the
 * array index.
 */
#pragma once
// The run phase, one of twelve three-letter codes.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qrt {

enum class RunState : std::uint8_t { Sfc, Noc, Nul, Fre, Pre, Run, Lap, Brk, Brd, Fin, Ovl, Err };

inline constexpr int kRunStateCount = 12;

inline constexpr std::array<std::string_view, kRunStateCount> kRunStateCodes = {
    "sfc", "noc", "nul", "fre", "pre", "run", "lap", "brk", "brd", "fin", "ovl", "err"};

constexpr std::string_view RunStateCode(RunState s) {
    const auto i = static_cast<std::size_t>(s);
    return i < kRunStateCodes.size() ? kRunStateCodes[i] : std::string_view("???");
}

constexpr std::optional<RunState> ParseRunState(std::string_view code) {
    // The match is exact and case-sensitive, so "RUN" gives nullopt.
    for (std::size_t i = 0; i < kRunStateCodes.size(); ++i)
        if (kRunStateCodes[i] == code)
            return static_cast<RunState>(i);
    return std::nullopt;
}

// Time is running (or held on a split).
constexpr bool IsTiming(RunState s) {
    return s == RunState::Run || s == RunState::Lap;
}

} // namespace qrt
