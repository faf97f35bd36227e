#pragma once
// What the program's wiring needs from the platform besides the ports of the parts: timers and
// the view of the main window (a window, or the console when running headless).

#include <optional>
#include <string>
#include <string_view>

#include "device/PortTable.h"
#include "display/ModulePreview.h"
#include "display/TimeDisplay.h"
#include "engine/Ports.h"

namespace qrt {

class TimerControl {
public:
    virtual ~TimerControl() = default;
    // 0 stops the timer; setting the interval a running timer already has does not restart it.
    virtual void SetInterval(TimerId timer, int milliseconds) = 0;
};

// Everything one display refresh computed, for the view to render.
struct RefreshOutput {
    const TimeDisplay& Time;
    std::string_view Status; // Labstate: the run state's text, or the port search's text
    const ModulePreview& Preview;
    bool DisplayPortUnavailable = false; // Label3 "Schnittstelle nicht verfügbar"
};

class ProgramView {
public:
    virtual ~ProgramView() = default;
    virtual bool Minimised() const = 0;
    virtual void ShowRefresh(const RefreshOutput& out) = 0;
    virtual void HideDigitPosition(int position) = 0;
    virtual void DemoBarrierHighlight(int barrier, bool on) = 0;
    virtual void Beep() = 0;
    // The visual part of the panel layout (demo frames, add-on panels, port chooser).
    virtual void ApplyPanelLayout(bool demoMode) = 0;
    virtual void HidePortChooser() = 0;
    // Command32 "Gerätemanager": the serial devices of the system and their COM numbers.
    virtual void OpenDeviceManager(const PortTable& table) = 0;
};

} // namespace qrt
