#pragma once
// Volume: the 1..100 scale of the slider and the table, the player's scale in hundredths of a
// decibel, and the geometry of the volume slider.

#include <string_view>

namespace qrt {

inline constexpr int kMinSoundVolume = 1;
inline constexpr int kMaxSoundVolume = 100;
inline constexpr int kStartupSoundVolume = 50;
// The player is set to this at start-up (slightly below what 50 maps to; kept as it always was).
inline constexpr int kStartupPlayerVolume = -1250;

// floor(4000 * log10(v)) - 8000: 100 -> 0 (full), 50 -> -1205, 10 -> -4000, 1 -> -8000.
// v outside 1..100 is first brought into that range, so 0 (log undefined) gives -8000 rather
// than an undefined conversion.
int PlayerVolumeFor(int volume);

// The number a volume text stands for: its leading digits (blanks before them are skipped),
// 0 when it holds none. Saturates instead of overflowing.
int VolumeFromText(std::string_view text);

// Slider geometry in twips: the groove `lb1` and the knob `sh1`/`lb2`.
struct VolumeSlider {
    int GrooveTop = 240;
    int GrooveHeight = 1215;
    int KnobHeight = 135;

    int LowestKnobTop() const { return GrooveTop + GrooveHeight - KnobHeight; }
    // 100 with the knob at the top of the groove, 1 at the bottom.
    int VolumeAt(int knobTop) const;
    // Knob top for a volume (used to place the knob for the start value).
    int KnobTopFor(int volume) const;
    // A drag step: the knob top after moving the mouse to mouseY (inside the knob) having
    // grabbed it at grabY. A move past either end of the groove stops the knob at that end: the
    // mouse moves in whole pixels, so a knob that refused such moves could miss the ends (and
    // volumes 1 and 100) by a few twips.
    int DragTo(int knobTop, int mouseY, int grabY) const;
};

} // namespace qrt
