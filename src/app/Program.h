#pragma once
// The program: one façade over the parts. It owns the run context, the form (the values of the
// main window's controls) and the parts of the run (device link, timing engine, result output,
// speed and points, display modules), and routes every call of the views and the console to the
// controller that owns it:
//
//     SoundController   the event sounds and the sound panel                  (SoundController.h)
//     WindowController  the window's place, size, add-on frames and panels    (WindowController.h)
//     JournalService    the impulse journal                                   (JournalService.h)
//     RemoteController  the remote links and the result server                (RemoteController.h)
//     ApplyStartup      the start-up's values, applied in one go               (ProgramStartup.cpp)
//
// Everything that leaves the program beyond the window and the device learns what happened from
// the live feed (Feed()): the journal and the result server here, the scoreboard and the broker
// publisher beside the program. Program knows none of them.
//
// Every reaction to a control (a box ticked, a list row chosen, a button clicked) is one call here,
// whoever makes it: the stored settings at start-up, the console's commands, the window. Front ends
// read the run context and the form; they never write them. It is plain C++: the platform reaches
// it through ports, so the whole program runs in tests without a window or a device.
//
// Ownership: the caller owns the platform ports and keeps them alive as long as the Program.
// Every call runs on the UI thread; calls marked "may re-enter" let the event loop run.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Controls.h"
#include "app/EndingAwareQuestions.h"
#include "app/FormState.h"
#include "app/JournalService.h"
#include "app/ProgramActions.h"
#include "app/ProgramPorts.h"
#include "app/RemoteController.h"
#include "app/SoundController.h"
#include "app/StartupValues.h"
#include "app/WindowController.h"
#include "config/ProgramSettings.h"
#include "config/SettingsStore.h"
#include "device/DeviceLink.h"
#include "device/MissingPortNotice.h"
#include "device/PortPermissionNotice.h"
#include "device/PortTable.h"
#include "display/ModuleContent.h"
#include "display/Speed.h"
#include "engine/TimingEngine.h"
#include "feed/LiveFeed.h"
#include "help/QuickHelp.h"
#include "protocol/Cp1252.h"
#include "results/ExportWriter.h"
#include "results/ResultOutput.h"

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
    SettingsStore& Store;
    ProcessControl& Process;
    UiDispatch& Ui;       // brings the export writer's and the journal's completions back to the UI thread
    LinkTransport& Links; // the remote links' conversations and the result server
    ExportSink* Exports = nullptr; // where the export records go; the file system when none is given
};

class Program final : private EngineHooks, private DeviceHooks, private ProgramActions {
public:
    Program(PlatformPorts ports, PortTable table);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // --- What the views read ------------------------------------------------------------------
    const RunContext& Context() const { return ctx_; }
    const FormState& Form() const { return form_; }
    const ResultOptions& ResultSettings() const { return resultOptions_; }
    const WarningState& Warnings() const { return warnings_; }
    const SpeedPanel& Speed() const { return speed_; }
    const ModuleSettings& Modules() const { return modules_; }
    const ProgramFlags& Flags() const { return flags_; }
    const TimeDisplay& LastTimeDisplay() const { return lastTime_; }
    const ModulePreview& LastPreview() const { return lastPreview_; }
    const SoundState& Sounds() const { return sounds_.State(); }
    const std::string& SoundNotice() const { return sounds_.Notice(); } // a file that could not play
    const RemoteLinks& Remote() const { return remote_.Links(); }
    std::string StatusText() const;
    // The control values as the settings store keeps them.
    ProgramSettings CurrentSettings() const;
    // The quick-help page of a tag (HelpTagFor), with the export path and the current roles.
    QuickHelpPage QuickHelp(std::string_view tag) const;
    // What leaves the program beyond the window and the device (see LiveFeed.h).
    LiveFeed& Feed() { return feed_; }

    // --- Controls (ProgramControls.cpp: each routed to the part or controller that owns it) -----
    // While a reset wipes the digits, the operator's clicks, keys and commands wait for it and are
    // then handled in order with the device's bytes (TimingEngine::DeferDuringReset): true when
    // `work` was queued. The calls below queue themselves; a front end queues what it does beyond.
    bool DeferDuringReset(std::function<void()> work) { return engine_.DeferDuringReset(std::move(work)); }
    // The Click of a check box that now shows `checked`; the box may refuse and clear itself.
    void ClickCheck(CheckId id, bool checked); // may re-enter
    void SelectRow(ListId id, int row);        // may re-enter
    void SelectOption(OptionId id, int index);
    void ClickButton(ButtonId id); // may re-enter
    // A value assigned from outside a click (the stored settings, the command line): like the
    // window's controls, a control reacts only when its value changes.
    void AssignCheck(CheckId id, bool checked); // may re-enter
    void AssignRow(ListId id, int row);         // may re-enter
    void AssignOption(OptionId id, int index);
    // A role label of a barrier: index 1 start, 2 stop, 3 split; a right press on LS-C's.
    void ClickRoleLabel(Barrier barrier, int roleIndex);
    void RightPressRoleLabelC() { ports_.View.Beep(); }
    // The Change of Text1: typed text (UTF-8), or the console's "text". What Text1Accepts refuses
    // is dropped, and so are control characters (a tab or a line end would break the export
    // record's lines). Enter in Text1 is "&Ok".
    void EditText1(const std::string& text);
    void Text1Enter() { ClickButton(ButtonId::Command17); }
    // Text1 swallows ";" and ",": they would break the fields of the export line.
    static bool Text1Accepts(char32_t c) { return c != U';' && c != U','; }
    // The space bar, seen by the window before any control ("+l").
    void SpaceKey();
    // A simulated barrier button "LS - A" .. "LS - C" pressed (index 0..2). May re-enter.
    void PressDemoBarrier(int index);
    // A right press on the display surfaces: the information dialog.
    void ShowProgramInfo();

    // --- The window's layout and life (WindowController) ---------------------------------------
    void WindowMoved(std::int32_t left, std::int32_t top) { window_.Moved(left, top); }
    void WindowMinimisedChanged(bool minimised) { window_.MinimisedChanged(minimised); }
    void ClickAddonRow(int visibleRow) { window_.ClickAddonRow(visibleRow); } // PicD's list
    void ScrollAddonList(int value) { window_.ScrollAddonList(value); }

    // --- The sound panel PicC (SoundController); rows are visible rows 0..7 ----------------------
    void ClickSoundEventRow(int visibleRow) { sounds_.ClickEventRow(visibleRow); }
    void ClickSoundFileRow(int visibleRow) { sounds_.ClickFileRow(visibleRow); }
    void DoubleClickSoundFileRow(int visibleRow) { sounds_.DoubleClickFileRow(visibleRow); } // preview
    void SoundEventKey(ListKey key) { sounds_.EventKey(key); }         // keys on Picture2
    void SoundFileKey(ListKey key) { sounds_.FileKey(key); }           // keys on Picture3
    void ScrollSoundEvents(int value) { sounds_.ScrollEvents(value); } // scr1
    void ScrollSoundFiles(int value) { sounds_.ScrollFiles(value); }   // scr2
    // The volume knob: the press on lb2 and each move with the left button held (twips in the knob).
    void GrabVolumeKnob(int mouseY) { sounds_.GrabKnob(mouseY); }
    void DragVolumeKnob(int mouseY) { sounds_.DragKnob(mouseY); }

    // --- The remote links' names in PicB (RemoteController) --------------------------------------
    // Text3..Text6 (index 0..3), at most kRemoteNameLength characters; taken only while the window
    // is shown. Command31 "..." once its open dialog has closed: the chosen file names both remote
    // applications (nothing on cancel).
    void EditRemoteName(int index, const std::string& text);
    void ChooseRemoteProgram(const std::optional<std::string>& chosenFile) {
        remote_.ChooseProgram(chosenFile);
    }

    // --- The impulse journal (JournalService) -----------------------------------------------------
    // Starts it in the export folder (the start-up does, when the settings keep one); the options
    // are the writer's (tests put a slow disk there).
    void StartJournal(bool enabled, JournalWriterOptions options = {});
    std::string JournalPath() const { return journal_.TodayPath(); } // empty while there is none
    // Today's file and the records not yet durable in it, for the journal view's worker: the one
    // call here that may come from any thread (it never waits for the disk).
    JournalSnapshot JournalSnapshotToday() const { return journal_.SnapshotToday(); }
    // Today's records, newest first, read at once on the calling thread.
    JournalReadResult JournalToday(bool ignoredOnly) const { return journal_.Today(ignoredOnly); }
    // A recorded result copied back into the export file (as a new record, stamped with the time
    // it was recorded). `writtenTo`: the export files the journal says already hold it ("" for one
    // not named); when the export file is one of them, the operator is asked first. The write is
    // journaled like every export write; `done` runs with its outcome (on the UI thread). False when
    // nothing is written: no result in the record, no journal kept, or the answer was NEIN.
    // May re-enter (the question).
    bool RecoverResult(const JournalRecord& record, const std::vector<std::string>& writtenTo = {},
                       std::function<void(const AppendOutcome&)> done = {});

    // --- Timers -------------------------------------------------------------------------------
    void OnTimer1(); // may re-enter
    void OnTimer2();
    void OnTimer3();

    // --- Start-up (ProgramStartup.cpp) and the end (ProgramExit.cpp) -----------------------------
    // Everything the start-up worked out, in its order: folders, splash, lists, the stored
    // settings, the journal, the command line over them, the remote links, the layout, the window
    // shown, the first refresh and the search for the device. May re-enter.
    void ApplyStartup(const StartupValues& values);
    // One stored or command-line value to its control (a control reacts only to a change).
    void Assign(const StartupAssignment& assignment);
    // "s=": the distance comes from a remote link, the lists go.
    void HideDistanceChoice() { form_.picsf2 = false; }
    // Demo mode switched on (CheckSP, or "+d" at start-up).
    void StartDemoMode();
    // The layout for the current mode: add-on frames, window width, timers, demo time base.
    void ApplyPanelLayout() override;
    void SearchHardware() override { link_.SearchHardware(); }
    // "X": the question whether to save the configuration, then the end. May re-enter.
    void ClickExit();
    // The end without a question and without saving (SIGTERM, "quit", a broken-off text link):
    // ports closed, links ended, pending records written, then the process ends. Records the disk
    // has not taken within kExitDrainTime are given up with a message naming the journal that
    // holds them.
    void EndProgram(int exitCode = 0) override;
    static constexpr std::chrono::milliseconds kExitDrainTime{2000};
    bool Ending() const override { return ending_; }
    // A wait (search, question) is running: its code must not resume once the program ends.
    bool InsideAWait() const { return link_.Searching() || ctx_.QuestionOpen; }

    // --- Refresh, messages, and what tests and tools reach ----------------------------------------
    // One full display refresh.
    void RefreshDisplay() override;
    // A message box with the program's title.
    void ShowMessage(std::string_view text) override { ports_.Messages.ShowMessage(text, "QRT701"); }
    // The program's one CP1252 converter (display modules, stored sound names, export records).
    Cp1252Codec& Codec() { return codec_; }
    // Appends the export records off the UI thread; EndProgram drains it.
    ExportWriter& Exports() { return exports_; }

private:
    // EngineHooks
    void ComputeSpeed() override;
    void WriteResults(int mode) override;
    void PlayEventSound(int eventRow) override { sounds_.PlayEvent(eventRow); }
    void PlayCountdownSound(int second) override { sounds_.PlayCountdown(second); }
    bool CheckUnsavedWarnings(int mode) override { return results_.CheckUnsavedWarnings(mode); }
    void Beep() override { ports_.View.Beep(); }
    void SetTimerInterval(TimerId timer, int milliseconds) override {
        ports_.Timers.SetInterval(timer, milliseconds);
    }
    void RemoteLinkStep(int link, LinkStep step) override { remote_.TimerStep(link, step); }
    void ClearSpeedResult() override;
    void HideDigitPosition(int position) override { ports_.View.HideDigitPosition(position); }
    void DemoBarrierHighlight(int barrier, bool on) override {
        ports_.View.DemoBarrierHighlight(barrier, on);
    }

    // DeviceHooks
    void StatusOverrideChanged() override { ShowStatus(); }
    void HidePortChooser() override;
    void DisplayPortStateChanged() override { ShowStatus(); }
    void DeviceByteHandled() override;
    void LinkChanged(bool found, std::string_view detail) override { engine_.JournalLink(found, detail); }
    void ChosenPortTried(int com, bool missing) override { missingPort_.Tried(com, missing); }

    // ProgramActions (and the refresh's own steps, Program.cpp)
    void ShowForm() override { ports_.View.ShowForm(form_); }
    void ShowStatus() override { ShowStatusAndPublish(false); }
    void Focus(FocusTarget target) override { ports_.View.Focus(target); }
    void SetDistanceFromRemote(std::int64_t centimetres) override;
    void ShowStatusAndPublish(bool fullRefresh);
    void ShowIndicatorsIfChanged();
    void PublishRefresh(std::string_view status, bool full);
    void PublishResult(FeedResultKind kind, const ResultFields& fields, bool saved, std::uint64_t run);
    void PublishResultIfChanged();

    // The controls' reactions beyond the controllers (ProgramControls.cpp, RunOptions.cpp)
    void CheckChanged(CheckId id, bool checked);
    void RowChanged(ListId id, int row);
    void ButtonClicked(ButtonId id);
    // A run command of the engine, with the focus back in the entry box.
    void RunCommand(void (TimingEngine::*command)());
    void ClickTimeFormat(CheckId id, bool checked);
    void ClickSpeedOrPoints(CheckId id, bool checked);
    void OpenPanel(CheckId box, bool checked);
    void ClickAddonSwitch();
    void AfterSpeedChange();
    void PointsButton(int index);
    void ConfigureDisplayPort();
    void ChooseExportFile();
    void FocusText1IfRunPanelShown();
    void FocusText3IfShown();

    // The results' way out (ProgramResults.cpp)
    // The one way the export file changes (start-up, the stored folder, "..."): the result output
    // takes folder and name, a relative folder made absolute, and the journal follows the folder.
    void ChangeExportFile(const std::string& folder, const std::string& fileName);
    void JournalResultIfFinished();
    // A record meant for the export file and its outcome: into the journal, and when written to
    // the live feed as a saved result.
    void ExportAttempted(const ExportAttempt& attempt, const std::string& resultId);
    void ShowMainWindow();

    PlatformPorts ports_;
    LiveFeed feed_; // before every part that publishes into it or subscribes to it
    bool ending_ = false;
    EndingAwareQuestions questions_{ports_.Questions, ending_};
    PortTable table_;
    // A port the user may not open is named once, with how to get access.
    PortPermissionNotice portNotice_{table_, [this](std::string_view text) { ShowMessage(text); }};
    PermissionWatchedPort devicePort_{ports_.DevicePort, portNotice_};
    PermissionWatchedPort displayPort_{ports_.DisplayPort, portNotice_};
    // A chosen port whose path does not exist is named once, with the devices that do.
    MissingPortNotice missingPort_{[this](int com) { ports_.View.ShowMissingPort(table_, com); }};
    RunContext ctx_;
    FormState form_;
    ProgramFlags flags_;
    ResultOptions resultOptions_;
    WarningState warnings_;
    SpeedPanel speed_;
    ModuleSettings modules_;
    Cp1252Codec codec_;
    FileExportSink exportSink_;
    ExportWriter exports_; // before results_: it outlives the completions that call into results_
    DeviceLink link_;
    TimingEngine engine_;
    ResultOutput results_;
    JournalService journal_{feed_, JournalWriterPorts{ports_.Ui, ports_.Messages}};
    RemoteController remote_{ctx_, form_, modules_, ports_.Links, feed_, *this};
    WindowController window_{form_, ctx_, flags_, ports_.View, ports_.Pump, *this};
    TimeDisplay lastTime_;
    ModulePreview lastPreview_;
    Indicators shownIndicators_;
    std::array<BarrierRole, 3> shownRoles_{};
    bool shownRestart_ = false;
    std::string webAddress_;
    // Last: the player stops calling the sounds' failure handler before anything above goes.
    SoundController sounds_{ports_.Player, *this};
};

} // namespace qrt
