#include "app/qt/QtPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QCoreApplication>
#include <QThread>

namespace qrt {

QtTimers::QtTimers(std::function<void()> timer1, std::function<void()> timer2, std::function<void()> timer3) {
    const std::array<std::function<void()>, 3> handlers = {std::move(timer1), std::move(timer2),
                                                           std::move(timer3)};
    for (std::size_t i = 0; i < 3; ++i) {
        timers_[i].setTimerType(Qt::PreciseTimer);
        QObject::connect(&timers_[i], &QTimer::timeout, this, handlers[i]);
    }
}

void QtTimers::SetInterval(TimerId timer, int milliseconds) {
    auto& t = timers_[static_cast<std::size_t>(timer)];
    if (milliseconds <= 0) {
        t.stop();
        return;
    }
    if (t.isActive() && t.interval() == milliseconds)
        return; // arming again must not push the next tick away
    t.start(milliseconds);
}

int QtTimers::Interval(TimerId timer) const {
    return timers_[static_cast<std::size_t>(timer)].interval();
}
bool QtTimers::Active(TimerId timer) const {
    return timers_[static_cast<std::size_t>(timer)].isActive();
}

QtEventPump::QtEventPump() {
    clock_.start();
}

void QtEventPump::ProcessPendingEvents() {
    ++depth_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --depth_;
    // Waits call this in a loop until their deadline: a short pause keeps them from spinning.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}

void QtEventPump::BusyWait(double seconds) {
    // Busy by design: nothing is handled meanwhile. Sleeping keeps the processor free.
    const double end = NowSeconds() + seconds;
    while (NowSeconds() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

double QtEventPump::NowSeconds() {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

void QtProcessControl::EndProcess(int exitCode) {
    if (beforeEnd_)
        beforeEnd_();
    std::fflush(nullptr);
    if (pump_.Depth() > 0 || QThread::currentThread()->loopLevel() > 1)
        std::_Exit(exitCode); // ports and links are closed already; nothing must resume
    ended_ = true;
    QCoreApplication::exit(exitCode);
}

} // namespace qrt
