/*
 * Turns one typed console line into the same button, check and text calls on Program that the
 * window would make, and answers whether to quit and what to print. The first word picks the
 * action, and the trimmed remainder is the argument for "text" and "ls". Most commands give an
 * empty reply. Only help, quit and refused or unknown commands fill one in.
 */
#include "app/ConsoleCommands.h"

#include <cctype>

namespace qrt {

namespace {
// Each char goes to std::isspace as unsigned char, because passing a negative char value is
// undefined.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}
} // namespace

std::string_view ConsoleHelp() {
    return "commands: freigabe, start, stopp, zstopp, reset, break, cont, text NAME, ok, save, "
           "pkt+, pkt-, geraete, demo, ls a|b|c (demo mode), help, quit";
}

ConsoleReply RunConsoleCommand(Program& program, std::string_view line) {
    line = Trim(line);
    const auto space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    // Without a blank, rest stays empty, so a bare "ls" falls through to the usage message.
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
    const auto& ctx = program.Context();

    if (word.empty())
        return {};
    if (word == "quit")
        return {true, {}};
    if (word == "help")
        return {false, std::string(ConsoleHelp())};
    if (word == "freigabe")
        program.ClickButton(ButtonId::Command2);
    else if (word == "start")
        program.ClickButton(ButtonId::Command14);
    else if (word == "stopp")
        program.ClickButton(ButtonId::Command8);
    else if (word == "zstopp")
        program.ClickButton(ButtonId::Command11);
    else if (word == "reset")
        program.ClickButton(ButtonId::Command1);
    else if (word == "break")
        program.ClickButton(ButtonId::Command4_0);
    else if (word == "cont")
        program.ClickButton(ButtonId::Command4_1);
    else if (word == "text") {
        // The name goes into Text1 first and is then confirmed as if Enter were pressed, so "text
        // ANNA" acts like typing the name and confirming it.
        program.EditText1(std::string(rest));
        program.Text1Enter();
    } else if (word == "ok")
        program.Text1Enter();
    else if (word == "pkt+")
        program.ClickButton(ButtonId::Command6_0);
    else if (word == "pkt-")
        program.ClickButton(ButtonId::Command6_1);
    else if (word == "geraete")
        program.ClickButton(ButtonId::Command32);
    else if (word == "save")
        program.ClickButton(ButtonId::Command12);
    else if (word == "demo") {
        // Demo is refused when it is not offered and also once demo mode is already on.
        if (!ctx.DemoOffered || ctx.DemoMode)
            return {false, "DEMO wird nicht angeboten"};
        program.ClickCheck(CheckId::CheckSP, true);
    } else if (word == "ls") {
        if (!ctx.DemoMode)
            return {false, "ls: nur im Demo-Modus"};
        if (rest == "a")
            program.PressDemoBarrier(0);
        else if (rest == "b")
            program.PressDemoBarrier(1);
        else if (rest == "c")
            program.PressDemoBarrier(2);
        else
            return {false, "ls: a, b oder c"};
    } else {
        return {false, "unbekannter Befehl: " + std::string(word) + " (help)"};
    }
    return {};
}

} // namespace qrt
