// The wired program on fake platform ports: start-up, a run from device bytes to the export file,
// and the display frames on either port.

#include "app/Program.h"

#include "app/ConsoleCommands.h"
#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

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
    TypeText("ANNA");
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
    program->ClickButton(ButtonId::Command1);
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_TRUE(desk.questions.empty());
}

// Auto Save hands the record to the writer; until the UI thread hears that it is on the disk the
// result is unsaved, so the reset asks. The record is written all the same and marks nothing
// once the run has been reset.
TEST_F(ProgramFixture, ResetBeforeTheAutoSaveRecordIsDoneAsksAndLosesNothing) {
    StoreAutoSave();
    Start("+c05 cd00");
    TypeText("ANNA");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_FALSE(program->Context().ResultSaved); // the completions wait for the UI thread
    desk.answer = "jn";
    program->ClickButton(ButtonId::Command1);
    EXPECT_EQ(desk.questions, (std::vector<std::string>{"'Reset' ohne 'Save' ?"}));
    EXPECT_EQ(program->Context().RunState, RunState::Nul);

    const std::string file = ExportFile(); // the writer is done and the completions have run
    EXPECT_NE(file.find("ANNA  ;000012;"), std::string::npos) << file;
    EXPECT_FALSE(program->Context().ResultSaved);
    ui.RunPosted(); // what the event loop delivers later finds nothing left to do
    EXPECT_FALSE(program->Context().ResultSaved);
    EXPECT_TRUE(desk.messages.empty());
}

TEST_F(ProgramFixture, UnsavedResultAsksBeforeTheReset) {
    Start("+c05 cd00");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    desk.answer = "nn";
    program->ClickButton(ButtonId::Command1);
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

    program->SelectOption(OptionId::Option2, 1);
    program->SelectRow(ListId::Combo12, 5); // COM 6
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

// "+c07" with nothing behind COM7: the view is told once, the search goes on, and the note is taken
// back when the adapter is plugged in and the device connects.
TEST_F(ProgramFixture, AChosenPortThatDoesNotExistIsNamedOnceAndTheSearchGoesOn) {
    Start("+c07");
    program->OnTimer1();
    program->OnTimer1();
    EXPECT_EQ(view.missingPorts, std::vector<int>{7});
    EXPECT_EQ(program->Context().RunState, RunState::Sfc);
    EXPECT_TRUE(desk.messages.empty()) << "no message box: nothing may stop the search";

    machine.devices["/dev/missing-QRT701_COM7"] = FakeDevice{true, true, 0.02, 3, {}, false};
    program->OnTimer1();
    EXPECT_EQ(view.missingPorts, (std::vector<int>{7, 0}));
    EXPECT_TRUE(program->Context().DeviceConnected);
}

} // namespace
} // namespace qrt::test_app

namespace qrt::test_app {
namespace {

TEST_F(ProgramFixture, PointsChangeWithAutoSaveAppendsTwoRecords) {
    StoreAutoSave();
    Start("+c05 cd00 -w");
    TypeText("BOB"); // one record (Auto Save), before the run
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
    program->SelectRow(ListId::Cmbsf31, 4); // "5 sec"
    program->ClickButton(ButtonId::Command6_0);
    EXPECT_EQ(program->Context().Points, 5);
    EXPECT_EQ(records(), beforePoints + 2);
    EXPECT_NE(ExportFile().find("BOB   ;000012;000500;"), std::string::npos) << ExportFile();
}

} // namespace
} // namespace qrt::test_app

namespace qrt::test_app {
namespace {

TEST_F(ProgramFixture, MissingStoredSoundIsReportedOnceInAMessageBox) {
    ProgramSettings stored = FirstStartSettings(SettingsEnvironment{});
    stored.Sounds[3] = SoundAssignment{"gone.wav", 80};
    store.Set("data00", "120000");
    store.Set("data06", EncodeStoredSounds(stored.Sounds, 0, 13, program->Codec()));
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
