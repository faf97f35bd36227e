#pragma once
// The sound player over Qt Multimedia: a QMediaPlayer with its own QAudioOutput. (QSoundEffect
// is not used: without an audio server it never finishes.) Lives on the UI thread.
//
// A file that cannot be played (missing, unreadable, broken, no output device) never stops the
// caller: Play returns at once, and the failure goes to the failure handler from the event loop.

#include <string>

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>

#include "sound/SoundPlayer.h"

namespace qrt {

class QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);

    void SetVolume(int hundredthsOfDecibel) override;
    void Play(const std::string& path) override;
    void SetFailureHandler(FailureHandler handler) override { failed_ = std::move(handler); }

    // The output's linear volume (0..1) for a volume in hundredths of a decibel.
    static float LinearVolumeFor(int hundredthsOfDecibel);

    QMediaPlayer& MediaPlayer() { return player_; }
    QAudioOutput& AudioOutput() { return output_; }
    // The last error the back end reported since the last Play.
    QMediaPlayer::Error LastError() const { return lastError_; }

private:
    // Reports `path` from the event loop, once per Play.
    void ReportFailure(const std::string& path);

    QAudioOutput output_;
    QMediaPlayer player_;
    QMediaPlayer::Error lastError_ = QMediaPlayer::NoError;
    std::string playing_; // the path of the last Play
    int playCount_ = 0;   // which Play a failure belongs to
    int reportedPlay_ = -1;
    FailureHandler failed_;
};

} // namespace qrt
