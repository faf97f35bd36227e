#pragma once
// The display-hint panel mirrors what the modules show: one label per group of six positions,
// Label5(0..2) for displays 1 to 3 and Label5(3..5) for the further groups of the "Exp" layout.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "protocol/Cp1252.h"

namespace qrt {

inline constexpr int kPreviewLabelCount = 6;

// One label's text (UTF-8) in inline storage: six characters, each with its sign.
struct PreviewLabel {
    std::array<char, 32> Bytes{};
    std::size_t Size = 0;
    std::string_view Text() const { return {Bytes.data(), Size}; }
};

struct ModulePreview {
    std::array<PreviewLabel, kPreviewLabelCount> Label5{};
    int Groups = 0; // labels filled; the others are empty (no display shows anything there)
};

// Reads frame content (without envelope): a marker byte becomes a "." or ":" written after the
// next character; every six characters fill the next label. An unfinished last group and groups
// beyond the sixth are not shown.
ModulePreview PreviewModules(std::span<const std::uint8_t> content, Cp1252Codec& codec);

} // namespace qrt
