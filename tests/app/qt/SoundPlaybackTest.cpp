// Smoke test of the event sounds through Qt Multimedia on a machine without an audio device: the
// program plays a real .wav at the start and a real .mp3 at the stop of a run, nothing fails and
// the run goes on; a broken file is said once in the sound panel's notice, and the run still goes on.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "app/ProgramFakes.h"
#include "app/qt/LazySoundPlayer.h"
#include "sound/SoundFileWriters.h"

// Qt's PulseAudio back end leaves the context of a failed server connection behind (there is no
// audio server on a build machine); that leak is not ours to chase.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

namespace qrt::test_app {
namespace {

void EnsureApp() {
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "test_app_qt";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives until the process ends
}

void RunEventsFor(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

struct SoundPlaybackTest : ProgramFixture {
    LazySoundPlayer player;

    SoundPlaybackTest() {
        EnsureApp();
        program.reset();
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            return name == "QRT701_COM5" ? std::optional<std::string>("/dev/com5") : std::nullopt;
        });
        program =
            std::make_unique<Program>(PlatformPorts{devicePort, displayPort, machine.pump, timers, view, desk,
                                                    desk, desk, desk, desk, player, store, process, ui, links},
                                      std::move(table));
    }
    ~SoundPlaybackTest() override { program.reset(); } // before the player it listens to
    // Selects an event row and a sound file through the panel's calls and sets it.
    void Assign(int eventRow, int fileIndex) {
        program->ScrollSoundEvents(0);
        program->SoundEventKey(ListKey::Home);
        for (int i = 0; i < eventRow; ++i)
            program->SoundEventKey(ListKey::Down);
        program->SoundFileKey(ListKey::Home);
        for (int i = 0; i < fileIndex; ++i)
            program->SoundFileKey(ListKey::Down);
        program->ClickButton(ButtonId::Command7_0);
    }
};

TEST_F(SoundPlaybackTest, RealWavAndMp3PlayAndTheRunGoesOn) {
    const fs::path sound = dir / "sound";
    fs::create_directories(sound);
    test::WriteFile((sound / "broken.wav").string(), std::string(3000, '\x33'));
    test::WriteFile((sound / "start.wav").string(), test::WavBytes(200));
    test::WriteFile((sound / "stopp.mp3").string(), test::Mp3Bytes());
    StoreDefaults();
    Start("+c05 cd00 -w");
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    ASSERT_EQ(program->Sounds().SoundFileList,
              (std::vector<std::string>{"broken.wav", "start.wav", "stopp.mp3"}));
    Assign(0, 1); // "Start   LS": start.wav
    Assign(3, 2); // "Stopp  LS": stopp.mp3
    ASSERT_EQ(program->Sounds().Events[3].SoundFile, "stopp.mp3");

    Feed({248, 0, 232, 4, 248, 10, 250, 13});
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    for (int t = 20; t <= 90; t += 10) {
        Feed({248, t});
        RunEventsFor(30); // the back end works while the ticks come
    }
    Feed({251, 95});
    EXPECT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_EQ(program->Context().RunTime, 82);
    RunEventsFor(1500);
    EXPECT_TRUE(program->SoundNotice().empty()) << program->SoundNotice();

    // A broken file at the next start: said in the panel, and the run goes on.
    program->ClickButton(ButtonId::Command1);
    Assign(0, 0);
    Feed({248, 0, 232, 4, 248, 10, 250, 13});
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    QDeadlineTimer deadline(5000);
    int t = 20;
    while (program->SoundNotice().empty() && !deadline.hasExpired()) {
        Feed({248, t});
        t = (t + 10) % 100;
        RunEventsFor(20);
    }
    EXPECT_EQ(program->SoundNotice(), "Abspielfehler:\nbroken.wav");
    EXPECT_EQ(program->Context().RunState, RunState::Run);
    EXPECT_GT(program->Context().RunTime, 0);
    EXPECT_TRUE(desk.messages.empty());
}

} // namespace
} // namespace qrt::test_app
