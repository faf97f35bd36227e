#pragma once
// What the program's wiring needs from the platform besides the ports of the parts: timers, the
// end of the process and the view of the main window (the window, or the console).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/FormState.h"
#include "device/PortTable.h"
#include "display/ModulePreview.h"
#include "display/TimeDisplay.h"
#include "engine/Ports.h"
#include "engine/RunContext.h"

namespace qrt {

class TimerControl {
public:
    virtual ~TimerControl() = default;
    // 0 stops the timer; setting the interval a running timer already has does not restart it.
    virtual void SetInterval(TimerId timer, int milliseconds) = 0;
};

// The end of the process. Called once, after the program has closed its ports and ended its links;
// it must not return into code that waits (a question, a search): that code would go on as if the
// wait had been answered.
class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    virtual void EndProcess(int exitCode) = 0;
};

struct IndicatorOutput {
    const Indicators& Ui;
    const std::array<BarrierRole, 3>& Roles; // LabLS_A/B/C, inverted when on
    bool RestartEnabled = false;             // the start labels read "Re-Start"
};

// Everything one display refresh computed, for the view to render.
struct RefreshOutput {
    const TimeDisplay& Time;
    std::string_view Status; // Labstate: the run state's text, or the port search's text
    const ModulePreview& Preview;
    bool DisplayPortUnavailable = false; // Label3 "Schnittstelle nicht verfügbar"
    IndicatorOutput Indicators;          // LEDs, Label7, Label9, lblerr/lbler2, Check04, Command8, roles
    std::string_view Text1;              // the entry box's text
    TextEntryColour Text1Colour = TextEntryColour::LightYellow;
    int TimeFormat = 0; // 0 mm:ss.hh (dig4 at 780), 1 ssss.hh (dig4 at 900)
};

// Where the keyboard focus goes after a control's reaction.
enum class FocusTarget : std::uint8_t { Text1, Text3, Picture5, MainWindow };

enum class ExitAnswer : std::uint8_t { Yes, No, Cancel };

// The rows of the information dialog, a snapshot of the moment it is opened.
struct ProgramInfo {
    std::array<std::string, 8> Captions;
    std::array<std::string, 8> Values;
    std::string WebAddress;   // opened by Label7
    bool JournalKept = false; // the impulse journal is on: its view can be opened from here
};

class ProgramView {
public:
    virtual ~ProgramView() = default;
    virtual bool Minimised() const = 0;
    virtual void ShowRefresh(const RefreshOutput& out) = 0;
    // The indicators or the barrier roles changed between refreshes (a barrier's LED going out on a
    // tick, a role set at the device).
    virtual void ShowIndicators(const IndicatorOutput& out) = 0;
    // The controls' values, enabled and shown states, the open panels and the add-on frames.
    virtual void ShowForm(const FormState& form) = 0;
    // Place and size of the main window (one step of a slide, or the target at once).
    virtual void MoveWindow(const WindowGeometry& geometry) = 0;
    // The screen that holds the main window.
    virtual ScreenArea Screen() const = 0;
    // The main window appears (once, at the end of the start-up).
    virtual void ShowWindow() = 0;
    virtual void Minimise() = 0;
    virtual void HideDigitPosition(int position) = 0;
    virtual void DemoBarrierHighlight(int barrier, bool on) = 0;
    virtual void Beep() = 0;
    virtual void Focus(FocusTarget target) = 0;
    // Command32 "Gerätemanager": the serial devices of the system and their COM numbers.
    virtual void OpenDeviceManager(const PortTable& table) = 0;
    // The chosen port COM<com> does not exist: MissingPortNotice::Text with the system's serial
    // devices, shown without stopping anything (no modal box: the search goes on behind it). Com 0:
    // the last such note no longer holds.
    virtual void ShowMissingPort(const PortTable& table, int com) = 0;
    // "Möchten Sie die aktuelle Konfiguration speichern ?" (caption "PROGRAMM BEENDEN", Yes, No
    // and Cancel, Cancel the default). May re-enter.
    virtual ExitAnswer AskSaveConfiguration() = 0;
    // The save dialog of the export file; the chosen full path, nothing on cancel. May re-enter.
    virtual std::optional<std::string> ChooseExportFile(const std::string& folder,
                                                        const std::string& fileName) = 0;
    // The information dialog (modeless); a second call only raises it.
    virtual void ShowProgramInfo(const ProgramInfo& info) = 0;
    // The first-start splash: shown (false: this view has none, and nothing is held), its progress
    // bar at 0..300, closed.
    virtual bool ShowSplash() = 0;
    virtual void SplashProgress(int value) = 0;
    virtual void CloseSplash() = 0;
};

} // namespace qrt
