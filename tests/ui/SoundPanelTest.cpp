// The sound panel PicC: the event table and the sound files by mouse and keys, "Setzen" and
// "Löschen" surviving a restart, the volume knob at both ends, the countdown's sounds at their
// ticks, and the notice of a sound that could not be played.

#include <QMessageBox>
#include <QTimer>

#include "sound/EventTable.h"
#include "ui/PanelFixture.h"

namespace qrt::test_ui {
namespace {

struct SoundPanelTest : PanelWindow {
    void StartWithSounds(const std::vector<std::string>& files, const std::string& commandLine = "+c05") {
        MakeSoundFiles(files);
        StoreDefaults();
        Start(commandLine);
        ASSERT_EQ(program->Context().RunState, RunState::Nul);
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
        OpenPanel();
    }
    void OpenPanel() {
        Switch(CheckId::Check70, true);
        ASSERT_TRUE(Visible("PicC"));
    }
    QString Row(const char* array, int i) {
        return Text(QStringLiteral("%1_%2").arg(array).arg(i).toLatin1());
    }
    // The selection and the view as the event table shows them: the highlighted visible row must be
    // the selected entry seen through the scroll bar.
    void ExpectEventView(int selected, int top) {
        EXPECT_EQ(program->Sounds().SelectedEvent, selected);
        EXPECT_EQ(ScrollValue("scr1"), top);
        EXPECT_EQ(Row("tabev", selected - top), QString::fromStdString(EventName(selected)));
        EXPECT_EQ(Row("tabev", 0), QString::fromStdString(EventName(top)));
    }
    void ExpectFileView(int selected, int top) {
        const auto& files = program->Sounds().SoundFileList;
        EXPECT_EQ(program->Sounds().SelectedSoundFile, selected);
        EXPECT_EQ(ScrollValue("scr2"), top);
        EXPECT_EQ(Row("tabwave", selected - top),
                  QString::fromStdString(files[static_cast<std::size_t>(selected)]));
        EXPECT_EQ(Row("tabwave", 0), QString::fromStdString(files[static_cast<std::size_t>(top)]));
    }
};

TEST_F(SoundPanelTest, EventTableScrollsFromTheSeventhRowAndStopsAtItsEnd) {
    StartWithSounds(NumberedSoundFiles(8));
    EXPECT_EQ(Text("HeadEreignis"), QStringLiteral("Ereignis:"));
    EXPECT_EQ(Text("HeadKlang"), QStringLiteral("Klang:"));
    EXPECT_EQ(Text("HeadTabVol"), QStringLiteral("Vol:"));
    EXPECT_EQ(Text("HeadAnhoeren"), QStringLiteral("(Anhören = DblClk)"));
    EXPECT_EQ(Text("HeadSliderVol"), QStringLiteral("Vol:"));
    EXPECT_EQ(Row("tabev", 0), QStringLiteral("Start   LS"));
    EXPECT_EQ(Row("tabwv", 0), QStringLiteral("  --- kein ---"));
    EXPECT_EQ(Row("tabvo", 0), QString());
    EXPECT_EQ(Text("Command7_0"), QStringLiteral("Setzen"));
    EXPECT_EQ(Text("Command7_1"), QStringLiteral("Löschen"));
    EXPECT_EQ(Text("Check08"), QStringLiteral("Klänge aktiv"));
    EXPECT_EQ(Text("Labvol"), QStringLiteral("50"));

    Click("tabev_2");
    EXPECT_TRUE(Find("Picture2")->hasFocus() || !window->isActiveWindow());
    ExpectEventView(2, 0);
    Click("tabvo_0");
    ExpectEventView(0, 0);
    // Down: the selection walks down to the seventh visible row, then the view follows one row per key.
    for (int s = 1; s <= 40; ++s) {
        Key("Picture2", Qt::Key_Down);
        ExpectEventView(s, s <= 6 ? 0 : s - 6);
    }
    EXPECT_EQ(ScrollValue("scr1"), 34);
    // The view is at its end: the selection still moves, the view stays.
    Key("Picture2", Qt::Key_Down);
    ExpectEventView(41, 34);
    Key("Picture2", Qt::Key_Down);
    ExpectEventView(41, 34);
    Key("Picture2", Qt::Key_PageUp);
    ExpectEventView(34, 34);
    Key("Picture2", Qt::Key_PageUp);
    ExpectEventView(27, 27);
    Key("Picture2", Qt::Key_Up);
    ExpectEventView(26, 26);
    Key("Picture2", Qt::Key_Home);
    ExpectEventView(0, 0);
    Key("Picture2", Qt::Key_PageDown);
    ExpectEventView(7, 1);
    Key("Picture2", Qt::Key_End);
    ExpectEventView(41, 34);
    Screenshot(QStringLiteral("picc-end.png"), Find("FrameA"));
}

TEST_F(SoundPanelTest, EightSoundFilesNeverScroll) {
    StartWithSounds(NumberedSoundFiles(8));
    Click("tabwave_0");
    for (int s = 1; s <= 7; ++s) {
        Key("Picture3", Qt::Key_Down);
        ExpectFileView(s, 0);
    }
    Key("Picture3", Qt::Key_Down);
    ExpectFileView(7, 0);
    Key("Picture3", Qt::Key_Home);
    ExpectFileView(0, 0);
    Key("Picture3", Qt::Key_PageDown);
    ExpectFileView(7, 0);
    Key("Picture3", Qt::Key_PageUp);
    ExpectFileView(0, 0);
    Key("Picture3", Qt::Key_End);
    ExpectFileView(7, 0);
}

TEST_F(SoundPanelTest, ElevenSoundFilesScrollUpToTheirEnd) {
    StartWithSounds(NumberedSoundFiles(11));
    ASSERT_EQ(Find<QScrollBar>("scr2")->maximum(), 3);
    Click("tabwave_0");
    for (int s = 1; s <= 9; ++s) {
        Key("Picture3", Qt::Key_Down);
        ExpectFileView(s, s <= 6 ? 0 : s - 6);
    }
    // The rule would step the view to 4, past the scroll bar's end: it stays at 3.
    Key("Picture3", Qt::Key_Down);
    ExpectFileView(10, 3);
    Key("Picture3", Qt::Key_Down);
    ExpectFileView(10, 3);
    Key("Picture3", Qt::Key_PageUp);
    ExpectFileView(3, 3);
    Key("Picture3", Qt::Key_Up);
    ExpectFileView(2, 2);
    Key("Picture3", Qt::Key_PageDown);
    ExpectFileView(9, 3);
    Key("Picture3", Qt::Key_Home);
    ExpectFileView(0, 0);
    Key("Picture3", Qt::Key_End);
    ExpectFileView(10, 3);
    // The scroll bar moves the view alone; a click below selects what it shows.
    Find<QScrollBar>("scr2")->setValue(1);
    EXPECT_EQ(Row("tabwave", 0), QStringLiteral("klang11.wav"));
    Click("tabwave_1");
    ExpectFileView(2, 1);
}

TEST_F(SoundPanelTest, AssignmentsSurviveARestart) {
    StartWithSounds(NumberedSoundFiles(3));
    Click("tabev_3"); // "Stopp  LS"
    Click("tabwave_2");
    Click("Command7_0");
    EXPECT_EQ(Row("tabwv", 3), QStringLiteral("klang12.wav"));
    EXPECT_EQ(Row("tabvo", 3), QStringLiteral("50"));
    Click("tabev_4"); // "Freigabe": set, then cleared again
    Click("Command7_0");
    EXPECT_EQ(Row("tabwv", 4), QStringLiteral("klang12.wav"));
    Click("Command7_1");
    EXPECT_EQ(Row("tabwv", 4), QStringLiteral("  --- kein ---"));
    EXPECT_EQ(Row("tabvo", 4), QString());
    Click("Check08");
    EXPECT_FALSE(program->Sounds().Check08);
    Screenshot(QStringLiteral("picc.png"), Find("FrameA"));

    // "X" and "Ja": the settings are written.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    program->ClickButton(ButtonId::Command10);
    ASSERT_EQ(process.ended, 1);

    Rebuild();
    Start("+c05");
    ASSERT_TRUE(desk.messages.empty());
    OpenPanel();
    EXPECT_EQ(Row("tabwv", 3), QStringLiteral("klang12.wav"));
    EXPECT_EQ(Row("tabvo", 3), QStringLiteral("50"));
    EXPECT_EQ(Row("tabwv", 4), QStringLiteral("  --- kein ---"));
    EXPECT_FALSE(Checked("Check08"));
    EXPECT_FALSE(program->Sounds().Check08);
}

TEST_F(SoundPanelTest, KnobAtTheTopIsFullVolumeAndAtTheBottomTheQuietest) {
    StartWithSounds(NumberedSoundFiles(2));
    QWidget* knob = Find("lb2");
    Press(knob, Qt::LeftButton);
    DragTo(knob, -200); // far above the groove: the knob stops at its top
    EXPECT_EQ(Text("Labvol"), QStringLiteral("100"));
    EXPECT_EQ(program->Sounds().SoundVolume, 100);
    EXPECT_EQ(player.calls.back(), "volume 0");
    EXPECT_EQ(Find("sh1")->y(), ui::Px(240));
    DragTo(knob, 300); // far below
    EXPECT_EQ(Text("Labvol"), QStringLiteral("1"));
    EXPECT_EQ(player.calls.back(), "volume -8000");
    EXPECT_EQ(Find("lb2")->geometry(), Find("sh1")->geometry());
    Release(knob, Qt::LeftButton);
    // The volume reaches the table with "Setzen"; a double-click previews at the slider's volume.
    Click("tabwave_1");
    Click("Command7_0");
    EXPECT_EQ(Row("tabvo", 0), QStringLiteral("1"));
    player.calls.clear();
    DoubleClick(Find("tabwave_0"));
    EXPECT_EQ(player.calls, (std::vector<std::string>{"volume -8000", "play klang10.wav"}));
    EXPECT_EQ(program->Sounds().SelectedSoundFile, 0);
}

// The program's own sounds show whole in the file list and in the table; a name too long for its
// column is shortened in the middle, with the whole name as tooltip.
TEST_F(SoundPanelTest, SoundNamesShowWholeOrShortenedInTheMiddle) {
    const QString longName = QStringLiteral("zieleinlauf-mit-applaus-und-fanfare.wav");
    StartWithSounds({"countdown.wav", "freigabe.wav", "start.wav", "stopp.wav", "zwischenzeit.wav",
                     longName.toStdString()});
    // The list is sorted: countdown, freigabe, start, stopp, zieleinlauf..., zwischenzeit.
    Click("tabev_2"); // "Zw.Zt. LS"
    Click("tabwave_5");
    Click("Command7_0");
    Click("tabev_0");
    Click("tabwave_4");
    Click("Command7_0");
    Click("tabev_1");
    Click("tabwave_0");
    Click("Command7_0");
    const auto room = [&](const char* name) {
        auto* label = Find<QLabel>(name);
        return label->contentsRect().width() - label->indent();
    };
    const auto fits = [&](const char* name) {
        auto* label = Find<QLabel>(name);
        return label->fontMetrics().horizontalAdvance(label->text()) <= room(name);
    };
    const std::vector<std::pair<const char*, QString>> whole = {
        {"tabwave_0", QStringLiteral("countdown.wav")},    {"tabwave_1", QStringLiteral("freigabe.wav")},
        {"tabwave_2", QStringLiteral("start.wav")},        {"tabwave_3", QStringLiteral("stopp.wav")},
        {"tabwave_5", QStringLiteral("zwischenzeit.wav")}, {"tabwv_1", QStringLiteral("countdown.wav")},
        {"tabwv_2", QStringLiteral("zwischenzeit.wav")}};
    for (const auto& [name, text] : whole) {
        EXPECT_EQ(Text(name), text) << name;
        EXPECT_TRUE(fits(name)) << name << " cuts \"" << text.toStdString() << "\" off";
        EXPECT_EQ(Find(name)->toolTip(), QString()) << name;
    }
    for (const char* name : {"tabwave_4", "tabwv_0"}) {
        const QString shown = Text(name);
        EXPECT_TRUE(fits(name)) << name;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("ziel")) && shown.endsWith(QStringLiteral(".wav")) &&
                    shown.contains(QChar(0x2026)))
            << name << ": " << shown.toStdString();
        EXPECT_EQ(Find(name)->toolTip(), longName) << name;
    }
    Screenshot(QStringLiteral("picc-names.png"), Find("FrameA"));
}

TEST_F(SoundPanelTest, KnobIsDrawnInTheSystemsHighlightColour) {
    StartWithSounds(NumberedSoundFiles(2));
    QWidget* knob = Find("sh1");
    const QImage drawn = knob->grab().toImage();
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    // Above and below its grip line, away from the rounded border.
    for (const int y : {2, drawn.height() - 3})
        EXPECT_EQ(QColor(drawn.pixel(drawn.width() / 4, y)).name(), highlight.name()) << "row " << y;
    Screenshot(QStringLiteral("picc-knob.png"), Find("Picture1"));
}

TEST_F(SoundPanelTest, CountdownSoundsComeAtThirtyTenAndZeroSecondsLeft) {
    StartWithSounds({"cd0.wav", "cd10.wav", "cd30.wav"});
    auto* scr1 = Find<QScrollBar>("scr1");
    // Row 29 "CD-Sec 30", row 17 "CD-Sec 10", row 7 "CD-Sec 0": each on the last visible row.
    const std::pair<int, const char*> rows[] = {{29, "tabwave_2"}, {17, "tabwave_1"}, {7, "tabwave_0"}};
    for (const auto& [row, file] : rows) {
        scr1->setValue(row - 7);
        ASSERT_EQ(Row("tabev", 7), QString::fromStdString(EventName(row)));
        Click("tabev_7");
        Click(file);
        Click("Command7_0");
    }
    Click("Command21");
    program->SelectRow(ListId::Combo1, 7); // "35 sec"
    Feed({248, 0});
    program->ClickButton(ButtonId::Command2);
    ASSERT_EQ(program->Context().RunState, RunState::Pre);
    ASSERT_EQ(program->Context().RunTime, 3500);
    player.calls.clear();
    std::vector<std::pair<int, std::string>> heard; // tick, file
    for (int tick = 1; tick <= 360; ++tick) {
        const std::size_t before = player.Plays().size();
        Feed({248, (tick * 10) % 100});
        for (std::size_t i = before; i < player.Plays().size(); ++i)
            heard.emplace_back(tick, player.Plays()[i]);
    }
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{
                         {50, "cd30.wav"}, {250, "cd10.wav"}, {350, "cd0.wav"}}));
    EXPECT_EQ(program->Context().RunState, RunState::Run);
}

TEST_F(SoundPanelTest, EmptySoundFolderLeavesNothingToAssign) {
    StartWithSounds({});
    EXPECT_FALSE(Find("Command7_0")->isEnabled());
    EXPECT_FALSE(Find("Command7_1")->isEnabled());
    EXPECT_EQ(Row("tabwave", 0), QString());
    EXPECT_EQ(Find<QScrollBar>("scr2")->maximum(), 0);
    Click("tabwave_0");
    Key("Picture3", Qt::Key_Down);
    Key("Picture3", Qt::Key_End);
    EXPECT_EQ(program->Sounds().SelectedSoundFile, -1);
    DoubleClick(Find("tabwave_0"));
    EXPECT_TRUE(player.Plays().empty());
    // The disabled button still explains itself.
    Press(Find("Command7_0"), Qt::RightButton);
    EXPECT_TRUE(Visible("PicH"));
    EXPECT_TRUE(Text("lblhlp1").startsWith(QStringLiteral("Ordnet dem ausgewählten Ereignis")));
    Release(Find("Command7_0"), Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));
}

TEST_F(SoundPanelTest, AnUnplayableSoundIsSaidOnceAndTheRunGoesOn) {
    StartWithSounds({"start.wav"}, "+c05 -w"); // "-w": no questions before save and reset
    Click("Command7_0");                       // "Start   LS" gets start.wav
    Click("Command21");
    Feed({248, 0, 232, 4, 248, 10, 250, 13});
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    ASSERT_EQ(player.Plays(), std::vector<std::string>{"start.wav"});
    // The player finds it cannot play the file, some time later.
    ASSERT_TRUE(player.failed);
    player.failed((dir / "sound" / "start.wav").string());
    player.failed((dir / "sound" / "start.wav").string());
    Feed({248, 20, 248, 30});
    EXPECT_EQ(program->Context().RunState, RunState::Run);
    EXPECT_GT(program->Context().RunTime, 0);
    EXPECT_TRUE(desk.messages.empty()); // no box that would stop the operator
    EXPECT_EQ(program->SoundNotice(), "Abspielfehler:\nstart.wav");

    Feed({251, 95});
    program->ClickButton(ButtonId::Command12);
    program->ClickButton(ButtonId::Command1);
    OpenPanel();
    EXPECT_TRUE(Visible("LabSoundNotice"));
    EXPECT_EQ(Text("LabSoundNotice"), QStringLiteral("Abspielfehler:\nstart.wav"));
    Screenshot(QStringLiteral("picc-notice.png"), Find("FrameA"));
    Click("Command21");
    // Said once: the same file failing again says nothing more.
    player.failed((dir / "sound" / "start.wav").string());
    OpenPanel();
    EXPECT_FALSE(Visible("LabSoundNotice"));
}

} // namespace
} // namespace qrt::test_ui
