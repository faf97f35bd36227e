#include "sound/SoundVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qrt {

int PlayerVolumeFor(int volume) {
    const int v = std::clamp(volume, kMinSoundVolume, kMaxSoundVolume);
    // ln(v) / ln(10) as the player has always been fed; the exact powers 1, 10 and 100 come out
    // exact this way, so full volume is 0 and not -1.
    const double decibels = std::floor(4000.0 * (std::log(static_cast<double>(v)) / std::log(10.0)));
    return static_cast<int>(decibels) - 8000;
}

int VolumeFromText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = std::min<long long>(value * 10 + (text[pos] - '0'), std::numeric_limits<int>::max());
    }
    return static_cast<int>(value);
}

int VolumeSlider::VolumeAt(int knobTop) const {
    const int travel = GrooveHeight - KnobHeight;
    if (travel <= 0) {
        return kMaxSoundVolume;
    }
    const int offset = std::clamp(knobTop - GrooveTop, 0, travel);
    // 101 - floor(offset * 99 / travel + 1); offset is never negative, so integer division floors.
    return 101 - (offset * 99 / travel + 1);
}

int VolumeSlider::KnobTopFor(int volume) const {
    const int v = std::clamp(volume, kMinSoundVolume, kMaxSoundVolume);
    const int travel = GrooveHeight - KnobHeight;
    // Smallest top that shows v, so that VolumeAt(KnobTopFor(v)) == v.
    const int offset = ((100 - v) * travel + 98) / 99;
    return GrooveTop + std::min(offset, travel);
}

int VolumeSlider::DragTo(int knobTop, int mouseY, int grabY) const {
    const long long newTop = static_cast<long long>(knobTop) + mouseY - grabY;
    return static_cast<int>(std::clamp<long long>(newTop, GrooveTop, std::max(GrooveTop, LowestKnobTop())));
}

} // namespace qrt
