// The panels' calls below the window: the remote names and the program choice, the sound panel's
// reactions, the notice of a sound that could not be played, and the quick help's pages.

#include "app/ChosenProgramName.h"
#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

// Either separator splits the path, and the result is lower-cased, including non-ASCII letters
// such as Ä. Only a final ".exe" is dropped, in any case: "tool.exe.bak" is kept whole. A trailing
// separator leaves no file name, so the result is empty.
TEST(ChosenProgramName, IsTheFileNameInLowerCaseWithoutExe) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Programme\\Office\\EXCEL.EXE", "excel"},
        {"EXCEL.EXE", "excel"},
        {"/usr/bin/Zeitnahme", "zeitnahme"},
        {"/opt/tools/Auswertung.Exe", "auswertung"},
        {"/home/anna/ÄRGER.EXE", "ärger"},
        {"/usr/bin/tool.exe.bak", "tool.exe.bak"},
        {"/usr/bin/python3", "python3"},
        {"C:\\dir.exe\\", ""},
        {"", ""},
    };
    // Streaming the path names the failing case in the test output.
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ChosenProgramAppName(path), name) << path;
}

// "ü" takes two bytes in UTF-8, so 20 characters are 21 bytes, and the cut falls after "2".
// Shorter or empty input comes back unchanged.
TEST(ChosenProgramName, LeadingCharactersCountsCharactersNotBytes) {
    EXPECT_EQ(LeadingCharacters("Zürich-Zeitmessung-2024", 20), "Zürich-Zeitmessung-2");
    EXPECT_EQ(LeadingCharacters("kurz", 20), "kurz");
    EXPECT_EQ(LeadingCharacters("", 20), "");
}

// A player that keeps the failure handler the program gives it.
struct FailingPlayer : SoundPlayer {
    // The paths Play was asked for, in call order.
    std::vector<std::string> played;
    // The handler the program installed. The test calls it to pretend that playback of a path
    // failed, and checks that it is emptied once the program is gone.
    FailureHandler failed;
    // Counts Prepare calls, to tell when the program sets up audio.
    int prepared = 0;
    void SetVolume(int) override {}
    void Play(const std::string& path) override { played.push_back(path); }
    void Prepare() override { ++prepared; }
    void SetFailureHandler(FailureHandler handler) override { failed = std::move(handler); }
};

struct ProgramPanelsTest : ProgramFixture {
    FailingPlayer player;
    // The fixture's default program is dropped first, then rebuilt on this player. Only
    // "QRT701_COM5" resolves, to "/dev/com5"; every other port name has no device.
    ProgramPanelsTest() {
        program.reset();
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            return name == "QRT701_COM5" ? std::optional<std::string>("/dev/com5") : std::nullopt;
        });
        program = std::make_unique<Program>(PlatformPorts{devicePort, displayPort, machine.pump, timers, view,
                                                          desk, desk, desk, desk, desk, player, store,
                                                          process, ui, links},
                                            std::move(table));
    }
    ~ProgramPanelsTest() override { program.reset(); } // before the player it listens to
    // Each file only needs to exist in the sound folder, so it holds just "RIFF". The defaults are
    // stored before the start.
    void StartWithSounds(const std::vector<std::string>& files) {
        fs::create_directories(dir / "sound");
        for (const auto& f : files)
            std::ofstream(dir / "sound" / f) << "RIFF";
        StoreDefaults();
        Start("+c05");
    }
};

// A name edited before Start changes nothing: the start-up's value stays. After Start, indices 0
// to 3 fill topic and item for the text link, then for the display link. Index 4 alters none of
// the four. The fourth name is cut to 20 characters, and the names also reach CurrentSettings.
TEST_F(ProgramPanelsTest, SourceBoxesNameTheLinksOnceTheWindowIsShown) {
    program->EditRemoteName(0, "vorher");
    EXPECT_EQ(program->Form().RemoteNames.TextRemoteTopic, "trans"); // the start-up's own assignments
    StoreDefaults();
    Start("+c05");
    program->EditRemoteName(0, "Blatt1");
    program->EditRemoteName(1, "z1s1");
    program->EditRemoteName(2, "Anzeige");
    program->EditRemoteName(3, "Zürich-Zeitmessung-2024");
    program->EditRemoteName(4, "nirgends");
    const RemoteLinkNames& names = program->Form().RemoteNames;
    EXPECT_EQ(names.TextRemoteTopic, "Blatt1");
    EXPECT_EQ(names.TextRemoteItem, "z1s1");
    EXPECT_EQ(names.DisplayRemoteTopic, "Anzeige");
    EXPECT_EQ(names.DisplayRemoteItem, "Zürich-Zeitmessung-2");
    EXPECT_EQ(program->CurrentSettings().RemoteNames, names);
}

TEST_F(ProgramPanelsTest, ChosenProgramNamesBothApplicationsAndAFolderNothing) {
    StoreDefaults();
    Start("+c05");
    view.focus.clear();
    // One chosen program sets both application names and moves the focus once, to Text3.
    program->ChooseRemoteProgram("C:\\Office\\EXCEL.EXE");
    EXPECT_EQ(program->Form().RemoteNames.TextRemoteApp, "excel");
    EXPECT_EQ(program->Form().RemoteNames.DisplayRemoteApp, "excel");
    EXPECT_EQ(view.focus, std::vector<FocusTarget>{FocusTarget::Text3});
    // A cancelled choice (nullopt) and a folder path, whose file name is empty, both keep "excel",
    // in the form and in the settings.
    program->ChooseRemoteProgram(std::nullopt);
    program->ChooseRemoteProgram("/opt/");
    EXPECT_EQ(program->Form().RemoteNames.TextRemoteApp, "excel");
    EXPECT_EQ(program->CurrentSettings().RemoteNames.DisplayRemoteApp, "excel");
}

TEST_F(ProgramPanelsTest, SoundPanelCallsSelectScrollAndPreview) {
    StartWithSounds({"a.wav", "b.wav", "c.mp3"});
    const int forms = view.forms;
    // Selecting a row must refresh the form, so the form count grows.
    program->ClickSoundEventRow(3);
    EXPECT_EQ(program->Sounds().SelectedEvent, 3);
    EXPECT_GT(view.forms, forms);
    program->ScrollSoundEvents(40); // beyond the bar's end: kept at 34
    EXPECT_EQ(program->Sounds().Scr1.Value, 34);
    // Rows count from the scroll position: row 7 at scroll 34 is event 41.
    program->ClickSoundEventRow(7);
    EXPECT_EQ(program->Sounds().SelectedEvent, 41);
    program->SoundEventKey(ListKey::Home);
    EXPECT_EQ(program->Sounds().SelectedEvent, 0);
    EXPECT_EQ(program->Sounds().Scr1.Value, 0);
    program->ClickSoundFileRow(5); // an empty row selects nothing
    EXPECT_EQ(program->Sounds().SelectedSoundFile, 0);
    program->SoundFileKey(ListKey::End);
    // With three files, End selects the last index, 2.
    EXPECT_EQ(program->Sounds().SelectedSoundFile, 2);
    // The preview plays whatever "Klänge aktiv" says.
    program->ClickCheck(CheckId::Check08, false);
    // Files are listed in name order, so row 1 is b.wav. A double-click both selects and plays it.
    program->DoubleClickSoundFileRow(1);
    EXPECT_EQ(program->Sounds().SelectedSoundFile, 1);
    ASSERT_EQ(player.played.size(), 1u);
    EXPECT_EQ(fs::path(player.played[0]).filename(), "b.wav");
    // Row 6 is past the three files, so nothing is played.
    program->DoubleClickSoundFileRow(6);
    EXPECT_EQ(player.played.size(), 1u);
    // The knob: grabbed at 60 twips inside it, dragged far down.
    program->GrabVolumeKnob(60);
    program->DragVolumeKnob(60 + 5000);
    EXPECT_EQ(program->Sounds().SoundVolume, 1);
    // Command7_0 gives event 0 the selected file and volume. The event holds the volume as the
    // text "1", the settings as the number 1.
    program->ClickButton(ButtonId::Command7_0);
    EXPECT_EQ(program->Sounds().Events[0].Volume, "1");
    EXPECT_EQ(program->CurrentSettings().Sounds[0], (SoundAssignment{"b.wav", 1}));
}

TEST_F(ProgramPanelsTest, UnplayableSoundIsNoticedOncePerFileAndClearedWithThePanel) {
    StartWithSounds({"a.wav"});
    // The start must already have installed a failure handler.
    ASSERT_TRUE(player.failed);
    EXPECT_TRUE(program->SoundNotice().empty());
    const int forms = view.forms;
    // The handler gets a full path, but the notice names only the file. The first notice refreshes
    // the form once.
    player.failed((dir / "sound" / "a.wav").string());
    EXPECT_EQ(program->SoundNotice(), "Abspielfehler:\na.wav");
    EXPECT_EQ(view.forms, forms + 1);
    player.failed((dir / "sound" / "a.wav").string());
    EXPECT_EQ(view.forms, forms + 1); // said once
    // After Check70 and Command21, the notice is empty. The same file then stays unnoticed, while
    // a different file is noticed again.
    program->ClickCheck(CheckId::Check70, true);
    program->ClickButton(ButtonId::Command21);
    EXPECT_TRUE(program->SoundNotice().empty());
    player.failed((dir / "sound" / "a.wav").string());
    EXPECT_TRUE(program->SoundNotice().empty());
    player.failed((dir / "sound" / "other.mp3").string());
    EXPECT_EQ(program->SoundNotice(), "Abspielfehler:\nother.mp3");
    // The program gone, the player no longer calls into it.
    program.reset();
    EXPECT_FALSE(player.failed);
}

TEST_F(ProgramPanelsTest, PlayerIsPreparedWhenSoundsAreAssignedNotAtTheFirstSound) {
    StartWithSounds({"a.wav"});
    // Without any assignment, start-up never prepares the player. The first assignment prepares it
    // once.
    EXPECT_EQ(player.prepared, 0); // nothing assigned: no audio set-up
    program->ClickButton(ButtonId::Command7_0);
    EXPECT_EQ(player.prepared, 1);
    // A later start with the assignment stored prepares during the start-up.
    process.exitCode = -1;
    view.exitAnswer = ExitAnswer::Yes;
    program->ClickButton(ButtonId::Command10);
    ASSERT_EQ(process.ended, 1);
    FailingPlayer second;
    program.reset();
    // The new program runs on a second player, with a port table that resolves every name to
    // "/dev/com5". Its start-up finds the stored assignment.
    program =
        std::make_unique<Program>(PlatformPorts{devicePort, displayPort, machine.pump, timers, view, desk,
                                                desk, desk, desk, desk, second, store, process, ui, links},
                                  PortTable(PortPlatform::Linux, [](const std::string&) {
                                      return std::optional<std::string>("/dev/com5");
                                  }));
    Start("+c05");
    EXPECT_EQ(second.prepared, 1);
    EXPECT_TRUE(program->Sounds().Events[0].HasSound());
    // `second` is a local the program was built on, so the program is destroyed first.
    program.reset();
}

TEST_F(ProgramPanelsTest, QuickHelpPagesCarryTheExportPathAndTheRoles) {
    StoreDefaults();
    Start("+c05");
    // The "cmd12" page ends with the current export path. The "lbl14" page reflects the barrier
    // roles: after the click on A's start role, it reads "not configured". "off" only asks for the
    // help to be hidden.
    EXPECT_TRUE(program->QuickHelp("cmd12").Function.ends_with(program->ResultSettings().ExportPath));
    EXPECT_TRUE(program->QuickHelp("lbl14").Function.ends_with("'A' als Start-Lichtschranke konfiguriert."));
    program->ClickRoleLabel(Barrier::A, kRoleStart);
    EXPECT_TRUE(
        program->QuickHelp("lbl14").Function.ends_with("Zur Zeit ist die Lichtschranke nicht konfiguriert."));
    EXPECT_TRUE(program->QuickHelp("off").Hide);
}

} // namespace
} // namespace qrt::test_app
