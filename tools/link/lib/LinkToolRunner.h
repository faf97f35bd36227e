#pragma once
// Runs one command of qrt7-link in a Qt event loop; returns the exit status.

#include "lib/LinkToolOptions.h"

namespace qrt::linktool {

int RunLinkTool(int argc, char** argv, const Options& options);

} // namespace qrt::linktool
