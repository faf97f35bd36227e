#pragma once
// The program without a window: what the displays show goes to standard output, messages to
// standard error, and questions wait for a typed answer.

#include <array>
#include <string>

#include <QEventLoop>

#include "app/ProgramPorts.h"
#include "app/console/ConsoleOutput.h"
#include "results/ResultPorts.h"

namespace qrt {

// Writes to stdout what the displays show: one line when the phase, the status or the shown time
// changes (while the time runs: once a second), so a run can be followed in a terminal. The lines
// go through the output's bounded buffer, so a reader that stops reading never holds up the
// program; when the output cannot be written any more (a closed pipe), it ends and the program
// runs on.
class ConsoleView final : public ProgramView {
public:
    explicit ConsoleView(ConsoleOutput& out) : out_(out) {}
    bool Minimised() const override { return false; }
    void ShowRefresh(const RefreshOutput& out) override;
    void ShowIndicators(const IndicatorOutput&) override {}
    void ShowForm(const FormState& form) override;
    void MoveWindow(const WindowGeometry&) override {}
    ScreenArea Screen() const override { return {}; }
    void ShowWindow() override {}
    void Minimise() override {}
    void HideDigitPosition(int) override {}
    void DemoBarrierHighlight(int, bool) override {}
    void Beep() override;
    void Focus(FocusTarget) override {}
    void OpenDeviceManager(const PortTable& table) override;
    // One line on the output; nothing when the note is taken back.
    void ShowMissingPort(const PortTable& table, int com) override;
    // Without a window there is nobody to ask: the configuration is kept as it was.
    ExitAnswer AskSaveConfiguration() override { return ExitAnswer::No; }
    std::optional<std::string> ChooseExportFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowProgramInfo(const ProgramInfo& info) override;
    bool ShowSplash() override;
    void SplashProgress(int) override {}
    void CloseSplash() override {}

    static std::string DigitsText(const TimeDisplay& t);
    bool OutputOpen() const { return out_.OutputOpen(); }

private:
    void Line(const std::string& text) { out_.Line(text); }

    ConsoleOutput& out_;
    std::string lastLine_;
    std::string lastKey_;
    bool demoShown_ = false;
    std::string shownText1_;
    std::array<std::string, 2> shownLinkStatus_;
};

// Message boxes and questions without a window: messages go to standard error. At a terminal a
// question waits for "ja" or "nein" (with "!": do not ask again) while the program runs on;
// otherwise it is answered so that nothing is lost: a reset keeps an unsaved result, a result
// without a text is saved all the same.
class ConsoleDialogs final : public MessageSink, public WarningPanel, public ResultView {
public:
    ConsoleDialogs(ConsoleOutput& out, bool interactive) : out_(out), interactive_(interactive) {}
    void ShowMessage(std::string_view text, std::string_view title) override;
    std::string Ask(int kind) override;
    void ShowWarningTicks(bool, bool) override {}
    void ShowResultSaved() override;

    // A typed line while a question waits; false when no question waits or the line is no answer.
    bool Answer(const std::string& line);
    bool Waiting() const { return loop_ != nullptr; }
    // Standard input has ended: waiting questions take their default answer.
    void InputEnded();

private:
    void Print(const std::string& text) { out_.Notice(text); }

    ConsoleOutput& out_;
    bool interactive_;
    QEventLoop* loop_ = nullptr;
    std::string answer_;
};

} // namespace qrt
