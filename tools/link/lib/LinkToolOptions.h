#pragma once
// The command line of qrt7-link and the way it prints values.

#include <string>
#include <string_view>
#include <vector>

namespace qrt::linktool {

enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitNoPartner = 2, // nobody serves the name, or the partner answered with an error
    kExitClosed = 3,    // the partner closed the link
    kExitNameTaken = 4, // serve: the name cannot be served
};

enum class Command { Help, Serve, Watch, Get };

struct Options {
    Command Cmd = Command::Help;
    std::string App;
    std::string Topic;
    std::vector<std::string> Items; // one for serve and get, one or more for watch
};

struct ParsedOptions {
    bool Ok = false;
    std::string Error;
    Options Values;
};

ParsedOptions ParseOptions(const std::vector<std::string_view>& args);
std::string HelpText();

// A value on one line: control characters as \n, \r, \t or \xNN, a backslash doubled.
std::string EscapeValue(std::string_view value);

} // namespace qrt::linktool
