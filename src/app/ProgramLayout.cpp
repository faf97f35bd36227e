// The main window's layout: the add-on frames and the window width, folding and unfolding, the
// window's place on its screen, minimising, and the information dialog's snapshot.

#include <algorithm>

#include "app/Program.h"
#include "config/ControlLists.h"
#include "config/ProgramVersion.h"
#include "config/StartupOverrides.h"

namespace qrt {

namespace {

// Widths of the add-on frames in the upper row and the gap after each, twips.
constexpr std::int32_t kDemoFrameWidth = 2115;
constexpr std::int32_t kSpeedFrameWidth = 1755;
constexpr std::int32_t kPointsFrameWidth = 1335;
constexpr std::int32_t kFrameGap = 50;
// The window keeps this distance from the screen's right and bottom edges.
constexpr std::int32_t kScreenMargin = 400;
// One step of a slide: two pixels at 15 twips per pixel.
constexpr std::int32_t kSlideStep = 30;

// Moves value toward target by at most kSlideStep and never past it: 100 toward 145 gives 130,
// then 145, then stays 145.
std::int32_t StepToward(std::int32_t value, std::int32_t target) {
    if (value < target)
        return std::min(value + kSlideStep, target);
    if (value > target)
        return std::max(value - kSlideStep, target);
    return value;
}

} // namespace

// Rebuilds the add-on frames from nothing on every call. Each shown frame is placed right of
// kBaseWidth after those before it, and offset grows by its width plus the gap. With speed and
// points active but no demo, SpeedLeft is kBaseWidth, PointsLeft is kBaseWidth + 1805, and the
// window width becomes kBaseWidth + 3190.
void Program::ApplyPanelLayout() {
    form_.Check(CheckId::CheckSP).Visible = ctx_.DemoOffered;
    form_.Check(CheckId::CheckSD).Visible = !ctx_.DemoOffered;
    std::int32_t offset = 0;
    form_.Frames = AddonFrames{};
    form_.Check(CheckId::Check12).Visible = false;
    form_.Check(CheckId::Check13).Visible = false;

    // Demo mode also withdraws the demo offer, hides both demo boxes, sets the timers and puts the
    // engine into Nul. Because of the conditions below, it also shows the speed and points frames.
    if (ctx_.DemoMode) {
        form_.Frames.DemoLeft = kBaseWidth + offset;
        offset += kDemoFrameWidth + kFrameGap;
        ctx_.DemoOffered = false;
        form_.Check(CheckId::CheckSP).Visible = false;
        form_.Check(CheckId::CheckSD).Visible = false;
        form_.Picture7 = false;
        ports_.Timers.SetInterval(TimerId::Timer1, kTimer1ConnectedMs);
        engine_.SetRunState(RunState::Nul, "DEMO");
        RefreshDisplay();
        ports_.Timers.SetInterval(TimerId::Timer3, kTimer3DemoMs);
    }
    if (form_.AddonActive[kSpeedAddon] || ctx_.DemoMode) {
        form_.Frames.SpeedLeft = kBaseWidth + offset;
        offset += kSpeedFrameWidth + kFrameGap;
        form_.Check(CheckId::Check12).Visible = true;
    }
    if (form_.AddonActive[kPointsAddon] || ctx_.DemoMode) {
        form_.Frames.PointsLeft = kBaseWidth + offset;
        offset += kPointsFrameWidth + kFrameGap;
        form_.Check(CheckId::Check13).Visible = true;
    }
    // A hidden clipboard option would still put its field on the clipboard: it is cleared.
    for (CheckId id : {CheckId::Check12, CheckId::Check13}) {
        if (form_.Check(id).Visible)
            continue;
        form_.Check(id).Value = false;
        (id == CheckId::Check12 ? resultOptions_.Check12 : resultOptions_.Check13) = false;
    }
    ShowForm();

    // The new width goes through ChangeWindow, so it slides when the window is shown. The window
    // is then pushed left if its right edge now passes the margin.
    WindowGeometry target = form_.Window;
    target.Width = kBaseWidth + offset;
    ChangeWindow(target);
    KeepInsideScreenHorizontally();
}

// Visible row i shows the name at Scr3 + i, and rows outside the four names stay empty.
// SelectedRow is set only when the selected add-on lies in view. The caption reads a clamped
// index, and the function button is offered only from index 2 on.
AddonListView ShowAddonList(const FormState& form) {
    static constexpr std::array<std::string_view, 4> kNames = {"2.Monitor", "Sounds", "Speedmeter", "Punkte"};
    AddonListView view;
    for (int i = 0; i < kAddonListRows; ++i) {
        const int row = form.Scr3 + i;
        if (row >= 0 && row < static_cast<int>(kNames.size()))
            view.Rows[static_cast<std::size_t>(i)] = kNames[static_cast<std::size_t>(row)];
        if (row == form.SelectedAddon)
            view.SelectedRow = i;
    }
    const auto selected = static_cast<std::size_t>(std::clamp(form.SelectedAddon, 0, kAddonSlots - 1));
    view.ComFuncVisible = form.SelectedAddon >= 2;
    view.ComFuncCaption = form.AddonActive[selected] ? "Deaktivieren" : "Aktivieren";
    return view;
}

// Clicks on empty or out-of-range rows are ignored. The stored selection is the absolute index
// visibleRow + Scr3.
void Program::ClickAddonRow(int visibleRow) {
    Focus(FocusTarget::Picture5);
    const AddonListView list = ShowAddonList(form_);
    if (visibleRow < 0 || visibleRow >= kAddonListRows ||
        list.Rows[static_cast<std::size_t>(visibleRow)].empty())
        return;
    form_.SelectedAddon = visibleRow + form_.Scr3;
    ShowForm();
}

void Program::ScrollAddonList(int value) {
    form_.Scr3 = 0; // four add-ons fit the eight rows: the scroll bar's maximum is 0
    (void)value;
    ShowForm();
}

// Only the right edge is checked. On a screen from 0 with width 19200, right is 18800, so a window
// at 15000 with width 5000 ends at 20000 and moves to left 13800.
void Program::KeepInsideScreenHorizontally() {
    const ScreenArea screen = ports_.View.Screen();
    const std::int32_t right = screen.Left + screen.Width - kScreenMargin;
    if (form_.Window.Left + form_.Window.Width <= right)
        return;
    WindowGeometry target = form_.Window;
    target.Left = right - target.Width;
    ChangeWindow(target);
}

// Before the window is shown, or with InstantResize, the target is applied in one move.
void Program::ChangeWindow(const WindowGeometry& target) {
    if (!windowShown_ || flags_.InstantResize) {
        form_.Window = target;
        ports_.View.MoveWindow(form_.Window);
        return;
    }
    // Only what differs now slides; a change made meanwhile by a nested reaction is left alone.
    const WindowGeometry start = form_.Window;
    // Records which sides differed at the start. Only those are stepped, each from the current
    // value, so other sides changed by a nested reaction keep their new values.
    const bool left = start.Left != target.Left, top = start.Top != target.Top;
    const bool width = start.Width != target.Width, height = start.Height != target.Height;
    // Raised only for the duration of the loop, including when the loop stops because the program
    // is ending.
    ++slideDepth_;
    while (!ending_) {
        WindowGeometry next = form_.Window;
        if (left)
            next.Left = StepToward(next.Left, target.Left);
        if (top)
            next.Top = StepToward(next.Top, target.Top);
        if (width)
            next.Width = StepToward(next.Width, target.Width);
        if (height)
            next.Height = StepToward(next.Height, target.Height);
        // The loop ends once no recorded side moves any more, that is when each of them has
        // reached its target.
        if (next == form_.Window)
            break;
        form_.Window = next;
        ports_.View.MoveWindow(form_.Window);
        // Events handled here can change form_.Window, and the next step starts from that changed
        // state.
        ports_.Pump.ProcessPendingEvents(); // may re-enter
    }
    --slideDepth_;
}

// Toggles between the folded and unfolded heights. Unfolding can take a second slide that lifts
// the window so its bottom stays inside the margin.
void Program::ClickKonfig() {
    Focus(FocusTarget::Text1);
    WindowGeometry target = form_.Window;
    if (form_.Window.Height == kFoldedHeight) {
        target.Height = kUnfoldedHeight;
        ChangeWindow(target);
        const ScreenArea screen = ports_.View.Screen();
        const std::int32_t bottom = screen.Top + screen.Height - kScreenMargin;
        if (form_.Window.Top + form_.Window.Height > bottom) {
            target = form_.Window;
            target.Top = bottom - target.Height;
            ChangeWindow(target);
        }
    } else if (form_.Window.Height == kUnfoldedHeight) {
        target.Height = kFoldedHeight;
        ChangeWindow(target);
    }
    // At any other height (a slide under way) nothing happens.
}

// Applied at once, without sliding.
void Program::SetWindowPosition(std::int32_t left, std::int32_t top) {
    form_.Window.Left = left;
    form_.Window.Top = top;
    ports_.View.MoveWindow(form_.Window);
}

void Program::SetWindowHeight(std::int32_t height) {
    form_.Window.Height = height;
    ports_.View.MoveWindow(form_.Window);
}

// Only records the place the view reports and does not call MoveWindow.
void Program::WindowMoved(std::int32_t left, std::int32_t top) {
    form_.Window.Left = left;
    form_.Window.Top = top;
}

void Program::Minimise() {
    Focus(FocusTarget::Text1);
    // In Sfc or Noc, minimising is refused with a beep.
    if (ctx_.RunState == RunState::Sfc || ctx_.RunState == RunState::Noc) {
        ports_.View.Beep();
        return;
    }
    ports_.View.Minimise();
}

void Program::WindowMinimisedChanged(bool minimised) {
    // While minimised the caption carries time and phase, from every refresh on.
    if (minimised)
        RefreshDisplay();
}

// Does nothing when ShowSplash returns false. Progress is elapsed seconds times 100, clamped to
// 0..300, so 1.5 s shows 150. The check comes after the progress update, so the final value is
// drawn.
void Program::HoldFirstStartSplash(double seconds) {
    if (!ports_.View.ShowSplash())
        return;
    ports_.Pump.ProcessPendingEvents(); // once, so the splash is painted
    const double start = ports_.Pump.NowSeconds();
    for (;;) {
        const double elapsed = ports_.Pump.NowSeconds() - start;
        ports_.View.SplashProgress(std::clamp(static_cast<int>(elapsed * 100.0), 0, 300));
        if (elapsed >= seconds)
            break;
        ports_.Pump.BusyWait(0.02); // nothing else is handled during the hold
    }
}

// The window is moved before it is shown, so it appears at its stored place.
void Program::ShowMainWindow() {
    ports_.View.MoveWindow(form_.Window);
    ports_.View.ShowWindow();
    windowShown_ = true;
    resultOptions_.WindowShown = true; // results may be saved and questions asked from now on
    ShowForm();
}

void Program::ShowProgramInfo() {
    ProgramInfo info;
    info.Captions = {"Software:", "Programm:",        "Version:",           "Copyrights:",
                     "Internet:", "Com-Port Status:", "Connection Status:", "Aktueller Modus:"};
    info.Values[0] = "Steuersoftware für Arvex Zeitmessanlagen Hardware-V3";
    info.Values[1] = "Typ RUNA-07";
    info.Values[2] = std::string(kVersionText);
    info.Values[3] = "QRT701 - freie Neuentwicklung, 2026";
    info.Values[4] = "Arvex-Zeitmessung";
    if (ctx_.DeviceConnected)
        info.Values[5] = "Mit Hardware verbunden auf com" + std::to_string(ctx_.CurrentPort);
    else
        info.Values[5] = ctx_.PortAvailable ? "Suche Hardware" : "Keine Schnittstelle verfügbar";
    if (ctx_.ByteReceived) {
        const int v = std::clamp(ctx_.HardwareVersion, 0, 999);
        std::string three = std::to_string(v);
        three.insert(0, 3 - three.size(), '0');
        info.Values[6] = "Verbindung mit Hardware V1." + three;
    } else {
        info.Values[6] = "Keine Verbindung";
    }
    if (ctx_.DemoMode)
        info.Values[5] = info.Values[6] = "DEMO-MODE";
    info.Values[7] = StatusText();
    info.WebAddress = webAddress_;
    // Here the journal counts as kept whenever a writer object exists.
    info.JournalKept = journal_ != nullptr;
    ports_.View.ShowProgramInfo(info);
}

} // namespace qrt
