// qrt7-devsim: a simulated timing device on a pseudo-terminal, for people and for tests.

#include <cstdio>
#include <string_view>
#include <vector>

#include "lib/DevsimRunner.h"
#include "lib/Options.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const qrt::devsim::ParsedOptions parsed = qrt::devsim::ParseOptions(args);
    if (!parsed.Ok) {
        std::fprintf(stderr, "qrt7-devsim: %s\n", parsed.Error.c_str());
        return qrt::devsim::kExitUsage;
    }
    if (parsed.Values.Help) {
        std::fputs(qrt::devsim::HelpText().c_str(), stdout);
        return qrt::devsim::kExitOk;
    }
    return qrt::devsim::RunDevsim(parsed.Values);
}
