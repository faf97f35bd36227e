#include "sound/qt/QtSoundPlayer.h"

#include <algorithm>

#include <QAudio>
#include <QFileInfo>
#include <QUrl>

namespace qrt {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent), output_(this), player_(this) {
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        lastError_ = error;
        if (error != QMediaPlayer::NoError)
            ReportFailure(playing_);
    });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia)
            ReportFailure(playing_);
    });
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
    playing_ = path;
    ++playCount_;
    // Clearing the source first makes the same file start again from its beginning and stops
    // whatever is still playing.
    player_.stop();
    player_.setSource(QUrl());
    const QString file = QString::fromStdString(path);
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        // Nothing to hand to the back end; it would only say the same later.
        ReportFailure(path);
        return;
    }
    player_.setSource(QUrl::fromLocalFile(file));
    player_.play();
}

void QtSoundPlayer::ReportFailure(const std::string& path) {
    if (reportedPlay_ == playCount_ || path.empty())
        return;
    reportedPlay_ = playCount_;
    // Queued: the back end may signal from inside setSource, and the listener must never run
    // inside Play (the tick that started the sound is still being handled).
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (failed_)
                failed_(path);
        },
        Qt::QueuedConnection);
}

} // namespace qrt
