/*
 * Owns the parentless audience window Form4 and the "2.Monitor" controls, and keeps the window's
 * texts, layout, shown parts and place in line with the program. The checks and options go to the
 * program, and their new state comes back through ShowForm, which then shows, hides, raises or
 * moves the window. Each refresh recomputes the texts from the inputs and the texts shown last.
 * Place turns all screen rectangles plus the main window's screen and the chosen side into the
 * window's rectangle. It runs again when screens come, go or resize, when the side changes, and
 * when the main window changes screen.
 */
#include "ui/SecondMonitor.h"

#include <QEvent>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include "display/MonitorPlacement.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Form4.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

PixelRect ToPixelRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// The button's signals are blocked while the form's value is written, and nothing is written when
// the value already matches.
template <class Button> void SetChecked(Button* b, bool on) {
    if (b->isChecked() == on)
        return;
    const QSignalBlocker block(b);
    b->setChecked(on);
}

void SetEnabled(QWidget* w, bool on) {
    if (w->isEnabled() != on)
        w->setEnabled(on);
}

} // namespace

SecondMonitor::SecondMonitor(Form1& form) : QObject(&form), form_(form) {
    // Form4 has no parent, so the destructor deletes it.
    window_ = new Form4();
    BuildControls();
    WatchScreens();
    form_.installEventFilter(this);
    // Placed at once with side_ 0, the left side, although the window is still hidden.
    Place(); // loaded hidden; "links" is the side at the start
}

SecondMonitor::~SecondMonitor() {
    delete window_;
}

DisplaySettingsChoice SecondMonitor::FindDisplaySettingsHere() {
#ifdef Q_OS_WIN
    constexpr DesktopPlatform platform = DesktopPlatform::Windows;
#else
    constexpr DesktopPlatform platform = DesktopPlatform::Unix;
#endif
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    // The lookup callback returns the full path of `name` found on the PATH, or nullopt when it is
    // not found.
    return FindDisplaySettings(platform, desktop.toStdString(),
                               [](std::string_view name) -> std::optional<std::string> {
                                   const QString path = QStandardPaths::findExecutable(Q(name));
                                   if (path.isEmpty())
                                       return std::nullopt;
                                   return path.toStdString();
                               });
}

// --- The controls in FrameB -----------------------------------------------------------------------

void SecondMonitor::BuildControls() {
    // The settings frame keeps a place free for this group; without it the group stands where the
    // place would be within the window.
    auto* frameB = form_.findChild<QWidget*>(QStringLiteral("FrameB"));
    // Same parenting rule as the remote group: without FrameB the top is shifted by kFrameBTop.
    group_ = new QWidget(frameB != nullptr ? frameB : &form_);
    group_->setObjectName(QStringLiteral("MonitorGroup"));
    group_->setGeometry(TwipsRect(kMonitorGroup.Left,
                                  kMonitorGroup.Top + (frameB != nullptr ? 0 : kFrameBTop),
                                  kMonitorGroup.Width, kMonitorGroup.Height));

    // Two rows: the layouts beside the caption, the sides below them; the button at the right.
    MakeLabel(group_, "MonitorCaption", "2.Monitor", 0, 0, 900, 240);
    check78_ = MakeCheck(group_, "Check78", "5 Dig.", 960, 0, 900, 240);
    check79_ = MakeCheck(group_, "Check79", "6 Dig.", 1890, 0, 900, 240);
    links_ = MakeOption(group_, "Option1_0", "links", 960, 240, 900, 240);
    rechts_ = MakeOption(group_, "Option1_1", "rechts", 1890, 240, 900, 240);
    command30_ = MakeButton(group_, "Command30", "...", 2820, 60, 320, 360);
    // Matches side_ starting at 0.
    links_->setChecked(true);

    const DisplaySettingsChoice choice = FindDisplaySettingsHere();
    displaySettings_ = choice.Command;
    // Without a command the button is disabled and its tooltip carries the reason it was not
    // found.
    if (displaySettings_) {
        command30_->setToolTip(QStringLiteral("Bildschirmeinstellungen öffnen"));
    } else {
        command30_->setEnabled(false);
        command30_->setToolTip(Q(choice.Reason));
    }

    connect(check78_, &QCheckBox::clicked, this,
            [this](bool on) { form_.Prog().ClickCheck(CheckId::Check78, on); });
    connect(check79_, &QCheckBox::clicked, this,
            [this](bool on) { form_.Prog().ClickCheck(CheckId::Check79, on); });
    connect(links_, &QRadioButton::clicked, this,
            [this] { form_.Prog().SelectOption(OptionId::Option1, 0); });
    connect(rechts_, &QRadioButton::clicked, this,
            [this] { form_.Prog().SelectOption(OptionId::Option1, 1); });
    connect(command30_, &QPushButton::clicked, this, [this] { OpenDisplaySettings(); });
}

void SecondMonitor::OpenDisplaySettings() {
    Program& program = form_.Prog();
    // The program hears of the click first; when it is ending or no command was found, nothing is
    // started.
    program.ClickButton(ButtonId::Command30);
    if (program.Ending() || !displaySettings_)
        return;
    QStringList arguments;
    for (const std::string& a : displaySettings_->Arguments)
        arguments << Q(a);
    // Nothing waits for it.
    if (!QProcess::startDetached(Q(displaySettings_->Program), arguments))
        form_.ShowMessage("Die Bildschirmeinstellungen konnten nicht geöffnet werden (" +
                              displaySettings_->Program + ").",
                          "QRT701");
}

// --- Refresh and form -----------------------------------------------------------------------------

void SecondMonitor::ShowRefresh(const RefreshOutput& out) {
    const Program& program = form_.Prog();
    const FormState& f = program.Form();
    const MonitorInputs in =
        MonitorInputsFor(out.Time, program.Context(), program.Speed(), f.Check(CheckId::Chksf204).Value,
                         f.Check(CheckId::Chksf301).Value);
    // The texts shown last go in with the new inputs, and the result replaces them for the next
    // refresh.
    shown_ = ComputeSecondMonitor(in, shown_.Text);
    window_->ShowTexts(shown_);
}

void SecondMonitor::ShowForm(const FormState& f) {
    const CheckBoxState& c78 = f.Check(CheckId::Check78);
    const CheckBoxState& c79 = f.Check(CheckId::Check79);
    SetChecked(check78_, c78.Value);
    SetChecked(check79_, c79.Value);
    SetEnabled(check78_, c78.Enabled);
    SetEnabled(check79_, c79.Enabled);
    // Any option value other than 1 counts as left.
    const int side = f.Option(OptionId::Option1) == 1 ? 1 : 0;
    // Radio buttons with the same parent are auto-exclusive, so checking one unchecks the other.
    SetChecked(side == 1 ? rechts_ : links_, true);

    const MonitorLayout layout = MonitorLayoutFor(f.Check(CheckId::Check05).Value);
    const MonitorVisibility visibility = MonitorVisibilityFor(c78.Value, c79.Value, f.Frames.PointsLeft > 0);
    // Compared before the new values are stored.
    const bool formatChanged = layout != layout_;
    const bool sideChanged = side != side_;
    layout_ = layout;
    side_ = side;
    visibility_ = visibility;

    window_->ShowLayout(layout);
    window_->ShowParts(visibility);
    // A side change re-places the window even while it is hidden, so it appears on the new side.
    if (sideChanged)
        Place();
    if (visibility.Window) {
        if (!window_->isVisible()) {
            // A window about to appear is placed again first.
            Place();
            window_->show();
        } else if (formatChanged) {
            // A visible window whose format changed is only raised.
            window_->raise(); // shown again after the format changed
        }
    } else if (window_->isVisible()) {
        window_->hide();
    }
}

// --- Placement ------------------------------------------------------------------------------------

void SecondMonitor::WatchScreens() {
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        Place();
    });
    // The list of screens may still hold the removed one while this signal runs.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this] { QTimer::singleShot(0, this, &SecondMonitor::Place); });
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
}

void SecondMonitor::WatchScreen(QScreen* screen) {
    // Any change in a screen's geometry re-places the window.
    connect(screen, &QScreen::geometryChanged, this, &SecondMonitor::Place);
}

bool SecondMonitor::eventFilter(QObject* watched, QEvent* event) {
    // The main window's native window exists once it is shown: from then on follow its screen.
    if (watched == &form_ && event->type() == QEvent::Show && !watchingMainScreen_) {
        if (QWindow* handle = form_.windowHandle()) {
            watchingMainScreen_ = true;
            connect(handle, &QWindow::screenChanged, this, &SecondMonitor::Place);
            Place();
        }
    }
    // The event is never consumed here.
    return QObject::eventFilter(watched, event);
}

void SecondMonitor::Place() {
    std::vector<PixelRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(ToPixelRect(screen->geometry()));
    const QScreen* main = form_.screen();
    // When the main window has no screen, a design-sized rectangle at the origin stands in for it.
    const PixelRect mainRect = main != nullptr
                                   ? ToPixelRect(main->geometry())
                                   : PixelRect{0, 0, kMonitorDesignPixelsWide, kMonitorDesignPixelsHigh};
    const MonitorSide side = side_ == 1 ? MonitorSide::Right : MonitorSide::Left;
    // Only the Window rectangle of the placement result is used.
    window_->Place(PlaceSecondMonitor(screens, mainRect, side).Window);
}

} // namespace qrt::ui
