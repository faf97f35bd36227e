#pragma once
// Qt adapters of the program's platform ports shared by both front ends: the timers, the event
// pump and the end of the process.

#include <array>
#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "app/ProgramPorts.h"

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
    // How many ProcessPendingEvents calls are running right now (a wait is under way).
    int Depth() const { return depth_; }

private:
    QElapsedTimer clock_;
    int depth_ = 0;
};

// Ends the process. From the main loop it leaves the loop, so the program returns from main; from
// inside a wait (a question's nested loop, a search letting events run) it ends at once, since
// leaving the loop would let the waiting code go on as if it had been answered.
class QtProcessControl final : public ProcessControl {
public:
    explicit QtProcessControl(const QtEventPump& pump) : pump_(pump) {}
    void EndProcess(int exitCode) override;
    // Whether the last EndProcess left the main loop (false before any).
    bool Ended() const { return ended_; }
    // Runs first in EndProcess, on either way out (a front end's output written out).
    void BeforeEnd(std::function<void()> work) { beforeEnd_ = std::move(work); }

private:
    const QtEventPump& pump_;
    bool ended_ = false;
    std::function<void()> beforeEnd_;
};

} // namespace qrt
