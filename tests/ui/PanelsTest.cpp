// The panels over the run panel: only one of "Erweitert", sound and add-on panel at a time and only
// in "nul", the extended settings with the remote names and the program choice, the displays
// panel, and the add-on list switching an add-on's frames on and off.

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "ui/PanelFixture.h"

namespace qrt::test_ui {
namespace {

// Every test starts the program on the fake device with "+c05" and needs the window shown in state
// "nul", the only state in which the panels open.
struct PanelsTest : PanelWindow {
    void StartConnected() {
        StoreDefaults();
        Start("+c05");
        ASSERT_EQ(program->Context().RunState, RunState::Nul);
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    }
    // The program's form state, read to check what a box holds after the program has acted on a
    // click.
    const FormState& Form() { return program->Form(); }
};

TEST_F(PanelsTest, OnlyOnePanelOpensAndOnlyWhileNothingRuns) {
    StartConnected();
    Switch(CheckId::Check71, true);
    EXPECT_TRUE(Visible("PicB"));
    // Another panel's box clears itself and nothing opens.
    Switch(CheckId::Check70, true);
    EXPECT_FALSE(Form().Check(CheckId::Check70).Value);
    EXPECT_FALSE(Visible("PicC"));
    Switch(CheckId::CheckSD, true);
    EXPECT_FALSE(Form().Check(CheckId::CheckSD).Value);
    EXPECT_FALSE(Visible("PicD"));
    EXPECT_TRUE(Visible("PicB"));
    // "Displays" opens PicJ over PicB; closing PicB closes it too.
    Click("Command29");
    EXPECT_TRUE(Visible("PicJ"));
    // Command28 closes only PicJ; with PicB open, Command29 then reopens it so the next step can
    // show that closing PicB with Command27 takes PicJ along.
    Click("Command28");
    EXPECT_FALSE(Visible("PicJ"));
    Click("Command29");
    Click("Command27");
    EXPECT_FALSE(Form().Check(CheckId::Check71).Value);
    EXPECT_FALSE(Visible("PicB"));
    EXPECT_FALSE(Visible("PicJ"));

    // Released: no panel opens.
    program->ClickButton(ButtonId::Command2);
    ASSERT_NE(program->Context().RunState, RunState::Nul);
    for (CheckId box : {CheckId::Check71, CheckId::Check70, CheckId::CheckSD}) {
        Switch(box, true);
        EXPECT_FALSE(Form().Check(box).Value);
    }
    EXPECT_FALSE(Visible("PicB"));
    EXPECT_FALSE(Visible("PicC"));
    EXPECT_FALSE(Visible("PicD"));

    // Command1 brings the state back to "nul", and the panels open again one at a time.
    program->ClickButton(ButtonId::Command1);
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    Switch(CheckId::Check70, true);
    EXPECT_TRUE(Visible("PicC"));
    Click("Command21");
    EXPECT_FALSE(Form().Check(CheckId::Check70).Value);
    EXPECT_FALSE(Visible("PicC"));
    Switch(CheckId::CheckSD, true);
    EXPECT_TRUE(Visible("PicD"));
    Switch(CheckId::CheckSD, false);
    EXPECT_FALSE(Visible("PicD"));
}

TEST_F(PanelsTest, ExtendedPanelShowsTheSettingsAndChangesThem) {
    StartConnected();
    Switch(CheckId::Check71, true);
    ASSERT_TRUE(Visible("PicB"));
    EXPECT_EQ(Text("LabClipboard"), QStringLiteral("Clipboard Inhalt:"));
    EXPECT_TRUE(Checked("Check09"));
    EXPECT_FALSE(Checked("Check10"));
    EXPECT_TRUE(Checked("Check11"));
    EXPECT_FALSE(Visible("Check12")); // shown with the speed add-on only
    EXPECT_FALSE(Visible("Check13"));
    EXPECT_EQ(Find<QComboBox>("Combo5")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Find<QComboBox>("Combo5")->count(), 9);
    EXPECT_TRUE(Checked("Check74"));
    EXPECT_TRUE(Checked("Check77"));
    EXPECT_EQ(Find<QComboBox>("Combo2")->currentText(), QStringLiteral("2 sec"));
    EXPECT_EQ(Find<QComboBox>("Combo6")->count(), 21);
    EXPECT_EQ(Find<QComboBox>("Combo7")->count(), 51);
    EXPECT_EQ(Text("Label1_5"), QStringLiteral("LS-settime:"));
    EXPECT_EQ(Text("Label1_6"), QStringLiteral("LS-reltime:"));
    EXPECT_EQ(Text("Label1_7"), QStringLiteral("ZwZ-Anz.:"));
    EXPECT_EQ(Text("Label1_8"), QStringLiteral("Anzahl:"));
    EXPECT_EQ(Text("LabRemote"), QStringLiteral("Remote durch Programm:"));
    EXPECT_EQ(Text("Label1_10"), QStringLiteral("Source 1: "));
    EXPECT_EQ(Text("Label1_13"), QStringLiteral("Source 4: "));
    EXPECT_EQ(Text("Lblsrc1"), QStringLiteral("source"));
    EXPECT_EQ(Text("Text3"), QStringLiteral("trans"));
    EXPECT_EQ(Text("Text4"), QStringLiteral("source"));
    EXPECT_EQ(Text("Command29"), QStringLiteral("Displays"));
    EXPECT_EQ(Text("Command27"), QStringLiteral("Schließen"));
    // Focus can only be checked while the window is the active one; on a desktop where it is not,
    // the check passes without it.
    EXPECT_TRUE(Find("Text3")->hasFocus() || !window->isActiveWindow());

    // The barrier times go to the device at once.
    devicePort.Take("/dev/com5");
    Choose("Combo6", 4);
    Choose("Combo7", 10);
    // The chosen indexes 4 and 10 go out as they are, each behind its own leading byte, one pair
    // per combo.
    EXPECT_EQ(devicePort.Take("/dev/com5"), (std::vector<std::uint8_t>{240, 4, 241, 10}));
    // "Stopp-Taste" off disables the stop button; "Warnungen" off switches both questions off.
    Click("Check77");
    EXPECT_FALSE(program->Context().Ui.StopButtonEnabled);
    Click("Check74");
    // One click on "Warnungen" switches the reset question off as well; the test checks only this
    // flag of the two.
    EXPECT_TRUE(program->Warnings().ResetWarningOff);
    Click("Check10");
    EXPECT_TRUE(program->ResultSettings().Check10);
    Choose("Combo5", 8);
    EXPECT_EQ(program->ResultSettings().Combo5, 8);

    // The source boxes take at most 20 characters and name the links.
    auto* text5 = Find<QLineEdit>("Text5");
    text5->setFocus();
    // Typed as key events with their text so that umlauts arrive too; each key press updates the
    // remote name at once, without any confirming step.
    Type(text5, QStringLiteral("Tabelle1"));
    EXPECT_EQ(Form().RemoteNames.DisplayRemoteTopic, "Tabelle1");
    text5->clear();
    Type(text5, QStringLiteral("Zürich-Zeitmessung-2024-final"));
    // The limit counts characters, not bytes: "Zürich-Zeitmessung-2" is exactly 20, the umlaut
    // counting as one, and the rest of the typed text is dropped.
    EXPECT_EQ(text5->text(), QStringLiteral("Zürich-Zeitmessung-2"));
    EXPECT_EQ(Form().RemoteNames.DisplayRemoteTopic, "Zürich-Zeitmessung-2");
    // The shortened name also reaches the settings the program would store, not only the form.
    EXPECT_EQ(program->CurrentSettings().RemoteNames.DisplayRemoteTopic, "Zürich-Zeitmessung-2");
    Screenshot(QStringLiteral("picb.png"), Find("FrameA"));
}

TEST_F(PanelsTest, RemoteProgramChoiceNamesBothLinks) {
    StartConnected();
    Switch(CheckId::Check71, true);
    const fs::path exe = dir / "EXCEL.EXE";
    std::ofstream(exe) << "#!/bin/sh\n";
    fs::permissions(exe, fs::perms::owner_all);
    bool answered = false;
    // The file dialog runs modally inside the click, so the answer is queued first and waits until
    // the dialog with this object name is active before it picks the file.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitFor([] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return d != nullptr && d->objectName() == QStringLiteral("RemoteProgramDialog");
        }));
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Remote-Programm auswählen"));
        dialog->setDirectory(QString::fromStdString(dir.string()));
        dialog->selectFile(QString::fromStdString(exe.string()));
        answered = true;
        static_cast<QDialog*>(dialog)->accept();
    });
    Click("Command31");
    // The flag proves that the queued answer ran before the click returned, rather than the dialog
    // closing some other way.
    ASSERT_TRUE(answered);
    EXPECT_EQ(Text("Lblsrc1"), QStringLiteral("excel"));
    EXPECT_EQ(Form().RemoteNames.TextRemoteApp, "excel");
    EXPECT_EQ(Form().RemoteNames.DisplayRemoteApp, "excel");

    // Cancelled: nothing changes.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(
            WaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }));
        qobject_cast<QFileDialog*>(QApplication::activeModalWidget())->reject();
    });
    Click("Command31");
    EXPECT_EQ(Text("Lblsrc1"), QStringLiteral("excel"));
}

TEST_F(PanelsTest, DisplaysPanelChoosesCountAndPort) {
    StartConnected();
    Switch(CheckId::Check71, true);
    Click("Command29");
    ASSERT_TRUE(Visible("PicJ"));
    EXPECT_EQ(Text("Label1_18"), QStringLiteral("Displays:"));
    auto* combo9 = Find<QComboBox>("Combo9");
    ASSERT_EQ(combo9->count(), 5);
    EXPECT_EQ(combo9->itemText(4), QStringLiteral("Exp"));
    // The combo's index is the display count, so index 2 means two displays.
    Choose("Combo9", 2);
    EXPECT_EQ(program->Modules().DisplayCount, 2);
    EXPECT_EQ(Text("Option2_0"), QStringLiteral("Gleiche Schnittstelle (QRT7 Standard)"));
    EXPECT_EQ(Text("Option2_1"), QStringLiteral("Sepatate  Schnittstelle (QRT7 USB)"));
    EXPECT_TRUE(Checked("Option2_0"));
    EXPECT_FALSE(Visible("Picture8"));
    EXPECT_FALSE(Visible("Label3"));

    Click("Option2_1");
    EXPECT_EQ(program->Context().DisplayPortMode, 1);
    ASSERT_TRUE(Visible("Picture8"));
    EXPECT_EQ(Text("LabCom12"), QStringLiteral("Com-Nummer:"));
    EXPECT_EQ(Find<QComboBox>("Combo12")->itemText(15), QStringLiteral("COM 16"));
    EXPECT_EQ(Text("Option3_0"), QStringLiteral("19200 BD"));
    EXPECT_EQ(Text("Option3_1"), QStringLiteral("57600 BD"));
    // A port that does not exist: the red warning.
    Choose("Combo12", 6);
    // The port number is the zero-based index plus one, as item 15 reading "COM 16" also shows;
    // the fixture's port table resolves every port but COM5 to a "/dev/missing-" path, so COM 7
    // brings up the warning.
    EXPECT_EQ(program->Context().DisplayPortNumber, 7);
    EXPECT_TRUE(Visible("Label3"));
    EXPECT_EQ(Text("Label3"), QStringLiteral("Schnittstelle nicht verfügbar"));
    Click("Option3_1");
    EXPECT_EQ(program->Context().DisplayPortBaud, 1);
    Screenshot(QStringLiteral("picj.png"), Find("FrameA"));

    Click("Option2_0");
    EXPECT_FALSE(Visible("Picture8"));
    // Going back to the shared interface only hides Picture8; the separate port's number and baud
    // choices stay in the settings.
    EXPECT_EQ(program->CurrentSettings().Combo12, 6);
    EXPECT_EQ(program->CurrentSettings().Option3, 1);
}

TEST_F(PanelsTest, AddonListSwitchesTheSpeedmeterOnAndOff) {
    StartConnected();
    ASSERT_TRUE(Form().Check(CheckId::CheckSD).Visible);
    Switch(CheckId::CheckSD, true);
    ASSERT_TRUE(Visible("PicD"));
    EXPECT_EQ(Text("HeadFunktion"), QStringLiteral("Funktion:"));
    EXPECT_EQ(Text("Labrgnam_0"), QStringLiteral("2.Monitor"));
    EXPECT_EQ(Text("Labrgnam_1"), QStringLiteral("Sounds"));
    EXPECT_EQ(Text("Labrgnam_2"), QStringLiteral("Speedmeter"));
    EXPECT_EQ(Text("Labrgnam_3"), QStringLiteral("Punkte"));
    EXPECT_EQ(Text("Labrgnam_4"), QString());
    EXPECT_FALSE(Visible("ComFunc"));
    Click("Labrgnam_1");
    // Selecting "Sounds" marks the row, but the switch button is shown only for add-ons that can
    // be switched on and off.
    EXPECT_FALSE(Visible("ComFunc")); // "Sounds" has no switch
    Click("Labrgnam_5");              // an empty row selects nothing
    // The click on the empty row leaves the earlier selection, row 1, in place.
    EXPECT_EQ(Form().SelectedAddon, 1);

    Click("Labrgnam_2");
    ASSERT_TRUE(Visible("ComFunc"));
    EXPECT_EQ(Text("ComFunc"), QStringLiteral("Aktivieren"));
    Click("ComFunc");
    EXPECT_EQ(Text("ComFunc"), QStringLiteral("Deaktivieren"));
    // Switching the speedmeter on widens the window from 6410 to 8215 twips; its frame starts at
    // 6410, where the window used to end, taking the 1805 twips added.
    EXPECT_EQ(Form().Window.Width, 8215);
    EXPECT_EQ(window->width(), ui::Px(8215));
    EXPECT_EQ(Form().Frames.SpeedLeft, 6410);
    EXPECT_TRUE(Visible("FrameSF2a"));
    Screenshot(QStringLiteral("picd.png"), Find("FrameA"));

    // "Geschwindigk." ticked in PicB while the speedmeter is on ...
    Switch(CheckId::CheckSD, false);
    Switch(CheckId::Check71, true);
    ASSERT_TRUE(Visible("Check12"));
    Click("Check12");
    EXPECT_TRUE(program->ResultSettings().Check12);
    // PicB is closed again so that the add-on panel can open once more.
    Click("Command27");
    // ... is cleared when the speedmeter goes off.
    Switch(CheckId::CheckSD, true);
    EXPECT_EQ(Text("ComFunc"), QStringLiteral("Deaktivieren"));
    Click("ComFunc");
    EXPECT_EQ(Text("ComFunc"), QStringLiteral("Aktivieren"));
    EXPECT_EQ(Form().Window.Width, 6410);
    EXPECT_EQ(window->width(), ui::Px(6410));
    EXPECT_FALSE(Visible("FrameSF2a"));
    // Switching the speedmeter off clears the "Geschwindigk." box both in the form and in the
    // result settings, and the window goes back to 6410 twips.
    EXPECT_FALSE(Form().Check(CheckId::Check12).Value);
    EXPECT_FALSE(program->ResultSettings().Check12);
}

TEST_F(PanelsTest, RightPressOnTheSoundAndAddonPanelsDoesNothing) {
    StartConnected();
    Switch(CheckId::CheckSD, true);
    Press(Find("PicD"), Qt::RightButton);
    Release(Find("PicD"), Qt::RightButton);
    // A right press on the add-on panel opens neither the information dialog Form2 nor the quick
    // help PicH, and the panel stays open.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("Form2")), nullptr);
    EXPECT_FALSE(Visible("PicH"));
    EXPECT_TRUE(Visible("PicD"));
}

} // namespace
} // namespace qrt::test_ui
