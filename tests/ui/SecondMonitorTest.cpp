// The audience window Form4 and its controls in FrameB, driven as the operator and the device drive
// them: what its labels show during a run, which layout is up, where it stands, that a refresh
// paints each changed label once and an unchanged one not at all, and the display-settings button.

#include "ui/SecondMonitor.h"

#include <map>
#include <set>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "ui/Form4.h"
#include "ui/MonitorLabel.h"
#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

// Drives the audience window through a WindowFixture. StartUp stores defaults and launches the
// program. Monitor, Part and Label find Form4 and its named controls, and Shows, Up and Colour
// read them back. Runs are built by feeding device messages in the order StartRun, Ticks, StopRun,
// and the tick field carries the last tick so each feed continues from the one before.
// PaintCounter and Settle count repaints once the window is quiet, and PathWithPrograms replaces
// PATH for the fixtures it is mixed into. Every test calls StartUp first, and the other helpers
// assume the program and its window exist.
struct MonitorWindow : WindowFixture {
    // Last tick value fed to the device, from 0 to 90 in steps of ten. StartRun sets it to 10, and
    // Ticks and StopRun build on it.
    int tick = 0;

    // Searches the main window for the SecondMonitor part on every call and returns the Form4 that
    // part holds.
    ui::Form4& Monitor() {
        auto* part = window->findChild<ui::SecondMonitor*>();
        EXPECT_NE(part, nullptr);
        return part->Window();
    }
    // Searches only inside Form4, so the FrameB controls are looked up with Find instead. A
    // missing control is recorded as a failure with its name.
    QWidget* Part(const char* name) {
        auto* w = Monitor().findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << "no Form4 control " << name;
        return w;
    }
    ui::MonitorLabel* Label(const char* name) {
        // qobject_cast yields null for a control of another type, such as a picture box, and that
        // is reported rather than passed on.
        auto* label = qobject_cast<ui::MonitorLabel*>(Part(name));
        EXPECT_NE(label, nullptr) << name << " is no label";
        return label;
    }
    QString Shows(const char* name) {
        auto* label = Label(name);
        return label != nullptr ? label->Text() : QStringLiteral("<none>");
    }
    // Shown as part of the window, whether the window itself is up or not.
    bool Up(const char* name) { return Part(name)->isVisibleTo(&Monitor()); }
    // Shown within its picture box, whether that is up or not.
    bool UpInItsBox(const char* name) { return Part(name)->isVisibleTo(Part(name)->parentWidget()); }
    QColor Colour(const char* name) {
        auto* label = Label(name);
        // A missing label yields an invalid QColor, which differs from every colour expected
        // below.
        return label != nullptr ? label->Colour() : QColor();
    }

    void StartUp() {
        // Defaults are stored before Start, so each test begins from the same settings.
        StoreDefaults();
        Start("+c05 cd00");
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
        // Requiring the Nul state means the first fed message meets an idle run.
        ASSERT_EQ(program->Context().RunState, RunState::Nul);
    }
    // Freigabe on the device, then LS-A starts the run `hundredths` after a tick.
    void StartRun(int hundredths) {
        // The last value is 10 + hundredths; for example, StartRun(5) sends 15. tick is then set
        // to 10, so the following Ticks continue from the tick before the start.
        Feed({248, 0, 232, 4, 248, 10, 250, 10 + hundredths});
        tick = 10;
        // An ASSERT inside a void helper only returns from the helper, and the test goes on after
        // a recorded failure.
        ASSERT_EQ(program->Context().RunState, RunState::Run);
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            // Wraps modulo 100, so after 90 the next tick is 0. Each call stands for one tenth of
            // a second, as the refresh test relies on.
            tick = (tick + 10) % 100;
            Feed({248, tick});
        }
    }
    void StopRun(int hundredths) {
        // The stop stamp is tick + hundredths, so StopRun(0) stops exactly on the current tick.
        Feed({251, tick + hundredths});
        ASSERT_EQ(program->Context().RunState, RunState::Fin);
    }
    void ShowPointsFrames() {
        // Only addon slot 3 is switched on. The panel layout must be applied again before the
        // points frames, and Label1 with them, appear.
        std::array<bool, kAddonSlots> on{};
        on[3] = true;
        program->Assign(assign::Addons{on});
        program->ApplyPanelLayout();
    }
};

TEST_F(MonitorWindow, LoadsHiddenBorderlessBlackAndOffTheMainScreenToTheLeft) {
    StartUp();
    ui::Form4& form4 = Monitor();
    EXPECT_FALSE(form4.isVisible());
    EXPECT_TRUE(form4.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form4.windowFlags() & Qt::WindowType_Mask, Qt::Tool); // not in the task bar
    EXPECT_EQ(form4.palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_FALSE(Find<QAbstractButton>("Check78")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("Check79")->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>("Option1_0")->isChecked());
    EXPECT_EQ(Text("Check78"), "5 Dig.");
    EXPECT_EQ(Text("Check79"), "6 Dig.");
    EXPECT_EQ(Text("Option1_0"), "links");
    EXPECT_EQ(Text("Option1_1"), "rechts");
    EXPECT_EQ(Text("Command30"), "...");
    EXPECT_EQ(Text("MonitorCaption"), "2.Monitor");
    // The test's desktop has one screen: nothing lies left of it, so the window waits just outside.
    const QRect screen = window->screen()->geometry();
    // Form4 keeps its design size of 1440 by 900. With Option1 at 0 its right edge meets the
    // screen's left edge. At 1 it starts at screen.right() + 1, because QRect::right() is left +
    // width - 1.
    EXPECT_EQ(form4.geometry(), QRect(screen.left() - 1440, screen.top(), 1440, 900));
    Click("Option1_1");
    EXPECT_EQ(program->Form().Option(OptionId::Option1), 1);
    EXPECT_EQ(form4.geometry(), QRect(screen.right() + 1, screen.top(), 1440, 900));
    Click("Option1_0");
    EXPECT_EQ(form4.geometry().left(), screen.left() - 1440);
}

TEST_F(MonitorWindow, ControlsStandInTheirPlaceInFrameB) {
    StartUp();
    QWidget* group = Find("MonitorGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->parentWidget()->objectName(), "FrameB");
    const QRect box = group->rect();
    for (const char* name : {"MonitorCaption", "Check78", "Check79", "Option1_0", "Option1_1", "Command30"}) {
        QWidget* w = Find(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), group) << name;
        // The controls are direct children of the group, so their geometry uses the same
        // coordinates as group->rect().
        EXPECT_TRUE(box.contains(w->geometry())) << name << " is cut off";
        // Captions fit their boxes at the window's font.
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            // Push buttons compare the text advance with the width strictly. Check and option
            // buttons compare sizeHint, which includes their indicator.
            EXPECT_LT(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << name;
        } else if (auto* c = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_LE(c->sizeHint().width(), c->width()) << name;
        }
    }
    Screenshot(QStringLiteral("form1-monitor-controls.png"), group);
}

TEST_F(MonitorWindow, SixDigitsWhileRunningAt8345) {
    StartUp();
    Click("Check79");
    ui::Form4& form4 = Monitor();
    ASSERT_TRUE(WaitFor([&] { return form4.isVisible(); }));
    EXPECT_TRUE(Up("Picture1"));
    EXPECT_FALSE(Up("Picture2"));
    StartRun(5);
    // 835 ticks of a tenth make 8350 hundredths, and starting 5 after the tick leaves 8345. That
    // is 1:23.45, spread over dig1 to dig6.
    Ticks(835);
    ASSERT_EQ(program->Context().RunTime, 8345);
    EXPECT_EQ(Shows("dig1"), " ");
    EXPECT_EQ(Shows("dig2"), "1");
    EXPECT_EQ(Shows("dez2"), ":");
    EXPECT_EQ(Shows("dig3"), "2");
    EXPECT_EQ(Shows("dig4"), "3");
    EXPECT_EQ(Shows("dez1"), ".");
    EXPECT_EQ(Shows("dig5"), "4");
    EXPECT_EQ(Shows("dig6"), " "); // hundredths dark while running
    EXPECT_EQ(Shows("Label4"), "min:sec");
    EXPECT_EQ(Colour("dig2"), QColor(255, 255, 0));
    EXPECT_EQ(Colour("dez1"), QColor(255, 255, 0));
    EXPECT_EQ(Shows("Label99"), "Arvex Zeitmessung");
    Screenshot(QStringLiteral("form4-offscreen-6dig.png"), &form4);
}

TEST_F(MonitorWindow, FiveDigitsAtTheFinishOf4567) {
    StartUp();
    Click("Check78");
    ASSERT_TRUE(WaitFor([&] { return Monitor().isVisible(); }));
    EXPECT_FALSE(Up("Picture1"));
    EXPECT_TRUE(Up("Picture2"));
    TypeText("ANNA");
    StartRun(3);
    // 457 ticks make 4570 hundredths, less the 3 of the start, giving 4567. That is 45.67 seconds,
    // so Label4 reads "sec" and the leading dig10 stays blank.
    Ticks(457);
    StopRun(0);
    ASSERT_EQ(program->Context().RunTime, 4567);
    EXPECT_EQ(Shows("dig10"), " ");
    EXPECT_EQ(Shows("dez4"), "");
    EXPECT_EQ(Shows("Label4"), "sec");
    EXPECT_EQ(Shows("dig11"), "4");
    EXPECT_EQ(Shows("dig12"), "5");
    EXPECT_EQ(Shows("dez3"), ".");
    EXPECT_EQ(Shows("dig13"), "6");
    EXPECT_EQ(Shows("dig14"), "7");
    EXPECT_EQ(Shows("Label2"), "ANNA  ");
    EXPECT_EQ(Colour("Label2"), QColor(255, 128, 0));
    Screenshot(QStringLiteral("form4-offscreen-5dig.png"), &Monitor());
}

TEST_F(MonitorWindow, SecondsFormatMovesTheFirstDigitsRightAndHidesTheColons) {
    StartUp();
    Click("Check79");
    ui::Form4& form4 = Monitor();
    ASSERT_TRUE(WaitFor([&] { return form4.isVisible(); }));
    // At design size one pixel is 15 twips.
    EXPECT_EQ(Part("dig1")->x(), ui::Px(-60));
    EXPECT_EQ(Part("dig2")->x(), ui::Px(3540));
    EXPECT_EQ(Part("dig10")->x(), 0);
    EXPECT_TRUE(Up("dez2"));
    program->ClickCheck(CheckId::Check05, true);
    EXPECT_EQ(Part("dig1")->x(), ui::Px(840));
    EXPECT_EQ(Part("dig2")->x(), ui::Px(4440));
    EXPECT_EQ(Part("dig10")->x(), ui::Px(900));
    // Checked within the picture box, because Form4 itself stays up.
    EXPECT_FALSE(UpInItsBox("dez2"));
    EXPECT_FALSE(UpInItsBox("dez4"));
    EXPECT_TRUE(form4.isVisible()); // shown again, still up
    program->ClickCheck(CheckId::Check04, true);
    // Checking Check04 puts dig1 back at -60 twips and brings both separators back.
    EXPECT_EQ(Part("dig1")->x(), ui::Px(-60));
    EXPECT_TRUE(UpInItsBox("dez2"));
    EXPECT_TRUE(UpInItsBox("dez4"));
}

TEST_F(MonitorWindow, PointsMinusThreeOnTheSecondMonitor) {
    StartUp();
    EXPECT_FALSE(Up("Label1")); // only with the points frames
    ShowPointsFrames();
    EXPECT_TRUE(Up("Label1"));
    program->ClickCheck(CheckId::Chksf301, true);
    StartRun(3);
    Ticks(20);
    StopRun(0);
    EXPECT_EQ(Shows("Label1"), "0  Pkt.");
    program->SelectRow(ListId::Cmbsf31, 2); // "3 sec": three points a press
    program->ClickButton(ButtonId::Command6_1);
    // One press at three points takes the count from 0 to -3.
    ASSERT_EQ(program->Context().Points, -3);
    EXPECT_EQ(Shows("Label1"), "-3  Pkt.");
    EXPECT_EQ(Colour("Label1"), QColor(0, 255, 255));
    program->ClickCheck(CheckId::Chksf301, false);
    EXPECT_EQ(Shows("Label1"), "");
}

TEST_F(MonitorWindow, SpeedBeforeAndAfterTheFinish) {
    StartUp();
    program->ClickCheck(CheckId::Chksf204, true);
    EXPECT_EQ(Shows("Label3"), "0.00 km/h");
    EXPECT_TRUE(Up("Shape1"));
    program->ClickCheck(CheckId::Chksf203, true);
    EXPECT_EQ(Shows("Label3"), "0.00 m/s");
    program->ClickCheck(CheckId::Chksf203, false);

    // No distance: no speed after the finish, and nothing shown.
    StartRun(3);
    Ticks(457);
    StopRun(0);
    EXPECT_EQ(Shows("Label3"), "");
    EXPECT_TRUE(Up("Shape1"));

    // 100 m from start to stop: the computed speed.
    program->SelectRow(ListId::Cmbsf22, 100);
    program->ClickCheck(CheckId::Chksf201, true);
    ASSERT_FALSE(program->Speed().LabSF22.empty());
    // The label is compared with whatever the speed module computed, not with a fixed figure.
    EXPECT_EQ(Shows("Label3"), QString::fromStdString(program->Speed().LabSF22));
    EXPECT_EQ(Colour("Label3"), QColor(0, 255, 0));

    program->ClickCheck(CheckId::Chksf204, false);
    EXPECT_EQ(Shows("Label3"), "");
    EXPECT_FALSE(Up("Shape1"));
}

TEST_F(MonitorWindow, SixDigitsWhileFiveDigitsAreChecked) {
    StartUp();
    Click("Check78");
    ui::Form4& form4 = Monitor();
    ASSERT_TRUE(WaitFor([&] { return form4.isVisible(); }));
    Click("Check79");
    EXPECT_FALSE(Find<QAbstractButton>("Check78")->isChecked());
    EXPECT_TRUE(Find<QAbstractButton>("Check79")->isChecked());
    EXPECT_TRUE(Up("Picture1"));
    EXPECT_FALSE(Up("Picture2"));
    EXPECT_TRUE(form4.isVisible());
    Click("Check79"); // neither: the window goes
    EXPECT_FALSE(form4.isVisible());
}

TEST_F(MonitorWindow, LaysOutTheDesignAtItsSizeInBoldArial) {
    StartUp();
    ui::Form4& form4 = Monitor();
    ASSERT_EQ(form4.size(), QSize(1440, 900));
    // At 15 twips per pixel, the 21615-twip width of the picture boxes is 1441 px.
    EXPECT_EQ(Part("Picture1")->geometry(), ui::TwipsRect(0, 600, 21615, 5175));
    EXPECT_EQ(Part("Picture2")->geometry(), ui::TwipsRect(0, 0, 21615, 6375));
    EXPECT_EQ(Part("dig5")->geometry(), ui::TwipsRect(16140, 360, 2715, 8655));
    EXPECT_EQ(Part("dig13")->geometry(), ui::TwipsRect(15000, 600, 3315, 8655));
    EXPECT_EQ(Part("Label2")->geometry(), ui::TwipsRect(0, -480, 13260, 3315));
    EXPECT_EQ(Part("Shape1")->geometry(), ui::TwipsRect(3420, 9540, 15735, 2475));
    const QFont digit = Part("dig1")->font();
    EXPECT_TRUE(digit.bold());
    // The pixel sizes follow the point sizes at 4/3 px per pt: 320.25 gives 427, 410.25 gives 547,
    // and 60 gives 80.
    EXPECT_EQ(digit.pixelSize(), 427);                 // 320.25 pt
    EXPECT_EQ(Part("dig10")->font().pixelSize(), 547); // 410.25 pt
    EXPECT_EQ(Part("Label4")->font().pixelSize(), 80); // 60 pt
    EXPECT_EQ(Label("Label1")->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(Label("dig1")->Alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Label99 takes its text's width.
    EXPECT_GT(Label("Label99")->width(), Label("Label99")->TextWidth());
}

TEST_F(MonitorWindow, ConfirmedTextIsShownAsTyped) {
    StartUp();
    TypeText("<b>x&");
    // The markup characters come back unchanged, so the label does not treat its text as rich
    // text.
    EXPECT_EQ(Shows("Label2"), "<b>x& ");
}

// Counts the paint events of every widget of the audience window.
struct PaintCounter : QObject {
    // Keyed by widget pointer. Only the widgets present at construction carry the filter, so
    // children added later are never counted.
    std::map<QObject*, int> paints;
    explicit PaintCounter(QWidget* top) {
        top->installEventFilter(this);
        for (QWidget* w : top->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        // Returning false lets every event, paints included, reach its widget as usual.
        return false;
    }
    // Is 0 when nothing was painted.
    int Most() const {
        int most = 0;
        for (const auto& [w, n] : paints)
            most = std::max(most, n);
        return most;
    }
    int Of(QObject* w) const {
        // Uses find rather than operator[], so reading a count never inserts an entry. A widget
        // that was never painted counts as 0.
        auto it = paints.find(w);
        return it == paints.end() ? 0 : it->second;
    }
};

void Settle() {
    // Several rounds are needed, because handling one round can post further events, such as
    // deferred update() repaints.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST_F(MonitorWindow, ARefreshPaintsEachChangedLabelOnceAndNothingElseTwice) {
    StartUp();
    Click("Check79");
    ui::Form4& form4 = Monitor();
    ASSERT_TRUE(WaitFor([&] { return form4.isVisible(); }));
    StartRun(5);
    Ticks(3);
    Settle();
    // Created only after Settle, so the paints from start-up and from the first three ticks are
    // not counted.
    PaintCounter counter(&form4);
    for (int i = 0; i < 10; ++i) {
        // Cleared each round, so every count covers exactly one tick.
        counter.paints.clear();
        Ticks(1); // one tenth: the tenths digit changes
        // Waits for dig5's paint before settling, so a repaint that is still pending cannot let
        // the round pass with empty counts.
        ASSERT_TRUE(WaitFor([&] { return counter.Of(Part("dig5")) > 0; }));
        Settle();
        // A maximum of 1 means no widget painted twice for the one change.
        EXPECT_EQ(counter.Most(), 1) << "tick " << i;
        EXPECT_EQ(counter.Of(Part("dig5")), 1);
        EXPECT_EQ(counter.Of(Part("dig1")), 0); // unchanged and away from the change
        EXPECT_EQ(counter.Of(Part("Label99")), 0);
    }
}

TEST_F(MonitorWindow, ARefreshThatChangesNothingPaintsNothing) {
    StartUp();
    Click("Check79");
    ui::Form4& form4 = Monitor();
    ASSERT_TRUE(WaitFor([&] { return form4.isVisible(); }));
    program->ClickCheck(CheckId::Chksf204, true);
    StartRun(3);
    Ticks(100);
    StopRun(0);
    Settle();
    PaintCounter counter(&form4);
    // After the finish and Settle nothing is pending, so any paint here would come from
    // RefreshDisplay redrawing values that did not change.
    program->RefreshDisplay();
    Settle();
    EXPECT_TRUE(counter.paints.empty());
}

// Command30 finds its program on the PATH when the window is built.
struct PathWithPrograms {
    // The directory and its scripts are removed when the object is destroyed, after the destructor
    // has restored PATH.
    QTemporaryDir programsDir;
    // The member initialiser captures PATH before the constructor body overwrites it.
    QByteArray oldPath = qgetenv("PATH");
    explicit PathWithPrograms(std::initializer_list<const char*> programs) {
        for (const char* name : programs) {
            QFile f(programsDir.filePath(QString::fromLatin1(name)));
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\n: > \"$0.started\"\n"); // a builtin: PATH holds nothing else
            f.close();
            // The owner execute bit lets the script be started through PATH.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // For the fixture's lifetime, PATH names only the temporary directory.
        qputenv("PATH", programsDir.path().toLocal8Bit());
    }
    ~PathWithPrograms() { qputenv("PATH", oldPath); }
};

// Base classes are constructed in declaration order, so PATH is replaced before any MonitorWindow
// code runs and restored only after the fixture is torn down.
struct WithArandr : PathWithPrograms, MonitorWindow {
    WithArandr() : PathWithPrograms({"arandr"}) {}
};
struct WithoutDisplaySettings : PathWithPrograms, MonitorWindow {
    // With an empty list, PATH names an empty directory, so no settings program can be found.
    WithoutDisplaySettings() : PathWithPrograms({}) {}
};

TEST_F(WithArandr, DisplaySettingsButtonStartsTheProgramFound) {
    StartUp();
    EXPECT_TRUE(Find("Command30")->isEnabled());
    Click("Command30");
    EXPECT_TRUE(
        WaitFor([&] { return QFile::exists(programsDir.filePath(QStringLiteral("arandr.started"))); }));
}

TEST_F(WithoutDisplaySettings, DisplaySettingsButtonIsDisabledAndSaysWhy) {
    StartUp();
    QWidget* button = Find("Command30");
    EXPECT_FALSE(button->isEnabled());
    // Only the start of the tooltip is checked, and the whole text is printed on failure.
    EXPECT_TRUE(button->toolTip().startsWith(QStringLiteral("Kein Programm für die Bildschirmeinstellungen")))
        << button->toolTip().toStdString();
}

} // namespace
} // namespace qrt::test_ui
