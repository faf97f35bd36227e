#pragma once
// A SoundPlayer that writes down every call, in order.

#include <string>
#include <vector>

#include "sound/SoundPlayer.h"

namespace qrt::test_sound {

class RecordingPlayer : public SoundPlayer {
public:
    void SetVolume(int hundredthsOfDecibel) override {
        Calls.push_back("volume " + std::to_string(hundredthsOfDecibel));
    }
    void Play(const std::string& path) override { Calls.push_back("play " + path); }

    std::vector<std::string> Calls;
};

} // namespace qrt::test_sound
