#pragma once
// Colour values as the display modules' configuration and the settings hold them:
// blue x 65536 + green x 256 + red.

#include <cstdint>

namespace qrt {

using Colour = std::uint32_t;

inline constexpr Colour ColourYellow = 65535;
inline constexpr Colour ColourRed = 255;
inline constexpr Colour ColourDarkGrey = 4210752; // the main window's background
inline constexpr Colour ColourOrange = 33023;
inline constexpr Colour ColourGreen = 65280;

inline constexpr Colour ColourLightYellow = 0x80FFFF; // Text1: nothing confirmed
inline constexpr Colour ColourLightGreen = 0xC0FFC0;  // Text1: entered after the finish

inline constexpr std::uint8_t ColourRedPart(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
inline constexpr std::uint8_t ColourGreenPart(Colour c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
inline constexpr std::uint8_t ColourBluePart(Colour c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

} // namespace qrt
