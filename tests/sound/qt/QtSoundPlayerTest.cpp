#include "sound/qt/QtSoundPlayer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "sound/EventSounds.h"

// Qt's PulseAudio back end leaves the context of a failed server connection behind (there is
// no audio server on a build machine); that leak is not ours to chase.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

namespace qrt {
namespace {

// A 0.05 s mono 8 kHz 16-bit wav with a quiet tone.
QByteArray TinyWav() {
    constexpr int kRate = 8000;
    constexpr int kSamples = 400;
    QByteArray pcm;
    for (int i = 0; i < kSamples; ++i) {
        const qint16 sample = static_cast<qint16>((i % 16 < 8) ? 800 : -800);
        char bytes[2];
        qToLittleEndian(sample, bytes);
        pcm.append(bytes, 2);
    }
    QByteArray wav;
    const auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(static_cast<quint32>(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(static_cast<quint32>(pcm.size()));
    wav.append(pcm);
    return wav;
}

// Lets the back end work for a while; nothing is asserted about how long anything takes.
void RunEventsFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

class QtSoundPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_sound_qt";
            static char* argv[] = {name, nullptr};
            app_ = new QCoreApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    static QCoreApplication* app_;
};

QCoreApplication* QtSoundPlayerTest::app_ = nullptr;

TEST_F(QtSoundPlayerTest, VolumeMapsDecibelsToLinearOutput) {
    EXPECT_FLOAT_EQ(QtSoundPlayer::LinearVolumeFor(0), 1.0F);
    EXPECT_NEAR(QtSoundPlayer::LinearVolumeFor(-4000), 0.01F, 1e-6F);
    EXPECT_NEAR(QtSoundPlayer::LinearVolumeFor(-8000), 0.0001F, 1e-7F);
    EXPECT_FLOAT_EQ(QtSoundPlayer::LinearVolumeFor(500), 1.0F);
    QtSoundPlayer player;
    player.SetVolume(-2000);
    EXPECT_NEAR(player.AudioOutput().volume(), 0.1F, 1e-5F);
}

TEST_F(QtSoundPlayerTest, PlaysAGeneratedWavThroughTheEventRule) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("beep.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TinyWav());
    file.close();

    QtSoundPlayer player;
    SoundState state;
    InitSoundState(state, QDir::toNativeSeparators(dir.path()).toStdString(), {"beep.wav"}, player);
    ASSERT_TRUE(AssignSelectedSound(state));
    PlayEventSound(state, player, 0);
    RunEventsFor(300); // the player switches over from the event loop
    EXPECT_EQ(player.MediaPlayer().source(), QUrl::fromLocalFile(dir.filePath("beep.wav")));
    PlayEventSound(state, player, 0); // again while it may still be playing
    PlayEventSound(state, player, kPreviewEvent);
    RunEventsFor(300);
}

TEST_F(QtSoundPlayerTest, MissingFilesLeaveThePlayerUsable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("ok.wav"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TinyWav());
    file.close();
    QtSoundPlayer player;
    player.Play(dir.filePath("gone.wav").toStdString());
    RunEventsFor(300);
    player.Play(dir.filePath("gone.mp3").toStdString());
    player.Play(dir.filePath("ok.wav").toStdString());
    RunEventsFor(300); // the last of several Plays before the event loop runs is the one that sounds
    EXPECT_EQ(player.MediaPlayer().source(), QUrl::fromLocalFile(dir.filePath("ok.wav")));
}

} // namespace
} // namespace qrt
