#pragma once
// The poll loop of qrt7-devsim: one thread, one poll over the port, standard input and a signal
// pipe, with the simulator's next deadline as the timeout.

#include "lib/Options.h"

namespace qrt::devsim {

inline constexpr int kExitOk = 0;
inline constexpr int kExitPortFailed = 1;
inline constexpr int kExitUsage = 2;

// Serves the port until quit, end of the script (without --stay), SIGINT, SIGTERM or SIGHUP.
// Prints the served path as the first line of standard output.
int RunDevsim(const Options& options);

} // namespace qrt::devsim
