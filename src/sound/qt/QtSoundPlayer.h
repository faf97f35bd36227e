#pragma once
// The sound player over Qt Multimedia: a QMediaPlayer with its own QAudioOutput. (QSoundEffect
// is not used: without an audio server it never finishes.) Lives on the UI thread.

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

    // The output's linear volume (0..1) for a volume in hundredths of a decibel.
    static float LinearVolumeFor(int hundredthsOfDecibel);

    QMediaPlayer& MediaPlayer() { return player_; }
    QAudioOutput& AudioOutput() { return output_; }
    // The last error the back end reported since the last Play; a file that cannot be played
    // ends up here and nowhere else.
    QMediaPlayer::Error LastError() const { return lastError_; }

private:
    QAudioOutput output_;
    QMediaPlayer player_;
    QMediaPlayer::Error lastError_ = QMediaPlayer::NoError;
};

} // namespace qrt
