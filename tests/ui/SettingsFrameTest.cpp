// FrameB, the settings frame: the barrier roles clicked as labels, the indicators, the run options,
// the time formats and the boxes that Program may refuse, all driven by control names.

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QStyleOptionButton>

#include "ui/Form1Layout.h"
#include "ui/FrameWidgets.h"
#include "ui/FramesFixture.h"

namespace qrt::test_ui {
namespace {

// The window as the program's view, with the beeps counted: a beep leaves no other trace.
struct BeepCountingView final : ProgramView {
    // Null until the fixture sets it. Every override dereferences it, so it must point at a live
    // window before the program makes any call through this view.
    ui::Form1* window = nullptr;
    // Raised only by Beep below. The tests read it to see beeps, which the window itself leaves no
    // record of.
    int beeps = 0;

    // Every override forwards unchanged to the window. Only Beep adds anything, so the program
    // behaves as it would with the bare window as its view.
    bool Minimised() const override { return window->Minimised(); }
    void ShowRefresh(const RefreshOutput& out) override { window->ShowRefresh(out); }
    void ShowIndicators(const IndicatorOutput& out) override { window->ShowIndicators(out); }
    void ShowForm(const FormState& form) override { window->ShowForm(form); }
    void MoveWindow(const WindowGeometry& g) override { window->MoveWindow(g); }
    ScreenArea Screen() const override { return window->Screen(); }
    void ShowWindow() override { window->ShowWindow(); }
    void Minimise() override { window->Minimise(); }
    void HideDigitPosition(int position) override { window->HideDigitPosition(position); }
    void DemoBarrierHighlight(int barrier, bool on) override { window->DemoBarrierHighlight(barrier, on); }
    // The beep is counted before it is forwarded, so the count holds even if the window's own beep
    // has no visible effect.
    void Beep() override {
        ++beeps;
        window->Beep();
    }
    void Focus(FocusTarget target) override { window->Focus(target); }
    void OpenDeviceManager(const PortTable& table) override { window->OpenDeviceManager(table); }
    void ShowMissingPort(const PortTable& table, int com) override { window->ShowMissingPort(table, com); }
    ExitAnswer AskSaveConfiguration() override { return window->AskSaveConfiguration(); }
    std::optional<std::string> ChooseExportFile(const std::string& folder, const std::string& name) override {
        return window->ChooseExportFile(folder, name);
    }
    void ShowProgramInfo(const ProgramInfo& info) override { window->ShowProgramInfo(info); }
    bool ShowSplash() override { return window->ShowSplash(); }
    void SplashProgress(int value) override { window->SplashProgress(value); }
    void CloseSplash() override { window->CloseSplash(); }
};

struct SettingsFrameFixture : FramesFixture {
    BeepCountingView counting;

    SettingsFrameFixture() {
        // The same window and program as the base fixture's, with the counting view between them.
        window.reset();
        // The base fixture's pair is discarded before the replacements are built, so only the new
        // program, wired through the counter, drives the new window.
        program.reset();
        window = std::make_unique<ui::Form1>();
        // Set before the Program below is constructed, because that program receives the counting
        // view and may call it straight away.
        counting.window = window.get();
        // Only the name "QRT701_COM5" resolves to a real device path. Any other name, such as
        // "QRT701_COM3", becomes "/dev/missing-QRT701_COM3", a path that leads nowhere.
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            if (name == "QRT701_COM5")
                return "/dev/com5";
            return std::string("/dev/missing-") + name;
        });
        // The counting view fills the first port and the window fills the other three. Only calls
        // on the view pass through the counter; the other ports reach the window directly.
        program = std::make_unique<Program>(Ports(counting, *window, *window, *window), std::move(table));
        // Attaching comes last: the window's controls can only be bound to the program once the
        // program exists.
        window->Attach(*program);
    }
    // The window goes before the program, the reverse of construction. A window attached to the
    // program therefore never outlives it, and both are gone before the base fixture's destructor
    // runs.
    ~SettingsFrameFixture() override {
        window.reset();
        program.reset();
    }
};

// The role labels swap these two colours: a role that is on is filled yellow with grey ink, and a
// role that is off is filled grey with yellow ink.
const QColor kYellow{255, 255, 0};
const QColor kGrey{64, 64, 64};

// The box (or the circle) of a check box or option button as it is drawn.
QImage Indicator(QAbstractButton* button) {
    // Initialising from the button gives the style the button's own state, font and size, so the
    // returned rectangle is where the indicator is actually drawn.
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect r = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    // Only the indicator rectangle is grabbed, so the caption never affects a comparison between
    // two buttons.
    return button->grab(r).toImage();
}

// The darkest lightness inside the indicator, away from its border: the tick or the dot.
int DarkestMark(const QImage& indicator) {
    // Starts at the brightest lightness. If the image is six pixels or fewer in either direction,
    // the loops never run and 255 comes back, which fails every "< 64" check below.
    int darkest = 255;
    // A three-pixel margin on each side skips the indicator's frame, so only the tick or dot
    // inside can supply the darkest value.
    for (int y = 3; y < indicator.height() - 3; ++y)
        for (int x = 3; x < indicator.width() - 3; ++x)
            darkest = std::min(darkest, QColor(indicator.pixel(x, y)).lightness());
    return darkest;
}

TEST_F(SettingsFrameFixture, EveryOptionWithItsTextAboveTheReservedGroups) {
    StartConnected();
    // Each text is compared exactly, spaces included, so "Sound  cfg." must keep its two spaces.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"Label1_14", "LS-A:"},         {"Label1_15", "LS-B:"},       {"Label1_16", "LS-C:"},
        {"LabLS_A_1", "Start"},         {"LabLS_A_2", "Stopp"},       {"LabLS_A_3", "Zw-Zeit"},
        {"LabLS_B_1", "Start"},         {"LabLS_C_3", "Zw-Zeit"},     {"Command20_0", "A+"},
        {"Command20_1", "A-"},          {"Label1_0", "CD-Zeit:"},     {"Label1_2", "StSpVerzg.:"},
        {"Label1_1", "Auto-Zeit:"},     {"Check02", "Auto Reset"},    {"Check03", "Auto Freig."},
        {"Check07", "RE-Start"},        {"Check04", "Anz: 99:59.99"}, {"Check05", "Anz: 9999.99"},
        {"Check01", "Vordergrund"},     {"Check06", "Auto Save"},     {"CheckSP", "DEMO"},
        {"CheckSD", "Software Module"}, {"Check71", "Erweitert"},     {"Check70", "Sound  cfg."}};
    for (const auto& [name, text] : texts)
        EXPECT_EQ(Text(name), QString::fromUtf8(text)) << name;

    auto* frame = Find("FrameB");
    ASSERT_NE(frame, nullptr);
    // In twips the frame starts at the left edge and is 6410 wide. Its top and height come from
    // the layout constants, and TwipsRect converts them to pixels.
    EXPECT_EQ(frame->geometry(), ui::TwipsRect(0, ui::kFrameBTop, 6410, ui::kFrameBHeight));
    // Tidy: the options stay above the reserved groups, where nothing overlaps and no caption is cut
    // off; what stands below belongs to the remote links' and the second monitor's groups.
    const QList<QWidget*> children = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QWidget*> options;
    for (QWidget* w : children) {
        const QRect r = w->geometry();
        // True when the widget lies wholly inside either reserved group. A widget that is only
        // partly inside counts as outside.
        const bool inGroup = ui::TwipsRect(ui::kRemoteGroup.Left, ui::kRemoteGroup.Top,
                                           ui::kRemoteGroup.Width, ui::kRemoteGroup.Height)
                                 .contains(r) ||
                             ui::TwipsRect(ui::kMonitorGroup.Left, ui::kMonitorGroup.Top,
                                           ui::kMonitorGroup.Width, ui::kMonitorGroup.Height)
                                 .contains(r);
        // A widget whose bottom edge is above the reserved top is an option and is checked for
        // tidiness. Anything reaching lower must sit wholly inside one of the two groups.
        if (r.bottom() < ui::Px(ui::kFrameBReservedTop))
            options.push_back(w);
        else
            EXPECT_TRUE(inGroup) << w->objectName().toStdString();
    }
    EXPECT_GE(options.size(), 34); // headings, indicators, roles, light, lists and boxes
    for (QWidget* w : options) {
        const QRect r = w->geometry();
        EXPECT_LE(r.right(), frame->width()) << w->objectName().toStdString();
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // A box narrower than its size hint would clip its caption, so the hint's width must
            // fit within the geometry.
            EXPECT_LE(box->sizeHint().width(), r.width()) << w->objectName().toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // The label's text, measured in its own font, must fit in the label's width, or its
            // end would be cut off.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), r.width())
                << w->objectName().toStdString();
        }
        for (QWidget* other : options) {
            // CheckSP and CheckSD are exempt from the overlap check because they occupy the same
            // rectangle; the demo test below asserts that equality.
            const bool sharedPlace = (w->objectName() == "CheckSP" && other->objectName() == "CheckSD") ||
                                     (w->objectName() == "CheckSD" && other->objectName() == "CheckSP");
            // Every other pair is checked twice, once in each order, so an overlap is reported
            // under both names.
            if (other != w && !sharedPlace) {
                EXPECT_FALSE(r.intersects(other->geometry()))
                    << w->objectName().toStdString() << " overlaps " << other->objectName().toStdString();
            }
        }
    }
    auto* combo1 = Find<QComboBox>("Combo1");
    // The first entry is the "off" choice and the last is "95 sec". The count is asserted first so
    // that itemText(19) is a valid index.
    ASSERT_EQ(combo1->count(), 20);
    EXPECT_EQ(combo1->itemText(0), QStringLiteral(" - aus -"));
    EXPECT_EQ(combo1->itemText(19), QStringLiteral("95 sec"));
    EXPECT_EQ(Find<QComboBox>("Combo3")->itemText(8), QStringLiteral("9 sec"));
    EXPECT_EQ(Find<QComboBox>("Combo4")->count(), 14);
    // The combo's selection must equal the row the program's form holds, which shows the list is
    // filled from the form.
    EXPECT_EQ(Find<QComboBox>("Combo4")->currentIndex(), program->Form().Row(ListId::Combo4));
    Screenshot(QStringLiteral("frameb.png"), frame);
}

// Ticked, every box and option button of the frame, those of the remote links' and the second
// monitor's groups included, shows the same dark tick on the white box.
TEST_F(SettingsFrameFixture, EveryTickedBoxShowsTheFramesDarkIndicator) {
    StartConnected();
    // Ticks a button and returns it. Because signals are blocked, the program never hears of these
    // changes and the frame's state stays as started.
    const auto tick = [&](const char* name) {
        auto* button = Find<QAbstractButton>(name);
        const QSignalBlocker quiet(button); // only the drawing is looked at
        button->setChecked(true);
        return button;
    };
    const QImage reference = Indicator(tick("Check02")); // "Auto Reset"
    // The reference must itself show a dark mark. Otherwise blank indicators would all match one
    // another and pass.
    ASSERT_LT(DarkestMark(reference), 64);
    for (const char* name : {"Check78", "Check79", "Check73", "Check75", "Check06", "Check71"}) {
        const QImage indicator = Indicator(tick(name));
        // The comparison is pixel for pixel, so the same size, colours and tick shape are all
        // required.
        EXPECT_TRUE(indicator == reference) << name << ": not the indicator of \"Auto Reset\"";
        EXPECT_LT(DarkestMark(indicator), 64) << name;
    }
    // Round buttons cannot match the square reference. Instead each must have a dark dot and,
    // three pixels in from the left at mid-height, a light (above 192) circle face.
    for (const char* name : {"Option1_0", "Option1_1"}) {
        const QImage dot = Indicator(tick(name));
        EXPECT_LT(DarkestMark(dot), 64) << name;
        EXPECT_GT(QColor(dot.pixel(3, dot.height() / 2)).lightness(), 192) << name << ": a white circle";
    }
    Screenshot(QStringLiteral("frameb-ticked.png"), Find("FrameB"));
}

TEST_F(SettingsFrameFixture, RoleLabelsInvertedWhileOnAndToggledByClicks) {
    StartConnected();
    // Stored defaults: LS-A start, LS-B stop, LS-C split.
    EXPECT_EQ(Fill("LabLS_A_1"), kYellow);
    EXPECT_EQ(Ink("LabLS_A_1"), kGrey);
    EXPECT_EQ(Fill("LabLS_A_2"), kGrey);
    EXPECT_EQ(Ink("LabLS_A_2"), kYellow);
    EXPECT_EQ(Fill("LabLS_B_2"), kYellow);
    EXPECT_EQ(Fill("LabLS_C_3"), kYellow);

    Click("LabLS_A_3"); // split on LS-A, next to its start
    EXPECT_TRUE(program->Context().BarrierRoles[0].Split);
    EXPECT_EQ(Fill("LabLS_A_3"), kYellow);
    Click("LabLS_B_3"); // split on LS-B switches its stop off
    EXPECT_EQ(Fill("LabLS_B_3"), kYellow);
    EXPECT_EQ(Fill("LabLS_B_2"), kGrey);
    // Clicking a role that is on turns it off. Both the context and the label's colours follow.
    Click("LabLS_A_1");
    EXPECT_FALSE(program->Context().BarrierRoles[0].Start);
    EXPECT_EQ(Fill("LabLS_A_1"), kGrey);
    EXPECT_EQ(Ink("LabLS_A_1"), kYellow);
}

TEST_F(SettingsFrameFixture, ReStartCaptionsFollowTheBoxWhichStaysOffForAStartStopBarrier) {
    StartConnected();
    // Clicking Check07 switches the start captions of all three barriers to "Re-Start", and
    // clicking it again switches them back.
    Click("Check07");
    EXPECT_TRUE(Checked("Check07"));
    for (const char* name : {"LabLS_A_1", "LabLS_B_1", "LabLS_C_1"})
        EXPECT_EQ(Text(name), QStringLiteral("Re-Start")) << name;
    Click("Check07");
    for (const char* name : {"LabLS_A_1", "LabLS_B_1", "LabLS_C_1"})
        EXPECT_EQ(Text(name), QStringLiteral("Start")) << name;

    // LS-B already stops by default, so giving it the start role too makes it a start-stop
    // barrier. With such a barrier, the following click on Check07 is refused: the box stays
    // unchecked and the caption stays "Start".
    Click("LabLS_B_1"); // LS-B starts and stops
    ASSERT_TRUE(program->Context().StartStopBarrier);
    Click("Check07");
    EXPECT_FALSE(Checked("Check07"));
    EXPECT_EQ(Text("LabLS_A_1"), QStringLiteral("Start"));
}

TEST_F(SettingsFrameFixture, RightPressOnAnLsCLabelBeepsAndTogglesNothing) {
    StartConnected();
    // The roles are copied before the presses so the comparisons below can prove that none
    // changed.
    const auto roles = program->Context().BarrierRoles;
    for (const char* name : {"LabLS_C_1", "LabLS_C_2", "LabLS_C_3"}) {
        QTest::mousePress(Find(name), Qt::RightButton);
        QTest::mouseRelease(Find(name), Qt::RightButton);
    }
    // Each of the three LS-C labels beeps exactly once, for its press and release together. The
    // count is visible only through the counting view.
    EXPECT_EQ(counting.beeps, 3);
    EXPECT_EQ(program->Context().BarrierRoles, roles);
    QTest::mousePress(Find("LabLS_A_2"), Qt::RightButton); // the other barriers stay silent
    QTest::mouseRelease(Find("LabLS_A_2"), Qt::RightButton);
    EXPECT_EQ(counting.beeps, 3);
    EXPECT_EQ(program->Context().BarrierRoles, roles);
}

TEST_F(SettingsFrameFixture, IndicatorLightsOnAnInterruptionAndGoesOutOnTicks) {
    StoreDefaults();
    // This overrides a single stored value after the defaults are written, so only the roles
    // differ from the other tests.
    store.Set("data02", "000000000"); // no roles: the barrier only lights its indicator
    Start("+c05 -w");
    auto* led = Find<ui::BarrierLed>("ledB");
    ASSERT_NE(led, nullptr);
    Feed({248, 0, 251, 3});
    // After the first feed only ledB is lit, and ledA stays dark. After the later feed ledB goes
    // out again.
    EXPECT_TRUE(led->Lit());
    EXPECT_FALSE(Find<ui::BarrierLed>("ledA")->Lit());
    Feed({248, 10, 248, 20, 248, 30});
    EXPECT_FALSE(led->Lit());
}

TEST_F(SettingsFrameFixture, SecondsFormatUncheckedChecksItselfAgain) {
    StartConnected();
    // Check04 and Check05 behave as a pair: checking one clears the other. The context's
    // TimeFormat is 1 for Check05 and 0 for Check04.
    Click("Check05");
    EXPECT_TRUE(Checked("Check05"));
    EXPECT_FALSE(Checked("Check04"));
    EXPECT_EQ(program->Context().TimeFormat, 1);
    Click("Check05"); // the last checked format cannot be removed
    EXPECT_TRUE(Checked("Check05"));
    EXPECT_FALSE(Checked("Check04"));
    EXPECT_EQ(program->Context().TimeFormat, 1);
    Click("Check04");
    EXPECT_TRUE(Checked("Check04"));
    EXPECT_FALSE(Checked("Check05"));
    EXPECT_EQ(program->Context().TimeFormat, 0);
}

// The rule itself is the engine's (RunCommands.MinutesFormatDisabledNearItsOverflowUntilTheReset):
// here the box follows what the program's indicators say, and a click on the disabled box does
// nothing.
TEST_F(SettingsFrameFixture, MinutesFormatBoxFollowsTheIndicatorsNearTheOverflow) {
    StartConnected();
    Click("Check05");
    ASSERT_EQ(program->Context().TimeFormat, kTimeFormatSeconds);
    // A copy of the program's indicators with only Check04 disabled is pushed straight to the
    // window, bypassing the program's own rule.
    Indicators near = program->Context().Ui;
    near.Check04Enabled = false;
    window->ShowIndicators(IndicatorOutput{near, program->Context().BarrierRoles, false});
    EXPECT_FALSE(Find("Check04")->isEnabled());
    EXPECT_TRUE(Find("Check05")->isEnabled());
    // A click on a disabled box is swallowed, so the format stays at seconds.
    QTest::mouseClick(Find("Check04"), Qt::LeftButton);
    EXPECT_EQ(program->Context().TimeFormat, kTimeFormatSeconds);
    program->ClickCheck(CheckId::Check06, true); // a later form keeps the box disabled
    EXPECT_FALSE(Find("Check04")->isEnabled());
    Screenshot(QStringLiteral("frameb-check04-disabled.png"), Find("FrameB"));

    // The same path re-enables the box: its state follows whatever the indicators say.
    near.Check04Enabled = true;
    window->ShowIndicators(IndicatorOutput{near, program->Context().BarrierRoles, false});
    EXPECT_TRUE(Find("Check04")->isEnabled());
}

TEST_F(SettingsFrameFixture, DemoAndSoftwareModulesShareOnePlace) {
    StoreDefaults();
    Start("-w"); // no port chosen: demo mode is offered
    EXPECT_TRUE(Visible("CheckSP"));
    EXPECT_FALSE(Visible("CheckSD"));
    // Both boxes share one rectangle; which one is shown depends on the device state.
    EXPECT_EQ(Find("CheckSP")->geometry(), Find("CheckSD")->geometry());
    EXPECT_EQ(Ink("CheckSP"), QColor(0, 255, 0));
    Click("CheckSP"); // demo mode shows everything: neither box any more
    EXPECT_TRUE(program->Context().DemoMode);
    EXPECT_FALSE(Visible("CheckSP"));
    EXPECT_FALSE(Visible("CheckSD"));
}

// Once the device has answered, the software-module box takes the shared place. Each click on it
// toggles the form's PicD.
TEST_F(SettingsFrameFixture, SoftwareModulesOnceTheDeviceAnswered) {
    StartConnected();
    EXPECT_FALSE(Visible("CheckSP"));
    EXPECT_TRUE(Visible("CheckSD"));
    Click("CheckSD");
    EXPECT_TRUE(program->Form().PicD);
    Click("CheckSD");
    EXPECT_FALSE(program->Form().PicD);
}

TEST_F(SettingsFrameFixture, ExtendedOptionsRefusedOutsideNulAndOverAnotherPanel) {
    StartConnected("+c05 cd00 -w");
    Press(ButtonId::Command2);
    // Command2 moves the run out of Nul into Fre, where the extended options are refused.
    ASSERT_EQ(program->Context().RunState, RunState::Fre);
    Click("Check71");
    EXPECT_FALSE(Checked("Check71")); // the box clears itself
    EXPECT_FALSE(program->Form().PicB);

    // Command1 returns the run to Nul, so the only remaining obstacle is the open sound panel.
    Press(ButtonId::Command1);
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    Click("Check70");
    EXPECT_TRUE(Checked("Check70"));
    Click("Check71"); // the sound panel is open
    EXPECT_FALSE(Checked("Check71"));
    // Closing the sound panel first lets Check71 through, and the form opens PicB.
    Click("Check70");
    Click("Check71");
    EXPECT_TRUE(Checked("Check71"));
    EXPECT_TRUE(program->Form().PicB);
}

TEST_F(SettingsFrameFixture, OptionsReachTheProgram) {
    StartConnected();
    Click("Check02");
    EXPECT_TRUE(program->Context().AutoResetEnabled);
    Click("Check03");
    EXPECT_TRUE(program->Context().AutoReleaseEnabled);
    Click("Check06");
    EXPECT_EQ(Checked("Check06"), program->Form().Check(CheckId::Check06).Value);
    Click("Check01");
    // Check01 sets and clears the window's stay-on-top flag on each click.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Click("Check01");
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    Choose("Combo4", 1); // 6 sec
    // The test expects Combo4's "6 sec" as 600, which matches hundredths of a second. Combo3's row
    // 2 gives 300 in the same way, which fits its item 8 reading "9 sec".
    EXPECT_EQ(program->Context().AutoResetTime, 600);
    Choose("Combo3", 2);
    EXPECT_EQ(program->Context().StartStopLockTime, 300);
    Choose("Combo1", 2);
    EXPECT_EQ(program->Form().Row(ListId::Combo1), 2);

    // Taking once discards whatever the port has already received, so only the bytes from the
    // three clicks below are compared.
    devicePort.Take("/dev/com5");
    Click("Command20_1"); // darker
    Click("Command20_1");
    Click("Command20_0"); // brighter
    // Each click writes one two-byte message, in click order: two darker, then one brighter. The
    // first and third messages are equal.
    EXPECT_EQ(devicePort.Take("/dev/com5"), (std::vector<std::uint8_t>{238, 5, 238, 9, 238, 5}));
}

} // namespace
} // namespace qrt::test_ui
