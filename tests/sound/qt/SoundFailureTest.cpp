// The Qt player reports a file it cannot play to its failure handler, from the event loop and
// never from inside Play, and keeps playing what it can.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include "sound/SoundFileWriters.h"
#include "sound/qt/QtSoundPlayer.h"

namespace qrt {
namespace {

QCoreApplication& FailureTestApp() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "test_sound_qt";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives until the process ends
    }
    return *QCoreApplication::instance();
}

bool RunEventsUntil(const std::function<bool()>& done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The application exists before any member of the fixture is made.
struct WithApplication {
    WithApplication() { FailureTestApp(); }
};

struct SoundFailureTest : ::testing::Test, WithApplication {
    SoundFailureTest() {
        player.SetFailureHandler([this](const std::string& path) { failures.push_back(path); });
    }
    std::string Path(const char* name) {
        return QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir dir;
    QtSoundPlayer player;
    std::vector<std::string> failures;
};

TEST_F(SoundFailureTest, MissingFileIsReportedOnceAfterPlayReturns) {
    player.Play(Path("gone.wav"));
    EXPECT_TRUE(failures.empty()); // not from inside Play
    ASSERT_TRUE(RunEventsUntil([&] { return !failures.empty(); }, 2000));
    RunEventsUntil([] { return false; }, 200);
    EXPECT_EQ(failures, std::vector<std::string>{Path("gone.wav")});
}

TEST_F(SoundFailureTest, BrokenFileIsReportedAndTheNextFilePlays) {
    test::WriteFile(Path("broken.wav"), std::string(4000, '\x5A'));
    test::WriteFile(Path("ok.wav"), test::WavBytes());
    player.Play(Path("broken.wav"));
    ASSERT_TRUE(RunEventsUntil([&] { return !failures.empty(); }, 5000))
        << player.MediaPlayer().mediaStatus() << " " << player.LastError() << " "
        << player.MediaPlayer().errorString().toStdString();
    EXPECT_EQ(failures.front(), Path("broken.wav"));
    failures.clear();
    player.Play(Path("ok.wav"));
    RunEventsUntil([&] { return player.MediaPlayer().mediaStatus() == QMediaPlayer::EndOfMedia; }, 3000);
    EXPECT_TRUE(failures.empty());
}

TEST_F(SoundFailureTest, WavAndMp3PlayWithoutFailure) {
    test::WriteFile(Path("tone.wav"), test::WavBytes());
    test::WriteFile(Path("silence.mp3"), test::Mp3Bytes());
    for (const char* name : {"tone.wav", "silence.mp3"}) {
        player.Play(Path(name));
        RunEventsUntil([&] { return player.MediaPlayer().mediaStatus() == QMediaPlayer::EndOfMedia; }, 4000);
        EXPECT_TRUE(failures.empty()) << name << ": " << player.MediaPlayer().errorString().toStdString();
        EXPECT_EQ(player.LastError(), QMediaPlayer::NoError) << name;
    }
}

TEST_F(SoundFailureTest, PlayReturnsAtOnceAndTheLastOfSeveralSounds) {
    test::WriteFile(Path("a.wav"), test::WavBytes());
    test::WriteFile(Path("b.wav"), test::WavBytes());
    player.Play(Path("gone.wav"));
    player.Play(Path("a.wav"));
    player.Play(Path("b.wav"));
    // Nothing of it reached the back end inside the calls (they are made on a tick).
    EXPECT_TRUE(player.MediaPlayer().source().isEmpty());
    ASSERT_TRUE(RunEventsUntil([&] { return !player.MediaPlayer().source().isEmpty(); }, 2000));
    EXPECT_EQ(player.MediaPlayer().source(), QUrl::fromLocalFile(QString::fromStdString(Path("b.wav"))));
    RunEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(failures.empty()); // the missing file was replaced before it started
    // The same file again starts from its beginning.
    player.Play(Path("b.wav"));
    RunEventsUntil([&] { return player.MediaPlayer().playbackState() == QMediaPlayer::PlayingState; }, 2000);
    EXPECT_EQ(player.MediaPlayer().source(), QUrl::fromLocalFile(QString::fromStdString(Path("b.wav"))));
    EXPECT_TRUE(failures.empty());
}

TEST_F(SoundFailureTest, NoHandlerNoReport) {
    player.SetFailureHandler({});
    player.Play(Path("gone.mp3"));
    RunEventsUntil([] { return false; }, 200);
    EXPECT_TRUE(failures.empty());
}

} // namespace
} // namespace qrt
