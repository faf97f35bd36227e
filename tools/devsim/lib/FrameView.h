#pragma once
// How the display modules show a frame's content: six positions per module, each a character
// with an optional decimal point and colon lit by the marker byte in front of it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrt::devsim {

struct DisplayPosition {
    std::uint8_t Code = ' ';
    bool Point = false;
    bool Colon = false;
    friend bool operator==(const DisplayPosition&, const DisplayPosition&) = default;
};

inline constexpr std::size_t kPositionsPerModule = 6;

struct FrameView {
    std::vector<DisplayPosition> Positions;
    bool DanglingMarker = false; // a marker at the end with no character to light

    std::size_t ModuleCount() const {
        return (Positions.size() + kPositionsPerModule - 1) / kPositionsPerModule;
    }
    // One module's text with the signs drawn after their character, e.g. " 1:23.4s".
    std::string ModuleText(std::size_t module) const;
    // "[   0.00] [ 1:23.4s]"; an incomplete last module and a dangling marker are noted.
    std::string Text() const;
};

FrameView ViewFrame(std::span<const std::uint8_t> content);

// One character as UTF-8 for the terminal: ANSI code page, control codes as "?".
std::string CharacterText(std::uint8_t code);

} // namespace qrt::devsim
