#include "sound/qt/QtSoundPlayer.h"

#include <algorithm>

#include <QAudio>
#include <QUrl>

namespace qrt {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent), output_(this), player_(this) {
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString&) { lastError_ = error; });
}

float QtSoundPlayer::LinearVolumeFor(int hundredthsOfDecibel) {
    const float decibels = static_cast<float>(std::min(hundredthsOfDecibel, 0)) / 100.0F;
    return std::clamp(QAudio::convertVolume(decibels, QAudio::DecibelVolumeScale, QAudio::LinearVolumeScale),
                      0.0F, 1.0F);
}

void QtSoundPlayer::SetVolume(int hundredthsOfDecibel) {
    output_.setVolume(LinearVolumeFor(hundredthsOfDecibel));
}

void QtSoundPlayer::Play(const std::string& path) {
    lastError_ = QMediaPlayer::NoError;
    // Clearing the source first makes the same file start again from its beginning and stops
    // whatever is still playing.
    player_.stop();
    player_.setSource(QUrl());
    player_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    player_.play();
}

} // namespace qrt
