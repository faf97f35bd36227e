#pragma once
// The main window's layout and life: its place and size (slides in small steps, or jumps with
// "-s"), folding and unfolding ("&Konfig"), the add-on frames beside the base area, minimising,
// the first-start splash, the panels over the run panel (one at a time, only in "nul"), the demo
// frames' pages and the add-on list of PicD. It writes the form's layout fields and the window's
// geometry; the program routes the window's controls here.
//
// Slides and the splash wait: calls marked "may re-enter" let the event loop run (the splash hold
// handles nothing while it waits).

#include <cstdint>

#include "app/FormState.h"
#include "app/ProgramActions.h"
#include "app/ProgramPorts.h"
#include "engine/Ports.h"
#include "engine/RunContext.h"

namespace qrt {

// Start-up options that shape the program's behaviour beyond the controls.
struct ProgramFlags {
    bool InstantResize = false;       // "-s": size and place changes jump instead of sliding
    bool ExitWithoutQuestion = false; // "-e"
    bool RemoteOnCommandLine = false; // "t=" or "d=": a broken-off text link ends the program
};

class WindowController {
public:
    WindowController(FormState& form, const RunContext& ctx, const ProgramFlags& flags, ProgramView& view,
                     EventPump& pump, ProgramActions& program)
        : form_(form), ctx_(ctx), flags_(flags), view_(view), pump_(pump), program_(program) {}

    // The window has appeared: results may be saved and questions asked from now on.
    bool Shown() const { return shown_; }
    void Show();

    // --- Place and size ---
    void SetPosition(std::int32_t left, std::int32_t top); // stored or command-line place, at once
    void SetHeight(std::int32_t height);
    void Moved(std::int32_t left, std::int32_t top); // the user dragged it
    void ClickKonfig();                              // fold or unfold; may re-enter
    void Minimise();                                 // refused with a beep while searching
    void MinimisedChanged(bool minimised);

    // --- The add-on frames ---
    // Frames and clipboard boxes for the current add-ons and mode; returns the window's new width.
    std::int32_t LayoutAddons(bool demoOffered);
    // The window takes the width the frames need and stays inside its screen; may re-enter.
    void FitWidth(std::int32_t width);

    // --- Panels and frames ---
    // Check70/Check71/CheckSD: a panel opens only in "nul" and when no other is open (the box
    // clears itself otherwise); false when it was refused.
    bool OpenPanel(CheckId box, bool checked);
    void ShowDisplaysPanel(bool shown) { form_.PicJ = shown && form_.PicB; } // Command29 / Command28
    void ClickDemoWeiter() { form_.FrameDEMbShown = true; }                  // Command15
    void ClickHintWeiter();                                                  // Command16
    void ClickLcdDemo() { form_.LcdDemoShown = !form_.LcdDemoShown; }        // Command22
    void ClickAddonRow(int visibleRow);
    void ScrollAddonList(int value);
    // ComFunc: the selected add-on switched on or off; true when it changed (the layout follows).
    bool ToggleSelectedAddon();

    // --- The first-start splash ---
    void HoldSplash(double seconds); // shown, its bar counting up while nothing else runs
    void CloseSplash() { view_.CloseSplash(); }

private:
    // Size and place changes: slide in small steps with events between them, or jump.
    void ChangeWindow(const WindowGeometry& target);
    void KeepInsideScreenHorizontally();

    FormState& form_;
    const RunContext& ctx_;
    const ProgramFlags& flags_;
    ProgramView& view_;
    EventPump& pump_;
    ProgramActions& program_;
    bool shown_ = false;
};

} // namespace qrt
