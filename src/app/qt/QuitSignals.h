#pragma once
// SIGTERM and SIGINT end the program the one way it ends: through the given call, on the UI
// thread. A closed standard output (SIGPIPE) never ends it.

#include <functional>

#include <QObject>

namespace qrt {

// Installs the handlers; `onQuit` runs in the event loop once per signal.
void InstallQuitSignals(QObject& parent, std::function<void()> onQuit);

} // namespace qrt
