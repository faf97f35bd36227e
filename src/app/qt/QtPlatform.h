#pragma once
// Qt adapters of the program's platform ports: timers, the event pump, and the headless console
// view with its message and question answers.

#include <array>
#include <cstdio>
#include <functional>
#include <string>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include "app/ProgramPorts.h"
#include "results/ResultPorts.h"

namespace qrt {

// Timer1, Timer2 and Timer3 as QTimers calling the handlers given.
class QtTimers final : public QObject, public TimerControl {
    Q_OBJECT
public:
    QtTimers(std::function<void()> timer1, std::function<void()> timer2, std::function<void()> timer3);
    void SetInterval(TimerId timer, int milliseconds) override;
    int Interval(TimerId timer) const;
    bool Active(TimerId timer) const;

private:
    std::array<QTimer, 3> timers_;
};

// "Let pending events run" and the busy waits, on the Qt event loop and a monotonic clock.
class QtEventPump final : public EventPump {
public:
    QtEventPump();
    void ProcessPendingEvents() override;
    void BusyWait(double seconds) override;
    double NowSeconds() override;

private:
    QElapsedTimer clock_;
};

// Writes to stdout what the displays show: one line when the phase, the status or the shown time
// changes (while the time runs: once a second), so a run can be followed in a terminal.
class ConsoleView final : public ProgramView {
public:
    explicit ConsoleView(std::FILE* out) : out_(out) {}
    bool Minimised() const override { return false; }
    void ShowRefresh(const RefreshOutput& out) override;
    void HideDigitPosition(int) override {}
    void DemoBarrierHighlight(int, bool) override {}
    void Beep() override;
    void ApplyPanelLayout(bool demoMode) override;
    void HidePortChooser() override {}
    void OpenDeviceManager(const PortTable& table) override;

    static std::string DigitsText(const TimeDisplay& t);

private:
    std::FILE* out_;
    std::string lastLine_;
    std::string lastKey_;
};

// Message boxes and questions without a window: messages go to standard error. At a terminal a
// question waits for "ja" or "nein" (with "!": do not ask again) while the program runs on;
// otherwise it is answered so that nothing is lost: a reset keeps an unsaved result, a result
// without a text is saved all the same.
class ConsoleDialogs final : public MessageSink, public WarningPanel, public ResultView {
public:
    ConsoleDialogs(std::FILE* out, bool interactive) : out_(out), interactive_(interactive) {}
    void ShowMessage(std::string_view text, std::string_view title) override;
    std::string Ask(std::string_view question) override;
    void ShowWarningTicks(bool, bool) override {}
    void ShowResultSaved() override;

    // A typed line while a question waits; false when no question waits or the line is no answer.
    bool Answer(const std::string& line);
    bool Waiting() const { return loop_ != nullptr; }
    // Standard input has ended: waiting questions take their default answer.
    void InputEnded();

private:
    std::FILE* out_;
    bool interactive_;
    QEventLoop* loop_ = nullptr;
    std::string answer_;
};

} // namespace qrt
