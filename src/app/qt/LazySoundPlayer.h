#pragma once
// Creates the media player only when sounds are assigned (Prepare) or the first sound plays, so
// that a program without assigned sounds never starts the audio stack.

#include <memory>

#include "sound/SoundPlayer.h"
#include "sound/qt/QtSoundPlayer.h"

namespace qrt {

class LazySoundPlayer final : public SoundPlayer {
public:
    void SetVolume(int hundredthsOfDecibel) override {
        volume_ = hundredthsOfDecibel;
        if (player_)
            player_->SetVolume(volume_);
    }
    void Play(const std::string& path) override {
        Prepare();
        player_->Play(path);
    }
    // Setting up the audio output takes tens of milliseconds: done when sounds get assigned, so
    // that the first sound of a run does not hold up its tick.
    void Prepare() override {
        if (player_)
            return;
        player_ = std::make_unique<QtSoundPlayer>();
        player_->SetVolume(volume_);
        player_->SetFailureHandler(failed_);
    }
    void SetFailureHandler(FailureHandler handler) override {
        failed_ = std::move(handler);
        if (player_)
            player_->SetFailureHandler(failed_);
    }

private:
    int volume_ = 0;
    FailureHandler failed_;
    std::unique_ptr<QtSoundPlayer> player_;
};

} // namespace qrt
