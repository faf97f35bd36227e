// Wiring of the parts, the display refresh, the timers and the hooks of the engine and the link.

#include "app/Program.h"

#include <algorithm>
#include <chrono>

#include "config/ControlLists.h"
#include "config/StartupOverrides.h"
#include "display/ModulePreview.h"
#include "journal/JournalRecord.h"
#include "results/ResultFields.h"
#include "sound/EventSounds.h"

namespace qrt {

Program::Program(PlatformPorts ports, PortTable table)
    : ports_(ports), table_(std::move(table)),
      exports_(ports.Exports != nullptr ? *ports.Exports : exportSink_, ports.Ui),
      link_(ctx_, devicePort_, displayPort_, table_, ports.Pump, *this, *this),
      engine_(ctx_, link_, ports.Pump, *this),
      results_(ctx_, resultOptions_, warnings_,
               ResultPorts{ports.Clip, ports.Clock, ports.Messages, questions_, entryView_}, codec_,
               exports_) {
    link_.AttachEngine(engine_);
    engine_.SetJournal(&engineEvents_);
    // Every record meant for the export file goes into the journal with what became of it.
    results_.SetExportObserver(
        [this](const ExportAttempt& attempt) { JournalExport(attempt, JournaledResultId(attempt.Fields)); });
    // "Meldung NICHT wieder anzeigen !" answered: "Warnungen" shows that both questions are off.
    questions_.TicksChanged = [this](bool check74, bool check76) {
        form_.Check(CheckId::Check74).Value = check74;
        form_.Check(CheckId::Check76).Value = check76;
        ShowForm();
    };
    // Work that waited for a reset is not held up by a question asked behind it: the run goes on
    // while a question is open.
    questions_.BeforeAsking = [this] { engine_.RunDeferred(); };
    // The controls as the control initialisation leaves them, before the stored settings.
    form_.Check(CheckId::Check74).Value = true;
    form_.Check(CheckId::Check77).Value = true;
    form_.Check(CheckId::Check04).Value = true;
    // The boxes and labels show what their parts hold, so that a stored value a control already
    // shows, which makes no click, leaves nothing behind.
    form_.Check(CheckId::Check08).Value = sound_.Check08;
    form_.Check(CheckId::Check09).Value = resultOptions_.Check09;
    form_.Check(CheckId::Check11).Value = resultOptions_.Check11;
    ctx_.Ui.Label7 = TimingEngine::AutoLabelText(ctx_.AutoResetTime);
    speed_.LabSF21 = DistanceText(ctx_.Distance);
    form_.Check(CheckId::Check12).Visible = false;
    form_.Check(CheckId::Check13).Visible = false;
    form_.Check(CheckId::CheckSD).Visible = false;
    form_.Row(ListId::Combo10) = -1;
    form_.Row(ListId::Combo12) = -1;
    form_.Row(ListId::Combo5) = -1;
    form_.Window = WindowGeometry{0, 0, kBaseWidth, kUnfoldedHeight};
}

Program::~Program() {
    engine_.SetJournal(nullptr);
    engineEvents_.SetJournal(nullptr);
    journal_.reset(); // writes what is queued
}

// --- Timers -----------------------------------------------------------------------------------

void Program::OnTimer1() {
    // Behind the device's bytes that wait for a reset: the link supervision counts them in order,
    // and a search never waits for an answer that is held back.
    if (DeferDuringReset([this] { OnTimer1(); }))
        return;
    link_.Timer1Tick();
    engine_.Timer1Tick();
    ShowIndicatorsIfChanged();
}

void Program::OnTimer2() {
    engine_.Timer2Tick();
}

void Program::OnTimer3() {
    engine_.Timer3Tick();
    ShowIndicatorsIfChanged();
}

// --- Refresh ----------------------------------------------------------------------------------

std::string Program::StatusText() const {
    if (auto over = link_.StatusOverride())
        return *over;
    return std::string(lastTime_.StatusText);
}

void Program::RefreshDisplay() {
    lastTime_ = ComputeTimeDisplay(ctx_, ports_.View.Minimised());
    ResetIdleCounters(ctx_);
    ports_.Timers.SetInterval(TimerId::Timer2, 0);
    ctx_.Trans[kTransState] = lastTime_.Trans13;
    ctx_.Trans[kTransTime] = lastTime_.Trans14Text();

    const ModuleContent content = BuildModuleContent(ctx_, modules_, codec_);
    link_.SendDisplayFrame(content.Bytes());
    lastPreview_ = PreviewModules(content.Bytes(), codec_);

    ShowStatus();
    remote_.DisplayRefreshed(ctx_.Trans);
}

void Program::PublishRefresh(std::string_view status) {
    FeedRefresh r;
    r.Phase = ctx_.RunState;
    r.RunTime = ctx_.RunTime;
    r.TimeFormat = ctx_.TimeFormat;
    r.Digits = ShownDigits(lastTime_, ctx_.TimeFormat);
    r.DigitColour = lastTime_.DigitColour;
    r.Status = std::string(status);
    r.NameText = ctx_.Text1;
    for (int i = 0; i < lastPreview_.Groups && i < kPreviewLabelCount; ++i)
        r.Modules.emplace_back(lastPreview_.Label5[static_cast<std::size_t>(i)].Text());
    feed_.PublishRefresh(r);
}

void Program::PublishResultIfChanged(FeedResultKind kind) {
    if (ctx_.RunState != RunState::Fin)
        return;
    FeedResult r;
    r.Kind = kind;
    r.Run = ctx_.ResultGeneration;
    r.Saved = ctx_.ResultSaved;
    r.Fields = BuildResultFields(ctx_);
    r.EndTime = ctx_.RunTime;
    r.Splits.assign(ctx_.SplitTimes.begin(),
                    ctx_.SplitTimes.begin() +
                        std::clamp(ctx_.SplitCount, 0, static_cast<int>(ctx_.SplitTimes.size())));
    r.TimeFormat = ctx_.TimeFormat;
    r.Text = ctx_.ConfirmedText;
    while (!r.Text.empty() && r.Text.back() == ' ')
        r.Text.pop_back();
    r.SpeedShown = (form_.AddonActive[kSpeedAddon] || ctx_.DemoMode) && ctx_.SpeedMode != 0;
    r.Speed = ctx_.Speed;
    r.SpeedInMps = ctx_.SpeedInMps != 0;
    r.SpeedText = speed_.LabSF22;
    r.PointsShown = form_.AddonActive[kPointsAddon] || ctx_.DemoMode;
    r.Points = ctx_.Points;
    const auto& last = feed_.Snapshot().LastResult;
    if (last && last->Run == r.Run && last->Saved == r.Saved && last->Fields == r.Fields &&
        last->SpeedShown == r.SpeedShown && last->PointsShown == r.PointsShown && last->Kind == r.Kind)
        return;
    r.Time = FormatJournalTime(LocalJournalTime(std::chrono::system_clock::now()));
    r.RecordId = JournaledResultId(r.Fields); // the journal's record of this result, when one is kept
    feed_.PublishResult(r);
}

void Program::ShowStatus() {
    const auto over = link_.StatusOverride();
    const std::string_view status = over ? std::string_view(*over) : lastTime_.StatusText;
    shownIndicators_ = ctx_.Ui;
    PublishRefresh(status);
    ports_.View.ShowRefresh(RefreshOutput{lastTime_, status, lastPreview_, link_.Label3Visible(),
                                          IndicatorOutput{ctx_.Ui, ctx_.BarrierRoles, ctx_.RestartEnabled},
                                          ctx_.Text1, ctx_.Text1Colour, ctx_.TimeFormat});
}

void Program::ShowIndicatorsIfChanged() {
    const Indicators& ui = ctx_.Ui;
    const Indicators& shown = shownIndicators_;
    if (ui.Led == shown.Led && ui.Label9 == shown.Label9 && ui.LblErrVisible == shown.LblErrVisible &&
        ui.Lbler2Visible == shown.Lbler2Visible && ui.Lbler2Code == shown.Lbler2Code &&
        ui.Label7 == shown.Label7 && ui.Label7Visible == shown.Label7Visible &&
        ui.Check04Enabled == shown.Check04Enabled && ui.StopButtonEnabled == shown.StopButtonEnabled &&
        ui.DemoBarrierHighlighted == shown.DemoBarrierHighlighted && ctx_.BarrierRoles == shownRoles_ &&
        ctx_.RestartEnabled == shownRestart_)
        return;
    shownIndicators_ = ui;
    shownRoles_ = ctx_.BarrierRoles;
    shownRestart_ = ctx_.RestartEnabled;
    ports_.View.ShowIndicators(IndicatorOutput{ctx_.Ui, ctx_.BarrierRoles, ctx_.RestartEnabled});
}

void Program::ShowForm() {
    ports_.View.ShowForm(form_);
}

// --- Speed and points ---------------------------------------------------------------------------

void Program::AfterSpeedChange() {
    WriteResults(0);
    RefreshDisplay();
}

void Program::PointsButton(int index) {
    if (!ClickPointsButton(ctx_, speed_, index))
        return;
    AfterSpeedChange();
    WriteResults(0);
    RefreshDisplay();
}

// --- Engine hooks -------------------------------------------------------------------------------

void Program::ComputeSpeed() {
    qrt::ComputeSpeed(ctx_, speed_);
    AfterSpeedChange();
}

void Program::WriteResults(int mode) {
    // The result is in the journal before its export record is handed over (and before a question
    // lets anything else happen).
    JournalResultIfFinished();
    results_.WriteResults(mode);
    PublishResultIfChanged(FeedResultKind::Updated);
    remote_.ItemsChanged(ctx_.Trans);
}

void Program::PlayEventSound(int eventRow) {
    qrt::PlayEventSound(sound_, ports_.Player, eventRow);
}

void Program::PlayCountdownSound(int second) {
    qrt::PlayCountdownSound(sound_, ports_.Player, second);
}

bool Program::CheckUnsavedWarnings(int mode) {
    return results_.CheckUnsavedWarnings(mode);
}

void Program::Beep() {
    ports_.View.Beep();
}

void Program::SetTimerInterval(TimerId timer, int milliseconds) {
    ports_.Timers.SetInterval(timer, milliseconds);
}

void Program::RemoteLinkStep(int link, LinkStep step) {
    remote_.TimerStep(link, step);
}

void Program::DeviceByteHandled() {
    ShowIndicatorsIfChanged();
    remote_.ItemsChanged(ctx_.Trans); // trans12's plain split value goes out at once
}

void Program::ClearSpeedResult() {
    qrt::ClearSpeedResult(speed_);
}

void Program::HideDigitPosition(int position) {
    ports_.View.HideDigitPosition(position);
}

void Program::DemoBarrierHighlight(int barrier, bool on) {
    ports_.View.DemoBarrierHighlight(barrier, on);
}

// --- Device hooks -------------------------------------------------------------------------------

void Program::StatusOverrideChanged() {
    ShowStatus();
}

void Program::HidePortChooser() {
    form_.Picture7 = false;
    ShowForm();
}

void Program::DisplayPortStateChanged() {
    ShowStatus();
}

void Program::ConfigureDisplayPort() {
    link_.ConfigureDisplayPort();
    ShowStatus();
}

// --- Demo mode ----------------------------------------------------------------------------------

void Program::StartDemoMode() {
    form_.Picture7 = false;
    ctx_.DemoMode = true;
    ApplyPanelLayout();
}

void Program::SetDemoAtStart() {
    ctx_.DemoMode = true;
    ctx_.DemoAtStart = true;
}

void Program::PressDemoBarrier(int index) {
    if (DeferDuringReset([=, this] { PressDemoBarrier(index); }))
        return;
    if (!ctx_.DemoMode || index < 0 || index > 2)
        return;
    engine_.SimulateBarrier(static_cast<Barrier>(index));
    ShowIndicatorsIfChanged();
}

void Program::ClickDemoWeiter() {
    form_.FrameDEMbShown = true;
}

void Program::ClickHintWeiter() {
    if (!form_.LcdDemoShown)
        form_.DemoHintIndex = (form_.DemoHintIndex + 1) % kDemoHintPages;
    else
        form_.DisplayHintIndex = (form_.DisplayHintIndex + 1) % kDemoHintPages;
}

void Program::ClickLcdDemo() {
    form_.LcdDemoShown = !form_.LcdDemoShown;
}

// --- Sounds -------------------------------------------------------------------------------------

void Program::InitSounds(std::string soundFolder, std::vector<std::string> soundFiles) {
    InitSoundState(sound_, std::move(soundFolder), std::move(soundFiles), ports_.Player);
}

void Program::SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) {
    auto& events = sound_.Events;
    bool any = false;
    for (std::size_t row = 0; row < sounds.size() && row < events.size(); ++row) {
        if (!sounds[row].Assigned())
            continue;
        events[row].SoundFile = sounds[row].FileName;
        events[row].Volume = std::to_string(sounds[row].Volume);
        any = true;
    }
    if (any)
        ports_.Player.Prepare(); // now, not at the first sound of a run
}

} // namespace qrt
