#pragma once
// The Qt side of waiting in a test: a QCoreApplication for tests without a window, and letting its
// event loop run until a condition holds or a deadline passes.

#include <functional>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace qrt::test {

// Makes the process's QCoreApplication once, named `name`; it lives until the process ends.
inline void EnsureCoreApplication(const char* name) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv);
}

// Runs the event loop until `done` holds or `timeoutMs` pass; true when it holds.
inline bool ProcessEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace qrt::test
