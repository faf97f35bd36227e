#include "app/Program.h"

#include "display/ModulePreview.h"
#include "sound/EventSounds.h"

namespace qrt {

Program::Program(PlatformPorts ports, PortTable table)
    : ports_(ports), table_(std::move(table)),
      link_(ctx_, ports.DevicePort, ports.DisplayPort, table_, ports.Pump, *this, *this),
      engine_(ctx_, link_, ports.Pump, *this),
      results_(ctx_, resultOptions_, warnings_,
               ResultPorts{ports.Clip, ports.Clock, ports.Messages, ports.Questions, ports.EntryView},
               codec_) {
    link_.AttachEngine(engine_);
}

Program::~Program() = default;

void Program::OnTimer1() {
    link_.Timer1Tick();
    engine_.Timer1Tick();
}

void Program::OnTimer2() {
    engine_.Timer2Tick();
}
void Program::OnTimer3() {
    engine_.Timer3Tick();
}

void Program::StartDemoMode() {
    ctx_.DemoMode = true;
    ports_.View.HidePortChooser();
    ApplyPanelLayout();
}

void Program::ApplyPanelLayout() {
    ports_.View.ApplyPanelLayout(ctx_.DemoMode);
    if (!ctx_.DemoMode)
        return;
    ctx_.DemoOffered = false;
    ports_.Timers.SetInterval(TimerId::Timer1, 250);
    ctx_.RunState = RunState::Nul;
    RefreshDisplay();
    ports_.Timers.SetInterval(TimerId::Timer3, 150);
}

std::string Program::StatusText() const {
    if (auto over = link_.StatusOverride())
        return *over;
    return std::string(lastTime_.StatusText);
}

void Program::RefreshDisplay() {
    lastTime_ = ComputeTimeDisplay(ctx_, ports_.View.Minimised());
    ResetIdleCounters(ctx_);
    ports_.Timers.SetInterval(TimerId::Timer2, 0);
    ctx_.Trans[13] = lastTime_.Trans13;
    ctx_.Trans[14] = lastTime_.Trans14Text();

    const ModuleContent content = BuildModuleContent(ctx_, modules_, codec_);
    link_.SendDisplayFrame(content.Bytes());
    lastPreview_ = PreviewModules(content.Bytes(), codec_);

    ShowStatus();
}

void Program::ShowStatus() {
    const auto over = link_.StatusOverride();
    const std::string_view status = over ? std::string_view(*over) : lastTime_.StatusText;
    ports_.View.ShowRefresh(RefreshOutput{lastTime_, status, lastPreview_, link_.Label3Visible()});
}

void Program::AfterSpeedChange() {
    results_.WriteResults(0);
    RefreshDisplay();
}

void Program::PointsButton(int index) {
    if (!ClickPointsButton(ctx_, speed_, index))
        return;
    AfterSpeedChange();
    results_.WriteResults(0);
    RefreshDisplay();
}

void Program::ComputeSpeed() {
    qrt::ComputeSpeed(ctx_, speed_);
    AfterSpeedChange();
}

void Program::WriteResults(int mode) {
    results_.WriteResults(mode);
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

void Program::SearchHardware() {
    link_.SearchHardware();
}

void Program::RemoteLinkStep(int, LinkStep) {
    // The remote links come with their own part; until then nothing searches for a partner.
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

void Program::StatusOverrideChanged() {
    ShowStatus();
}

void Program::HidePortChooser() {
    ports_.View.HidePortChooser();
}

void Program::DisplayPortStateChanged() {
    ShowStatus();
}

void Program::ConfigureDisplayPort() {
    link_.ConfigureDisplayPort();
    ShowStatus();
}

void Program::Shutdown() {
    link_.CloseAll();
}

} // namespace qrt
