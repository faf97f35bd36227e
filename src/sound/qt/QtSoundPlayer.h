#pragma once
// The sound player over Qt Multimedia: a QMediaPlayer with its own QAudioOutput. (QSoundEffect
// is not used: without an audio server it never finishes.) Lives on the UI thread.
//
// Play only notes the file and returns: the media player is switched over from the event loop
// right after (that takes milliseconds, which a tick must not wait for), and of several Plays before
// then the last one sounds. A file that cannot be played (missing, unreadable, broken, no output
// device) never stops the caller; the failure goes to the failure handler from the event loop.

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
    // Starts the file of the last Play (from the event loop).
    void StartPending();
    // Reports `path` from the event loop, once per started sound.
    void ReportFailure(const std::string& path);

    QAudioOutput output_;
    QMediaPlayer player_;
    QMediaPlayer::Error lastError_ = QMediaPlayer::NoError;
    std::string pending_; // the path of the last Play, not started yet
    bool startQueued_ = false;
    std::string playing_; // the path of the sound started last
    int playCount_ = 0;   // which start a failure belongs to
    int reportedPlay_ = -1;
    FailureHandler failed_;
};

} // namespace qrt
