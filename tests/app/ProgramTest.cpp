// The wired program on fake platform ports: start-up, a run from device bytes to the export file,
// and the display frames on either port.

#include "app/Program.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/ConsoleCommands.h"
#include "app/Startup.h"
#include "config/Settings.h"
#include "config/SettingsCodec.h"
#include "device/DeviceFakes.h"

namespace qrt::test_app {
namespace {

namespace fs = std::filesystem;
using test_device::FakeDevice;
using test_device::FakeMachine;
using test_device::FakeSerialPort;

struct FakeTimers : TimerControl {
    std::map<TimerId, int> interval;
    void SetInterval(TimerId t, int ms) override { interval[t] = ms; }
};

struct FakeView : ProgramView {
    std::vector<std::string> states;
    std::string status;
    int layouts = 0;
    bool Minimised() const override { return false; }
    void ShowRefresh(const RefreshOutput& out) override {
        states.emplace_back(out.Time.Trans13);
        status = std::string(out.Status);
    }
    void HideDigitPosition(int) override {}
    void DemoBarrierHighlight(int, bool) override {}
    void Beep() override {}
    void ApplyPanelLayout(bool) override { ++layouts; }
    void HidePortChooser() override {}
    void OpenDeviceManager(const PortTable&) override {}
};

struct FakeDesk : Clipboard, ResultClock, MessageSink, WarningPanel, ResultView, SoundPlayer {
    std::string clipboard;
    std::vector<std::string> messages, questions;
    std::string answer = "jn";
    void Clear() override { clipboard.clear(); }
    void SetText(std::string_view t) override { clipboard = t; }
    LocalDateTime Now() override { return {2024, 3, 5, 14, 7, 31}; }
    void ShowMessage(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    std::string Ask(std::string_view q) override {
        questions.emplace_back(q);
        return answer;
    }
    void ShowWarningTicks(bool, bool) override {}
    void ShowResultSaved() override {}
    void SetVolume(int) override {}
    void Play(const std::string&) override {}
};

struct ProgramFixture : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("qrt701-app-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakeMachine machine;
    FakeSerialPort devicePort{machine};
    FakeSerialPort displayPort{machine};
    FakeTimers timers;
    FakeView view;
    FakeDesk desk;
    MemorySettingsStore store;
    std::unique_ptr<Program> program;

    ProgramFixture() {
        fs::create_directories(dir);
        machine.devices["/dev/com5"] = FakeDevice{true, true, 0.02, 3};
        machine.devices["/dev/com6"] = FakeDevice{true, false, 0.02, 0};
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            if (name == "QRT701_COM5")
                return "/dev/com5";
            if (name == "QRT701_COM6")
                return "/dev/com6";
            return std::string("/dev/missing-") + name;
        });
        program = std::make_unique<Program>(PlatformPorts{devicePort, displayPort, machine.pump, timers, view,
                                                          desk, desk, desk, desk, desk, desk},
                                            std::move(table));
    }
    ~ProgramFixture() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    StartupOutcome Start(const std::string& commandLine) {
        StartupInputs in;
        in.CommandLine = commandLine;
        in.ProgramFolder = dir.string();
        in.SoundFolderOverride = (dir / "sound").string();
        in.DocumentsFolder = dir.string();
        in.Now = desk.Now();
        return RunStartup(*program, store, in);
    }
    void Feed(std::initializer_list<int> bytes) { devicePort.Receive(bytes); }
    // A later start whose stored settings have "Auto Save" ticked.
    void StoreAutoSave() {
        PrepareFirstStart(store, SettingsEnvironment{}, 12, 0, 0);
        ProgramSettings stored = FirstStartSettings(SettingsEnvironment{});
        stored.Check06 = 1;
        store.Set("data03", EncodeChecks(stored));
    }
    std::string ExportFile() {
        std::ifstream in(program->ResultSettings().ExportPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ProgramFixture, FirstStartConnectsWithoutWritingOrAsking) {
    const auto outcome = Start("+c05 cd00");
    EXPECT_TRUE(outcome.FirstStart);
    EXPECT_FALSE(store.Get("data00").empty());
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_EQ(program->Context().CurrentPort, 5);
    EXPECT_EQ(view.status, "Warten auf Freigabe");
    EXPECT_EQ(timers.interval[TimerId::Timer1], 250);
    EXPECT_TRUE(desk.questions.empty());
    EXPECT_FALSE(fs::exists(program->ResultSettings().ExportPath));
    EXPECT_EQ(program->ResultSettings().ExportPath, (dir / "QRT701" / "QRT701-05-03-2024-01.txt").string());
    // The second start is no first start.
    EXPECT_FALSE(PrepareFirstStart(store, SettingsEnvironment{}, 1, 2, 3));
}

TEST_F(ProgramFixture, RunFromDeviceBytesEndsInTheExportFileWithAutoSave) {
    StoreAutoSave();
    Start("+c05 cd00 -w");
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    program->Context().Text1 = "ANNA";
    program->Engine().ConfirmText();
    Feed({248, 0, 232, 4, 248, 10, 250, 13});
    for (int t = 20; t <= 90; t += 10)
        Feed({248, t});
    Feed({251, 95});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_EQ(program->Context().RunTime, 82);
    const std::string file = ExportFile();
    EXPECT_NE(file.find("05.03.2024 14:07:31\r\nANNA  ;000082;"), std::string::npos) << file;
    EXPECT_TRUE(program->Context().ResultSaved);
    EXPECT_EQ(desk.clipboard.substr(0, 6), "ANNA  ");
    // The reset of a saved result asks nothing, and "-w" would not ask anyway.
    program->Engine().ResetRun();
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_TRUE(desk.questions.empty());
}

TEST_F(ProgramFixture, UnsavedResultAsksBeforeTheReset) {
    Start("+c05 cd00");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    desk.answer = "nn";
    program->Engine().ResetRun();
    EXPECT_EQ(desk.questions.size(), 1u);
    EXPECT_EQ(program->Context().RunState, RunState::Fin);
}

TEST_F(ProgramFixture, CommandLineWinsOverStoredSettings) {
    ProgramSettings stored = FirstStartSettings(SettingsEnvironment{});
    stored.Combo1 = 4;
    store.Set("data00", "120000");
    store.Set("data04", EncodeListRows(stored));
    Start("+c05 cd02 dc3");
    EXPECT_EQ(program->Context().Options.CountdownIndex, 2);
    EXPECT_EQ(program->Modules().DisplayCount, 3);
    Feed({248, 0, 232, 4, 248, 10});
    EXPECT_EQ(program->Context().RunState, RunState::Pre);
}

TEST_F(ProgramFixture, FramesGoToTheDevicePortOrToTheDisplayPort) {
    Start("+c05 dc1");
    devicePort.Take("/dev/com5");
    program->RefreshDisplay();
    auto bytes = devicePort.Take("/dev/com5");
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 239);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes.back(), 3);

    program->Context().DisplayPortMode = 1;
    program->Context().DisplayPortNumber = 6;
    program->Link().ConfigureDisplayPort();
    program->RefreshDisplay();
    EXPECT_TRUE(devicePort.Take("/dev/com5").empty());
    const auto onDisplay = displayPort.Take("/dev/com6");
    ASSERT_GE(onDisplay.size(), 2u);
    EXPECT_EQ(onDisplay[0], 2);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.end()), onDisplay);
}

TEST_F(ProgramFixture, NoDeviceAnywhereIsNoc) {
    machine.devices.clear();
    Start("+c00");
    EXPECT_EQ(program->Context().RunState, RunState::Noc);
    EXPECT_EQ(view.status, "Keine Schnittstelle verfügbar");
    EXPECT_EQ(timers.interval[TimerId::Timer1], 1000);
}

} // namespace
} // namespace qrt::test_app

namespace qrt::test_app {
namespace {

TEST_F(ProgramFixture, PointsChangeWithAutoSaveAppendsTwoRecords) {
    StoreAutoSave();
    Start("+c05 cd00 -w");
    program->Context().Text1 = "BOB";
    program->Engine().ConfirmText(); // one record (Auto Save), before the run
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    auto records = [&] {
        const std::string f = ExportFile();
        std::size_t n = 0;
        for (auto at = f.find("BOB   ;"); at != std::string::npos; at = f.find("BOB   ;", at + 1))
            ++n;
        return n;
    };
    const auto beforePoints = records();
    program->Speed().Cmbsf31 = 4; // "5 sec"
    program->PointsButton(0);
    EXPECT_EQ(program->Context().Points, 5);
    EXPECT_EQ(records(), beforePoints + 2);
    EXPECT_NE(ExportFile().find("BOB   ;000012;000500;"), std::string::npos) << ExportFile();
}

} // namespace
} // namespace qrt::test_app

namespace qrt::test_app {
namespace {

TEST_F(ProgramFixture, MissingStoredSoundIsReportedOnceInAMessageBox) {
    Cp1252Codec codec;
    ProgramSettings stored = FirstStartSettings(SettingsEnvironment{});
    stored.Sounds[3] = SoundAssignment{"gone.wav", 80};
    store.Set("data00", "120000");
    store.Set("data06", EncodeStoredSounds(stored.Sounds, 0, 13, codec));
    const auto outcome = Start("+c05");
    ASSERT_EQ(desk.messages.size(), 1u);
    EXPECT_NE(desk.messages[0].find("Kann Klang f"), std::string::npos) << desk.messages[0];
    EXPECT_TRUE(outcome.Messages.empty());
    EXPECT_FALSE(program->Sounds().Events[3].HasSound());
}

} // namespace
} // namespace qrt::test_app

namespace qrt::test_app {
namespace {

TEST_F(ProgramFixture, TypedCommandsSteerTheRun) {
    Start("+c05 cd00 -b");
    Feed({248, 0});
    struct Step {
        const char* line;
        RunState after;
        bool message;
    };
    const Step steps[] = {
        {"freigabe", RunState::Fre, false}, {"start", RunState::Run, false},
        {"stopp", RunState::Run, false}, // "-b": the Stopp button is off
        {"break", RunState::Brk, false},    {"cont", RunState::Run, false},
        {"zstopp", RunState::Fin, false},   {"ls a", RunState::Fin, true}, // only in demo mode
        {"demo", RunState::Fin, true}, // not offered once a device answered
        {"bogus", RunState::Fin, true},     {"reset", RunState::Nul, false},
    };
    desk.answer = "jn";
    for (const auto& s : steps) {
        const auto reply = RunConsoleCommand(*program, s.line);
        EXPECT_EQ(program->Context().RunState, s.after) << s.line;
        EXPECT_EQ(!reply.Message.empty(), s.message) << s.line;
        EXPECT_FALSE(reply.Quit) << s.line;
    }
    EXPECT_TRUE(RunConsoleCommand(*program, " quit ").Quit);
    RunConsoleCommand(*program, "text Jürgen Müller");
    EXPECT_EQ(program->Context().ConfirmedText, "Jürgen");
}

} // namespace
} // namespace qrt::test_app
