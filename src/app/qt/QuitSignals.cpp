#include "app/qt/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

namespace qrt {

namespace {

// The self-pipe: the handler writes a byte, the event loop reads it. Non-blocking on both ends, so
// neither a burst of signals nor a spurious wake-up can block; close-on-exec, so no program the
// window starts inherits it.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t signalsSeen = 0;
QPointer<QSocketNotifier> notifier;
std::function<void()> quitHandler;

void OnSignal(int signal) {
    const int savedErrno = errno;
    if (signalsSeen != 0) {
        // The first signal's end has not come through: end now, as the signal would by default.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        ::raise(signal); // delivered as soon as this handler returns
        errno = savedErrno;
        return;
    }
    signalsSeen = 1;
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
    errno = savedErrno;
}

void ReadSignalPipe() {
    char buf[64];
    while (::read(signalPipe[0], buf, sizeof buf) > 0) {
    }
    if (quitHandler)
        quitHandler();
    else
        QCoreApplication::exit(0);
}

} // namespace

void InstallQuitSignals(QObject& parent, std::function<void()> onQuit) {
    quitHandler = std::move(onQuit);
    if (signalPipe[0] < 0) {
        if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
            signalPipe[0] = signalPipe[1] = -1;
            return;
        }
        std::signal(SIGPIPE, SIG_IGN); // a write to a closed pipe fails instead of ending the process
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sa.sa_flags = SA_RESTART;
        sigemptyset(&sa.sa_mask);
        sigaddset(&sa.sa_mask, SIGTERM); // the two never interrupt each other's handler
        sigaddset(&sa.sa_mask, SIGINT);
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }
    if (notifier.isNull()) { // first call, or the object that held the notifier is gone
        notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &parent);
        QObject::connect(notifier.data(), &QSocketNotifier::activated, notifier.data(), &ReadSignalPipe);
    }
}

} // namespace qrt
