#include "app/qt/QuitSignals.h"

#include <csignal>
#include <unistd.h>

#include <QSocketNotifier>

namespace qrt {

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

} // namespace

void InstallQuitSignals(QObject& parent, std::function<void()> onQuit) {
    std::signal(SIGPIPE, SIG_IGN); // a write to a closed pipe fails instead of ending the process
    if (signalPipe[0] < 0 && ::pipe(signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &parent);
    QObject::connect(notifier, &QSocketNotifier::activated, &parent, [onQuit] {
        char c;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
        onQuit();
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

} // namespace qrt
