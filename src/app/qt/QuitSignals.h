#pragma once
// SIGTERM and SIGINT end the program the one way it ends: through the given call, on the UI
// thread. A second signal ends the process at once, wherever the first one's orderly end is held
// up (a disk that does not answer, a reader that does not read). A closed standard output (SIGPIPE)
// never ends it.

#include <functional>

#include <QObject>

namespace qrt {

// Installs the handlers, once per process; a later call only replaces `onQuit` (an empty one leaves
// the event loop instead). `onQuit` runs in the event loop of `parent`'s thread for the first
// signal. The handlers restart interrupted system calls (SA_RESTART) and keep errno.
void InstallQuitSignals(QObject& parent, std::function<void()> onQuit);

} // namespace qrt
