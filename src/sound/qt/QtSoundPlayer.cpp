#include "sound/qt/QtSoundPlayer.h"

#include <algorithm>
#include <utility>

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
    pending_ = path;
    if (startQueued_)
        return; // the queued start takes the newest file
    startQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { StartPending(); }, Qt::QueuedConnection);
}

void QtSoundPlayer::StartPending() {
    startQueued_ = false;
    playing_ = std::exchange(pending_, {});
    ++playCount_;
    const QString file = QString::fromStdString(playing_);
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable()) {
        // Nothing to hand to the back end; it would only say the same later.
        player_.stop();
        ReportFailure(playing_);
        return;
    }
    const QUrl url = QUrl::fromLocalFile(file);
    if (player_.source() == url)
        player_.stop(); // the same file starts again from its beginning
    else
        player_.setSource(url); // stops whatever is still playing
    player_.play();
}

void QtSoundPlayer::ReportFailure(const std::string& path) {
    if (reportedPlay_ == playCount_ || path.empty())
        return;
    reportedPlay_ = playCount_;
    // Queued: the back end may signal from inside setSource, and the listener must not run inside
    // the player's own calls.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (failed_)
                failed_(path);
        },
        Qt::QueuedConnection);
}

} // namespace qrt
