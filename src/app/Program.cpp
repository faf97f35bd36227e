// Wiring of the parts, the display refresh and what it hands to the live feed, the timers and the
// hooks of the engine and the device link.

#include "app/Program.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "config/ControlLists.h"
#include "config/StartupOverrides.h"
#include "display/ModulePreview.h"
#include "journal/JournalRecord.h"
#include "results/ResultFields.h"

namespace qrt {

Program::Program(PlatformPorts ports, PortTable table)
    : ports_(ports), table_(std::move(table)),
      exports_(ports.Exports != nullptr ? *ports.Exports : exportSink_, ports.Ui),
      link_(ctx_, devicePort_, displayPort_, table_, ports.Pump, *this, *this),
      engine_(ctx_, link_, ports.Pump, *this),
      results_(ctx_, resultOptions_, warnings_,
               ResultPorts{ports.Clip, ports.Clock, ports.Messages, questions_, ports.EntryView}, codec_,
               exports_) {
    link_.AttachEngine(engine_);
    // The engine reports every impulse, command, change of phase and result to the live feed; the
    // journal takes them from there.
    engine_.SetJournal(&feed_);
    // Every record meant for the export file goes into the journal with what became of it.
    results_.SetExportObserver([this](const ExportAttempt& attempt) {
        ExportAttempted(attempt, journal_.ResultIdFor(attempt.Fields));
    });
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
    form_.Check(CheckId::Check08).Value = sounds_.State().Check08;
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

    ShowStatusAndPublish(true); // the result server writes trans13 and trans14 from the feed
}

void Program::ShowStatusAndPublish(bool fullRefresh) {
    const auto over = link_.StatusOverride();
    const std::string_view status = over ? std::string_view(*over) : lastTime_.StatusText;
    shownIndicators_ = ctx_.Ui;
    PublishRefresh(status, fullRefresh);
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

// --- The live feed ------------------------------------------------------------------------------

void Program::PublishRefresh(std::string_view status, bool full) {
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
    r.Full = full;
    feed_.PublishRefresh(r);
}

namespace {

std::int32_t FieldValue(const std::string& field) {
    std::int32_t value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

} // namespace

void Program::PublishResult(FeedResultKind kind, const ResultFields& fields, bool saved, std::uint64_t run) {
    // Everything from the fields: a record that reaches the disk after a reset is still that run's.
    FeedResult r;
    r.Kind = kind;
    r.Run = run;
    r.Saved = saved;
    r.Fields = fields;
    r.EndTime = FieldValue(fields[kFieldEndTime]);
    int splits = 0; // the splits after the last one taken are zero in the record
    for (int i = 0; i < kFieldEndTime; ++i)
        if (FieldValue(fields[static_cast<std::size_t>(i)]) != 0)
            splits = i + 1;
    for (int i = 0; i < splits; ++i)
        r.Splits.push_back(FieldValue(fields[static_cast<std::size_t>(i)]));
    r.TimeFormat = ctx_.TimeFormat;
    r.Text = fields[kFieldText];
    while (!r.Text.empty() && r.Text.back() == ' ')
        r.Text.pop_back();
    r.Speed = FieldValue(fields[kFieldSpeed]);
    r.SpeedInMps = ctx_.SpeedInMps != 0;
    r.SpeedShown = (form_.AddonActive[kSpeedAddon] || ctx_.DemoMode) && ctx_.SpeedMode != 0;
    r.SpeedText = SpeedText(r.Speed, ctx_.SpeedInMps);
    r.PointsShown = form_.AddonActive[kPointsAddon] || ctx_.DemoMode;
    r.Points = FieldValue(fields[kFieldPoints]) / 100;
    r.Time = FormatJournalTime(LocalJournalTime(std::chrono::system_clock::now()));
    r.RecordId = journal_.ResultIdFor(fields); // the journal's record of this result, when one is kept
    // Once per change: a result written twice ("Auto Save" and the finish's two updates) or
    // recomputed unchanged goes out once; after its "saved" the same values need no "updated".
    if (const auto& last = feed_.Snapshot().LastResult;
        last && last->Run == r.Run && last->Fields == r.Fields && last->Saved == r.Saved &&
        last->SpeedShown == r.SpeedShown && last->PointsShown == r.PointsShown &&
        (last->Kind == r.Kind || last->Kind == FeedResultKind::Saved))
        return;
    feed_.PublishResult(r);
}

void Program::PublishResultIfChanged() {
    if (ctx_.RunState == RunState::Fin)
        PublishResult(FeedResultKind::Updated, BuildResultFields(ctx_), ctx_.ResultSaved,
                      ctx_.ResultGeneration);
}

// --- Results, speed and points ------------------------------------------------------------------

void Program::WriteResults(int mode) {
    // The result is in the journal before its export record is handed over (and before a question
    // lets anything else happen).
    JournalResultIfFinished();
    results_.WriteResults(mode);
    PublishResultIfChanged();
    feed_.PublishTransferItems(ctx_.Trans);
}

void Program::ComputeSpeed() {
    qrt::ComputeSpeed(ctx_, speed_);
    AfterSpeedChange();
}

void Program::ClearSpeedResult() {
    qrt::ClearSpeedResult(speed_);
}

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

void Program::SetDistanceFromRemote(std::int64_t centimetres) {
    qrt::SetRemoteDistance(ctx_, speed_, centimetres);
    AfterSpeedChange();
}

// --- Device hooks -------------------------------------------------------------------------------

void Program::HidePortChooser() {
    form_.Picture7 = false;
    ShowForm();
}

void Program::DeviceByteHandled() {
    ShowIndicatorsIfChanged();
    feed_.PublishTransferItems(ctx_.Trans); // trans12's plain split value goes out at once
}

void Program::ConfigureDisplayPort() {
    link_.ConfigureDisplayPort();
    ShowStatus();
}

// --- Demo mode and the layout -------------------------------------------------------------------

void Program::StartDemoMode() {
    form_.Picture7 = false;
    ctx_.DemoMode = true;
    ApplyPanelLayout();
}

void Program::ApplyPanelLayout() {
    const std::int32_t width = window_.LayoutAddons(ctx_.DemoOffered);
    if (ctx_.DemoMode) {
        // The demo time base: no device is searched, ticks come from Timer3.
        ctx_.DemoOffered = false;
        ports_.Timers.SetInterval(TimerId::Timer1, kTimer1ConnectedMs);
        engine_.SetRunState(RunState::Nul, "DEMO");
        RefreshDisplay();
        ports_.Timers.SetInterval(TimerId::Timer3, kTimer3DemoMs);
    }
    // A hidden clipboard option would still put its field on the clipboard: it is cleared.
    for (CheckId id : {CheckId::Check12, CheckId::Check13}) {
        if (form_.Check(id).Visible)
            continue;
        form_.Check(id).Value = false;
        (id == CheckId::Check12 ? resultOptions_.Check12 : resultOptions_.Check13) = false;
    }
    ShowForm();
    window_.FitWidth(width);
}

void Program::PressDemoBarrier(int index) {
    if (DeferDuringReset([=, this] { PressDemoBarrier(index); }))
        return;
    if (!ctx_.DemoMode || index < 0 || index > 2)
        return;
    engine_.SimulateBarrier(static_cast<Barrier>(index));
    ShowIndicatorsIfChanged();
}

// --- Panels -------------------------------------------------------------------------------------

void Program::EditRemoteName(int index, const std::string& text) {
    if (window_.Shown())
        remote_.EditName(index, text);
}

QuickHelpPage Program::QuickHelp(std::string_view tag) const {
    return ComposeQuickHelp(tag, HelpContext{resultOptions_.ExportPath, ctx_.BarrierRoles});
}

} // namespace qrt
