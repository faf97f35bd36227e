#pragma once
// Sounds that could not be played. A run never waits for a sound: the player reports a failure
// later, and the sound panel says once, per file, that the file could not be played.

#include <set>
#include <string>
#include <string_view>

#include "sound/SoundPlayer.h"

namespace qrt {

// The first line of the panel's notice; the file's name follows on the second.
inline constexpr std::string_view kUnplayableSoundHead = "Abspielfehler:";

class SoundProblems {
public:
    // A file could not be played. True when the notice changed: the first failure of this file.
    bool Report(std::string_view path);
    // What the panel shows: kUnplayableSoundHead, a line break and the file's name; empty when
    // nothing is to be said.
    const std::string& Notice() const { return notice_; }
    // The panel was closed: its notice has been said. The file stays known and is not reported
    // again.
    void ClearNotice() { notice_.clear(); }

private:
    std::set<std::string, std::less<>> reported_;
    std::string notice_;
};

// Registers a failure handler on a player for as long as it lives, so the player (which may
// outlive its listener) never calls into a listener that has gone.
class SoundFailureSubscription {
public:
    SoundFailureSubscription(SoundPlayer& player, SoundPlayer::FailureHandler handler) : player_(player) {
        player_.SetFailureHandler(std::move(handler));
    }
    ~SoundFailureSubscription() { player_.SetFailureHandler({}); }
    SoundFailureSubscription(const SoundFailureSubscription&) = delete;
    SoundFailureSubscription& operator=(const SoundFailureSubscription&) = delete;

private:
    SoundPlayer& player_;
};

} // namespace qrt
