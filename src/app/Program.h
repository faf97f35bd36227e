#pragma once
// The one object that wires the parts: it owns the run context and every part's state, implements
// the engine's and the device link's hooks, and turns each display refresh into the digits, the
// status line, the transfer items, the module frame and the preview. It is plain C++: the platform
// reaches it through ports, so the whole program runs in tests without a window or a device.
//
// Ownership: the caller owns the platform ports and keeps them alive as long as the Program.
// Every call runs on the UI thread; calls marked "may re-enter" let the event loop run.

#include <memory>
#include <string>

#include "app/ProgramPorts.h"
#include "device/DeviceLink.h"
#include "device/PortTable.h"
#include "display/ModuleContent.h"
#include "display/Speed.h"
#include "engine/TimingEngine.h"
#include "protocol/Cp1252.h"
#include "results/ExportWriter.h"
#include "results/ResultOutput.h"
#include "results/UiDispatch.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundState.h"

namespace qrt {

struct PlatformPorts {
    SerialPort& DevicePort;
    SerialPort& DisplayPort;
    EventPump& Pump;
    TimerControl& Timers;
    ProgramView& View;
    Clipboard& Clip;
    ResultClock& Clock;
    MessageSink& Messages;
    WarningPanel& Questions;
    ResultView& EntryView;
    SoundPlayer& Player;
    UiDispatch& Ui; // brings the export writer's completions back to the UI thread
};

class Program final : private EngineHooks, private DeviceHooks {
public:
    Program(PlatformPorts ports, PortTable table);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    RunContext& Context() { return ctx_; }
    TimingEngine& Engine() { return engine_; }
    DeviceLink& Link() { return link_; }
    ResultOutput& Results() { return results_; }
    ResultOptions& ResultSettings() { return resultOptions_; }
    WarningState& Warnings() { return warnings_; }
    SoundState& Sounds() { return sound_; }
    SpeedPanel& Speed() { return speed_; }
    ModuleSettings& Modules() { return modules_; }
    Cp1252Codec& Codec() { return codec_; }
    SoundPlayer& Player() { return ports_.Player; }
    ExportWriter& Exports() { return exports_; }

    // Timer handlers.
    void OnTimer1(); // may re-enter
    void OnTimer2();
    void OnTimer3();

    // Demo mode switched on (CheckSP, or "+d" at start-up).
    void StartDemoMode();
    // The layout for the current mode: timers, demo time base, panels; ends in a refresh.
    void ApplyPanelLayout() override;

    // The tail of every speed computation: the result and the displays follow.
    void AfterSpeedChange();
    // Command6 "Pkt. +" (0) / "Pkt. -" (1). A points change computes the speed (with its result
    // update) and then updates the result once more, so with "Auto Save" on it appends two records.
    void PointsButton(int index);

    // One full display refresh.
    void RefreshDisplay() override;

    // The last refresh, for views that draw on their own schedule.
    const TimeDisplay& LastTimeDisplay() const { return lastTime_; }
    const ModulePreview& LastPreview() const { return lastPreview_; }
    std::string StatusText() const;

    // A message box with the program's title.
    void ShowMessage(std::string_view text) { ports_.Messages.ShowMessage(text, "QRT701"); }

    // Command32 "Gerätemanager".
    void OpenDeviceManager() { ports_.View.OpenDeviceManager(table_); }

    // Option2, Option3 or Combo12 changed: the display port follows, Label3 tells when it failed.
    void ConfigureDisplayPort();
    // A wait (search, question) lets events run; the program cannot end its loop from inside one.
    bool InsideAWait() const { return link_.Searching() || ctx_.QuestionOpen; }

    // Program exit: ports closed, every queued export record written (failures still give their
    // message); nothing else saved here.
    void Shutdown();

private:
    // EngineHooks
    void ComputeSpeed() override;
    void WriteResults(int mode) override;
    void PlayEventSound(int eventRow) override;
    void PlayCountdownSound(int second) override;
    bool CheckUnsavedWarnings(int mode) override;
    void Beep() override;
    void SetTimerInterval(TimerId timer, int milliseconds) override;
    void SearchHardware() override;
    void RemoteLinkStep(int link, LinkStep step) override;
    void ClearSpeedResult() override;
    void HideDigitPosition(int position) override;
    void DemoBarrierHighlight(int barrier, bool on) override;

    void ShowStatus();

    // DeviceHooks
    void StatusOverrideChanged() override;
    void HidePortChooser() override;
    void DisplayPortStateChanged() override;

    PlatformPorts ports_;
    PortTable table_;
    RunContext ctx_;
    ResultOptions resultOptions_;
    WarningState warnings_;
    SoundState sound_;
    SpeedPanel speed_;
    ModuleSettings modules_;
    Cp1252Codec codec_;
    FileExportSink exportSink_;
    ExportWriter exports_; // before results_: it outlives the completions that call into results_
    DeviceLink link_;
    TimingEngine engine_;
    ResultOutput results_;
    TimeDisplay lastTime_;
    ModulePreview lastPreview_;
};

} // namespace qrt
