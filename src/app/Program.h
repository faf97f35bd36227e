#pragma once
// The one object that wires the parts: it owns the run context and every part's state, implements
// the engine's and the device link's hooks, keeps the main window's control values, and turns each
// display refresh into what the views show. It is plain C++: the platform reaches it through
// ports, so the whole program runs in tests without a window or a device.
//
// Every reaction to a control (a box ticked, a list row chosen, a button clicked) is one call here,
// whoever makes it: the stored settings at start-up, the console's commands, the window. Front ends
// read the run context and the form; they never write them.
//
// Ownership: the caller owns the platform ports and keeps them alive as long as the Program.
// Every call runs on the UI thread; calls marked "may re-enter" let the event loop run.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Controls.h"
#include "app/FormState.h"
#include "app/ProgramPorts.h"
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
#include "journal/JournalReader.h"
#include "journal/JournalWriter.h"
#include "protocol/Cp1252.h"
#include "remote/RemoteLinks.h"
#include "results/ExportWriter.h"
#include "results/ResultOutput.h"
#include "results/UiDispatch.h"
#include "sound/ListNavigation.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundProblems.h"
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
    SettingsStore& Store;
    ProcessControl& Process;
    UiDispatch& Ui;       // brings the export writer's and the journal's completions back to the UI thread
    LinkTransport& Links; // the remote links' conversations and the result server
    ExportSink* Exports = nullptr; // where the export records go; the file system when none is given
};

// Start-up options that shape the program's behaviour beyond the controls.
struct ProgramFlags {
    bool InstantResize = false;       // "-s": size and place changes jump instead of sliding
    bool ExitWithoutQuestion = false; // "-e"
    bool RemoteOnCommandLine = false; // "t=" or "d=": a broken-off text link ends the program
};

// The question panel as the result output sees it: a question that returns because the program is
// ending was not answered, so it counts as "no" and nothing is written or reset behind it.
class EndingAwareQuestions final : public WarningPanel {
public:
    EndingAwareQuestions(WarningPanel& panel, const bool& ending) : panel_(panel), ending_(ending) {}
    std::string Ask(int kind) override {
        if (BeforeAsking)
            BeforeAsking();
        std::string answer = panel_.Ask(kind);
        return ending_ ? std::string("nn") : answer;
    }
    void ShowWarningTicks(bool check74, bool check76) override {
        panel_.ShowWarningTicks(check74, check76);
        if (TicksChanged)
            TicksChanged(check74, check76);
    }
    std::function<void(bool, bool)> TicksChanged;
    // Runs when the question opens, before the panel waits for its answer.
    std::function<void()> BeforeAsking;

private:
    WarningPanel& panel_;
    const bool& ending_;
};

// The engine's events go to the live feed and, while one is kept, to the impulse journal.
class EngineEventTee final : public JournalSink {
public:
    explicit EngineEventTee(LiveFeed& feed) : feed_(feed) {}
    void SetJournal(JournalSink* journal) { journal_ = journal; }
    void Record(const JournalEvent& event) override {
        if (journal_ != nullptr)
            journal_->Record(event);
        feed_.PublishEngineEvent(event);
    }

private:
    LiveFeed& feed_;
    JournalSink* journal_ = nullptr;
};

// The entry box as the result output sees it: a result on the disk also goes to the live feed.
class SavedResultTee final : public ResultView {
public:
    SavedResultTee(ResultView& view, std::function<void()> saved) : view_(view), saved_(std::move(saved)) {}
    void ShowResultSaved() override {
        view_.ShowResultSaved();
        saved_();
    }

private:
    ResultView& view_;
    std::function<void()> saved_;
};

class Program final : private EngineHooks, private DeviceHooks, private RemoteHooks {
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
    const SoundState& Sounds() const { return sound_; }
    const SpeedPanel& Speed() const { return speed_; }
    const ModuleSettings& Modules() const { return modules_; }
    const ProgramFlags& Flags() const { return flags_; }
    const TimeDisplay& LastTimeDisplay() const { return lastTime_; }
    const ModulePreview& LastPreview() const { return lastPreview_; }
    std::string StatusText() const;
    // The control values as the settings store keeps them.
    ProgramSettings CurrentSettings() const;

    // --- Controls -----------------------------------------------------------------------------
    // While a reset wipes the digits, the operator's clicks, keys and commands wait for it and are
    // then handled in order with the device's bytes (TimingEngine::DeferDuringReset): true when
    // `work` was queued. The calls below queue themselves; a front end queues what it does beyond.
    bool DeferDuringReset(std::function<void()> work) { return engine_.DeferDuringReset(std::move(work)); }
    // The Click of a check box that now shows `checked`; the box may refuse and clear itself.
    void ClickCheck(CheckId id, bool checked); // may re-enter
    void SelectRow(ListId id, int row);        // may re-enter
    void SelectOption(OptionId id, int index);
    // A value assigned from outside a click (the stored settings, the command line): like the
    // window's controls, a control reacts only when its value changes; the value it already holds
    // is no click.
    void AssignCheck(CheckId id, bool checked); // may re-enter
    void AssignRow(ListId id, int row);         // may re-enter
    void AssignOption(OptionId id, int index);
    void ClickButton(ButtonId id); // may re-enter
    // A role label of a barrier: index 1 start, 2 stop, 3 split.
    void ClickRoleLabel(Barrier barrier, int roleIndex);
    // A click on row label Labrgnam(visibleRow) of the add-on list; the scroll bar Scr3.
    void ClickAddonRow(int visibleRow);
    void ScrollAddonList(int value);
    // A right press on a LS-C role label.
    void RightPressRoleLabelC();
    // The Change of Text1: typed text (UTF-8), or the console's "text". What Text1Accepts refuses
    // is dropped, and so are control characters, which no key types into the box (a tab or a line
    // end would break the export record's lines).
    void EditText1(const std::string& text);
    // Enter in Text1.
    void Text1Enter() { ClickButton(ButtonId::Command17); }
    // Text1 swallows ";" and ",": they would break the fields of the export line.
    static bool Text1Accepts(char32_t c) { return c != U';' && c != U','; }
    // The space bar, seen by the window before any control.
    void SpaceKey();
    // A simulated barrier button "LS - A" .. "LS - C" pressed (index 0..2). May re-enter.
    void PressDemoBarrier(int index);
    // A right press on the display surfaces: the information dialog.
    void ShowProgramInfo();
    // The user dragged the window; minimised or restored.
    void WindowMoved(std::int32_t left, std::int32_t top);
    void WindowMinimisedChanged(bool minimised);
    // Setting Check04/Check05 and the like from outside a click (settings, command line).
    void SetWindowPosition(std::int32_t left, std::int32_t top);
    void SetWindowHeight(std::int32_t height);
    void SetAddonActive(const std::array<bool, kAddonSlots>& active);
    void SetRemoteNames(const RemoteLinkNames& names);
    void SetExportFolder(const std::string& folder);
    void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds);
    void SetFlags(const ProgramFlags& flags) { flags_ = flags; }
    // The stored role flags as they stand; ClickRoleLabel(barrier, kRoleStartup) then repaints and
    // resends each barrier.
    void SetStoredBarrierRoles(const std::array<BarrierRole, 3>& roles) { ctx_.BarrierRoles = roles; }
    // "+c" (or nothing chosen yet, -1); the stored port row is applied only without it.
    void SelectDevicePort(int setting) { ctx_.DevicePortSetting = setting; }
    // The first-start splash: shown, its bar counting up while nothing else runs, closed later.
    void HoldFirstStartSplash(double seconds);
    void CloseSplash() { ports_.View.CloseSplash(); }
    void SetSpaceKeyControl(bool on) { ctx_.SpaceKeyControl = on; }
    void SetNoWarnings(bool on) { warnings_.NoWarnings = on; }
    void SetDemoAtStart();
    void HideExitButton();
    void HideDistanceChoice();
    void SetMarqueeText(std::string text) { ctx_.MarqueeText = std::move(text); }
    void SetWebAddress(std::string address) { webAddress_ = std::move(address); }
    void SetRunState(RunState state) { engine_.SetRunState(state, "start"); }
    void InitSounds(std::string soundFolder, std::vector<std::string> soundFiles);
    // The export folder and the dated file name of the start.
    void SetExportFile(const std::string& folder, const std::string& fileName) {
        ChangeExportFile(folder, fileName);
    }
    // The program's one CP1252 converter (display modules, stored sound names, export records).
    Cp1252Codec& Codec() { return codec_; }
    // Appends the export records off the UI thread; EndProgram drains it.
    ExportWriter& Exports() { return exports_; }

    // --- Live feed --------------------------------------------------------------------------------
    // What leaves the program beyond the window and the device: every refresh, change of phase,
    // result and engine event, for the outputs that subscribe (see LiveFeed.h).
    LiveFeed& Feed() { return feed_; }

    // --- Remote links -----------------------------------------------------------------------------
    // The link names and the command-line links at start-up, then the result server under the
    // application name; a message when it cannot serve.
    void StartRemoteLinks(const RemoteStartOptions& options, const std::string& application);
    const RemoteLinks& Remote() const { return remote_; }

    // --- Impulse journal ------------------------------------------------------------------------
    // Starts the journal in the export folder (when the setting does not switch it off); the
    // options are the writer's (tests put a slow disk there).
    void StartJournal(bool enabled, JournalWriterOptions options = {});
    // Today's journal file; empty while there is none.
    std::string JournalPath() const { return journal_ ? journal_->TodayPath() : std::string(); }
    // Today's file and the records not yet durable in it, for the journal view's worker: the one
    // call here that may come from any thread (it never waits for the disk). Empty without a journal.
    JournalSnapshot JournalSnapshotToday() const;
    // Today's records, newest first (only the ignored impulses, if asked), read at once from the
    // file and the writer's queue without waiting for the writer. Reads the whole file on the
    // calling thread: the view reads through JournalSnapshotToday on a worker instead.
    JournalReadResult JournalToday(bool ignoredOnly) const;
    // A recorded result copied back into the export file (as a new record, stamped with the time
    // it was recorded). `writtenTo`: the export files the journal says already hold it ("" for one
    // not named); when the export file is one of them, the operator is asked first. The write is
    // journaled like every export write; `done` runs with its outcome (on the UI thread). False when
    // nothing is written: no result in the record, no journal kept, or the answer was NEIN.
    // May re-enter (the question).
    bool RecoverResult(const JournalRecord& record, const std::vector<std::string>& writtenTo = {},
                       std::function<void(const AppendOutcome&)> done = {});

    // --- Panels over the run panel: extended settings, sounds, quick help -------------------------
    // (definitions in ProgramPanels.cpp and ProgramSounds.cpp)
    //
    // Text3..Text6 (index 0..3) changed by the user: the topic and item of the text remote and of the
    // display remote, at most kRemoteNameLength characters. Taken only while the window is shown;
    // a running link keeps its names until its next connect.
    void EditRemoteName(int index, const std::string& text);
    // Command31 "..." once its open dialog has closed: the chosen file (full path) names both
    // remote applications and Lblsrc1 (ChosenProgramAppName); nothing on cancel. Focus to Text3.
    void ChooseRemoteProgram(const std::optional<std::string>& chosenFile);
    // The sound panel PicC. Rows are visible rows 0..7; the view moves the focus to Picture2 or
    // Picture3 itself. Each call redraws through ShowForm when something changed.
    void ClickSoundEventRow(int visibleRow);
    void ClickSoundFileRow(int visibleRow);
    void DoubleClickSoundFileRow(int visibleRow); // the preview, whatever "Klänge aktiv" says
    void SoundEventKey(ListKey key);              // keys on Picture2
    void SoundFileKey(ListKey key);               // keys on Picture3
    void ScrollSoundEvents(int value);            // scr1
    void ScrollSoundFiles(int value);             // scr2
    // The volume knob: the press on lb2 and each move with the left button held; mouseY in twips
    // inside the knob.
    void GrabVolumeKnob(int mouseY);
    void DragVolumeKnob(int mouseY);
    // What the sound panel says about a file the player could not play; empty when nothing.
    const std::string& SoundNotice() const { return soundProblems_.Notice(); }
    // The quick-help page of a tag (HelpTagFor), with the export path and the current roles.
    QuickHelpPage QuickHelp(std::string_view tag) const;

    // --- Timers -------------------------------------------------------------------------------
    void OnTimer1(); // may re-enter
    void OnTimer2();
    void OnTimer3();

    // --- Start-up and the end -------------------------------------------------------------------
    // Demo mode switched on (CheckSP, or "+d" at start-up).
    void StartDemoMode();
    // The layout for the current mode: add-on frames, window width, timers, demo time base.
    void ApplyPanelLayout() override;
    // The main window appears; results may be saved and questions asked from now on.
    void ShowMainWindow();
    void SearchHardware() override { link_.SearchHardware(); }
    // "X": the question whether to save the configuration, then the end. May re-enter.
    void ClickExit();
    // The end without a question and without saving (SIGTERM, "quit", a broken-off text link):
    // ports closed, links ended, pending records written, then the process ends. Records the disk
    // has not taken within kExitDrainTime are given up with a message naming the journal that
    // holds them.
    void EndProgram(int exitCode = 0);
    static constexpr std::chrono::milliseconds kExitDrainTime{2000};
    bool Ending() const { return ending_; }
    // A wait (search, question) is running: its code must not resume once the program ends.
    bool InsideAWait() const { return link_.Searching() || ctx_.QuestionOpen; }

    // One full display refresh.
    void RefreshDisplay() override;
    // A message box with the program's title.
    void ShowMessage(std::string_view text) { ports_.Messages.ShowMessage(text, "QRT701"); }

private:
    // EngineHooks
    void ComputeSpeed() override;
    void WriteResults(int mode) override;
    void PlayEventSound(int eventRow) override;
    void PlayCountdownSound(int second) override;
    bool CheckUnsavedWarnings(int mode) override;
    void Beep() override;
    void SetTimerInterval(TimerId timer, int milliseconds) override;
    void RemoteLinkStep(int link, LinkStep step) override;
    void ClearSpeedResult() override;
    void HideDigitPosition(int position) override;
    void DemoBarrierHighlight(int barrier, bool on) override;

    // RemoteHooks
    void SetEntryText(std::string_view text) override;
    void SetRemoteDisplayText(std::string_view text) override;
    void SetRemoteDisplayActive(bool active) override;
    void SetRemoteDistance(std::int64_t centimetres) override;
    void ShowLinkStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour) override;
    void UntickSwitch(RemoteLink link) override;
    void EndProgramNow() override { EndProgram(0); }

    // DeviceHooks
    void StatusOverrideChanged() override;
    void HidePortChooser() override;
    void DisplayPortStateChanged() override;
    void DeviceByteHandled() override;
    void LinkChanged(bool found, std::string_view detail) override { engine_.JournalLink(found, detail); }
    void ChosenPortTried(int com, bool missing) override { missingPort_.Tried(com, missing); }

    void ShowStatus();
    void ShowForm();
    void PublishRefresh(std::string_view status);
    void PublishResultIfChanged(FeedResultKind kind);
    // The one way the export file changes (start-up, the stored folder, "..."): the result output
    // takes folder and name, a relative folder made absolute, and the journal follows the folder.
    void ChangeExportFile(const std::string& folder, const std::string& fileName);
    void JournalResultIfFinished();
    // A record meant for the export file and its outcome, into the journal.
    void JournalExport(const ExportAttempt& attempt, const std::string& resultId);
    // The record id of the latest result recorded with these fields; empty when none is known.
    std::string JournaledResultId(const ResultFields& fields) const;
    void ShowIndicatorsIfChanged();
    void AfterSpeedChange();
    void PointsButton(int index);
    void ClickTimeFormat(CheckId id, bool checked);
    void OpenPanel(CheckId box, bool checked);
    void ConfigureDisplayPort();
    void ClickKonfig();
    void Minimise();
    void ChooseExportFile();
    void ClickDemoWeiter();
    void ClickHintWeiter();
    void ClickLcdDemo();
    void Focus(FocusTarget target);
    void FocusText1IfRunPanelShown();
    void FocusText3IfShown();
    // Size and place changes: slide in small steps with events between them, or jump.
    void ChangeWindow(const WindowGeometry& target);
    void KeepInsideScreenHorizontally();

    PlatformPorts ports_;
    LiveFeed feed_; // before every part that publishes into it
    EngineEventTee engineEvents_{feed_};
    SavedResultTee entryView_{ports_.EntryView, [this] { PublishResultIfChanged(FeedResultKind::Saved); }};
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
    RemoteLinks remote_{ctx_, ports_.Links, *this};
    std::unique_ptr<JournalWriter> journal_;
    struct JournaledResult {
        std::string Id;
        ResultFields Fields;
    };
    std::vector<JournaledResult> journaledResults_; // the last few, newest last
    TimeDisplay lastTime_;
    ModulePreview lastPreview_;
    Indicators shownIndicators_;
    std::array<BarrierRole, 3> shownRoles_{};
    bool shownRestart_ = false;
    FormState form_;
    ProgramFlags flags_;
    std::string webAddress_;
    bool windowShown_ = false;
    int slideDepth_ = 0;

    // --- Panels ---
    void SoundFailed(const std::string& path);
    SoundProblems soundProblems_;
    // Last: the player stops calling SoundFailed before anything above goes.
    SoundFailureSubscription soundFailures_{ports_.Player,
                                            [this](const std::string& path) { SoundFailed(path); }};
};

} // namespace qrt
