// qrt7-link: a partner for the local link protocol, for people and for tests.

#include <cstdio>
#include <string_view>
#include <vector>

#include "lib/LinkToolOptions.h"
#include "lib/LinkToolRunner.h"

int main(int argc, char** argv) {
    // Skips the program name when argc is above zero.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const qrt::linktool::ParsedOptions parsed = qrt::linktool::ParseOptions(args);
    if (!parsed.Ok) {
        std::fprintf(stderr, "qrt7-link: %s\n", parsed.Error.c_str());
        return qrt::linktool::kExitUsage;
    }
    // Help is answered here without creating a QCoreApplication. Only the other commands pass the
    // full argc and argv on to Qt.
    if (parsed.Values.Cmd == qrt::linktool::Command::Help) {
        std::fputs(qrt::linktool::HelpText().c_str(), stdout);
        return qrt::linktool::kExitOk;
    }
    return qrt::linktool::RunLinkTool(argc, argv, parsed.Values);
}
