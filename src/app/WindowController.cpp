/*
 * Keeps the form's window geometry and add-on state in step with the view. It places, folds and
 * slides the window, lays out add-on frames to the right of the base width, opens at most one
 * panel at a time, fills the add-on list and holds the first-start splash. The methods share form_
 * (geometry, check visibility, frames, panels), ctx_ (run state, demo mode) and shown_. After Show
 * has set shown_, ChangeWindow slides instead of jumping. Sliding pumps events, so any resize can
 * re-enter the program before it returns.
 */
#include "app/WindowController.h"

#include <algorithm>

#include "config/ControlLists.h"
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

// Moves by at most kSlideStep and never past the target. For example, 100 toward 145 gives 130,
// then 145, then stays at 145.
std::int32_t StepToward(std::int32_t value, std::int32_t target) {
    if (value < target)
        return std::min(value + kSlideStep, target);
    if (value > target)
        return std::max(value - kSlideStep, target);
    return value;
}

} // namespace

void WindowController::Show() {
    // The geometry is applied before showing, so the window first appears where the form says.
    // From here on, ChangeWindow slides.
    view_.MoveWindow(form_.Window);
    view_.ShowWindow();
    shown_ = true;
}

// --- Place and size -------------------------------------------------------------------------------

void WindowController::SetPosition(std::int32_t left, std::int32_t top) {
    form_.Window.Left = left;
    form_.Window.Top = top;
    view_.MoveWindow(form_.Window);
}

void WindowController::SetHeight(std::int32_t height) {
    form_.Window.Height = height;
    view_.MoveWindow(form_.Window);
}

// The view has already moved, so only the form's copy is updated. Nothing is sent back to the
// view.
void WindowController::Moved(std::int32_t left, std::int32_t top) {
    form_.Window.Left = left;
    form_.Window.Top = top;
}

void WindowController::ClickKonfig() {
    program_.Focus(FocusTarget::Text1);
    WindowGeometry target = form_.Window;
    // Heights other than the folded and unfolded ones are ignored, so a click during a slide does
    // nothing.
    if (form_.Window.Height == kFoldedHeight) {
        target.Height = kUnfoldedHeight;
        ChangeWindow(target);
        const ScreenArea screen = view_.Screen();
        // On a screen with top 0 and height 10800, the limit is 10400. A window at top 9000 that
        // is 2000 high ends at 11000, so it slides up to top 8400.
        const std::int32_t bottom = screen.Top + screen.Height - kScreenMargin;
        if (form_.Window.Top + form_.Window.Height > bottom) {
            // The geometry is re-read because the slide may have stopped early or been changed by
            // a nested reaction.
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

void WindowController::Minimise() {
    program_.Focus(FocusTarget::Text1);
    // In the Sfc and Noc run states, minimising is refused with a beep.
    if (ctx_.RunState == RunState::Sfc || ctx_.RunState == RunState::Noc) {
        view_.Beep();
        return;
    }
    view_.Minimise();
}

void WindowController::MinimisedChanged(bool minimised) {
    // While minimised the caption carries time and phase, from every refresh on.
    if (minimised)
        program_.RefreshDisplay();
}

void WindowController::ChangeWindow(const WindowGeometry& target) {
    // Before the window is shown, or with InstantResize, the target is applied in one move with no
    // event pumping.
    if (!shown_ || flags_.InstantResize) {
        form_.Window = target;
        view_.MoveWindow(form_.Window);
        return;
    }
    // Only what differs now slides; a change made meanwhile by a nested reaction is left alone.
    const WindowGeometry start = form_.Window;
    // These flags are fixed from the starting geometry. A field that a nested reaction changes
    // while the slide runs is not pulled back.
    const bool left = start.Left != target.Left, top = start.Top != target.Top;
    const bool width = start.Width != target.Width, height = start.Height != target.Height;
    // The loop stops when the program is ending, or when a step changes nothing because every
    // moving field has reached its target.
    while (!program_.Ending()) {
        WindowGeometry next = form_.Window;
        if (left)
            next.Left = StepToward(next.Left, target.Left);
        if (top)
            next.Top = StepToward(next.Top, target.Top);
        if (width)
            next.Width = StepToward(next.Width, target.Width);
        if (height)
            next.Height = StepToward(next.Height, target.Height);
        if (next == form_.Window)
            break;
        form_.Window = next;
        view_.MoveWindow(form_.Window);
        // Each step starts from the current form_.Window, because this call can change it.
        pump_.ProcessPendingEvents(); // may re-enter
    }
}

void WindowController::KeepInsideScreenHorizontally() {
    const ScreenArea screen = view_.Screen();
    // With screen left 0 and width 19200, the limit is 18800. A window at left 17000 that is 2500
    // wide slides to left 16300.
    const std::int32_t right = screen.Left + screen.Width - kScreenMargin;
    if (form_.Window.Left + form_.Window.Width <= right)
        return;
    WindowGeometry target = form_.Window;
    target.Left = right - target.Width;
    ChangeWindow(target);
}

// --- Add-on frames --------------------------------------------------------------------------------

std::int32_t WindowController::LayoutAddons(bool demoOffered) {
    // Whether the demo is offered decides which of CheckSP and CheckSD is visible. Demo mode then
    // hides both.
    form_.Check(CheckId::CheckSP).Visible = demoOffered;
    form_.Check(CheckId::CheckSD).Visible = !demoOffered;
    std::int32_t offset = 0;
    // All frame positions are reset first, so a frame that is not placed below keeps its default.
    form_.Frames = AddonFrames{};
    form_.Check(CheckId::Check12).Visible = false;
    form_.Check(CheckId::Check13).Visible = false;
    // Frames are placed in the order demo, speed, points. In demo mode they sit at kBaseWidth,
    // +2165 and +3970, and the width returned is kBaseWidth+5355.
    if (ctx_.DemoMode) {
        form_.Frames.DemoLeft = kBaseWidth + offset;
        offset += kDemoFrameWidth + kFrameGap;
        form_.Check(CheckId::CheckSP).Visible = false;
        form_.Check(CheckId::CheckSD).Visible = false;
        form_.Picture7 = false;
    }
    // Demo mode forces the speed and points frames even when those add-ons are inactive.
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
    return kBaseWidth + offset;
}

void WindowController::FitWidth(std::int32_t width) {
    WindowGeometry target = form_.Window;
    target.Width = width;
    ChangeWindow(target);
    // The right edge is checked only after the new width is applied.
    KeepInsideScreenHorizontally();
}

// --- Panels and frames ----------------------------------------------------------------------------

bool WindowController::OpenPanel(CheckId box, bool checked) {
    // Check71 maps to PicB and Check70 to PicC. Any other box maps to PicD.
    bool& panel = box == CheckId::Check71 ? form_.PicB : box == CheckId::Check70 ? form_.PicC : form_.PicD;
    if (checked) {
        // Counts the other open panels, leaving out the one being opened.
        const int open = (form_.PicB ? 1 : 0) + (form_.PicC ? 1 : 0) + (form_.PicD ? 1 : 0) - (panel ? 1 : 0);
        // Opening is refused outside the Nul run state or while another panel is open. The box is
        // then unticked again.
        if (ctx_.RunState != RunState::Nul || open > 0) {
            form_.Check(box).Value = false; // refused without a message
            return false;
        }
        panel = true;
        if (box == CheckId::Check71)
            program_.Focus(FocusTarget::Text3);
        return true;
    }
    // Closing always succeeds. Closing PicB also closes PicJ.
    panel = false;
    if (box == CheckId::Check71)
        form_.PicJ = false;
    program_.Focus(FocusTarget::Text1);
    return true;
}

void WindowController::ClickHintWeiter() {
    // Advances the page index of whichever hint is showing, wrapping to 0 after the last page.
    if (!form_.LcdDemoShown)
        form_.DemoHintIndex = (form_.DemoHintIndex + 1) % kDemoHintPages;
    else
        form_.DisplayHintIndex = (form_.DisplayHintIndex + 1) % kDemoHintPages;
}

AddonListView ShowAddonList(const FormState& form) {
    static constexpr std::array<std::string_view, 4> kNames = {"2.Monitor", "Sounds", "Speedmeter", "Punkte"};
    AddonListView view;
    for (int i = 0; i < kAddonListRows; ++i) {
        // Visible rows are shifted by Scr3. Rows outside the four names stay empty, and
        // SelectedRow is set only when the selection is visible.
        const int row = form.Scr3 + i;
        if (row >= 0 && row < static_cast<int>(kNames.size()))
            view.Rows[static_cast<std::size_t>(i)] = kNames[static_cast<std::size_t>(row)];
        if (row == form.SelectedAddon)
            view.SelectedRow = i;
    }
    // The clamp keeps the index inside AddonActive even for an out-of-range selection.
    const auto selected = static_cast<std::size_t>(std::clamp(form.SelectedAddon, 0, kAddonSlots - 1));
    view.ComFuncVisible = form.SelectedAddon >= 2;
    view.ComFuncCaption = form.AddonActive[selected] ? "Deaktivieren" : "Aktivieren";
    return view;
}

void WindowController::ClickAddonRow(int visibleRow) {
    program_.Focus(FocusTarget::Picture5);
    const AddonListView list = ShowAddonList(form_);
    // Clicks outside the list or on an empty row change nothing except the focus.
    if (visibleRow < 0 || visibleRow >= kAddonListRows ||
        list.Rows[static_cast<std::size_t>(visibleRow)].empty())
        return;
    form_.SelectedAddon = visibleRow + form_.Scr3;
    program_.ShowForm();
}

void WindowController::ScrollAddonList(int value) {
    form_.Scr3 = 0; // four add-ons fit the eight rows: the scroll bar's maximum is 0
    (void)value;
    program_.ShowForm();
}

bool WindowController::ToggleSelectedAddon() {
    // Only slots from 2 up can be switched. False means nothing changed.
    if (form_.SelectedAddon < 2 || form_.SelectedAddon >= kAddonSlots)
        return false;
    auto& on = form_.AddonActive[static_cast<std::size_t>(form_.SelectedAddon)];
    on = !on;
    return true;
}

// --- The splash -----------------------------------------------------------------------------------

void WindowController::HoldSplash(double seconds) {
    // Without a splash shown by the view, the hold is skipped entirely.
    if (!view_.ShowSplash())
        return;
    pump_.ProcessPendingEvents(); // once, so the splash is painted
    const double start = pump_.NowSeconds();
    for (;;) {
        const double elapsed = pump_.NowSeconds() - start;
        // The progress is in hundredths, clamped to 0..300. For example, 1.234 seconds gives 123.
        view_.SplashProgress(std::clamp(static_cast<int>(elapsed * 100.0), 0, 300));
        if (elapsed >= seconds)
            break;
        pump_.BusyWait(0.02); // nothing else is handled during the hold
    }
}

} // namespace qrt
