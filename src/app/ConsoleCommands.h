#pragma once
// Operator commands typed on standard input while the program runs without its window: the run
// buttons, the name text, the save button, demo mode and its simulated barriers.

#include <string>
#include <string_view>

#include "app/Program.h"

namespace qrt {

struct ConsoleReply {
    bool Quit = false;
    std::string Message; // printed on standard error when not empty
};

// Carries out one command line ("freigabe", "start", "stopp", "zstopp", "reset", "break", "cont",
// "text ANNA", "ok", "pkt+", "pkt-", "save", "demo", "ls a", "help", "quit"). Unknown commands only get a
// message.
ConsoleReply RunConsoleCommand(Program& program, std::string_view line);

std::string_view ConsoleHelp();

} // namespace qrt
