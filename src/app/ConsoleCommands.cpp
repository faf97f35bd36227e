#include "app/ConsoleCommands.h"

#include <cctype>

namespace qrt {

namespace {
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
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
    auto& engine = program.Engine();
    auto& ctx = program.Context();

    if (word.empty())
        return {};
    if (word == "quit")
        return {true, {}};
    if (word == "help")
        return {false, std::string(ConsoleHelp())};
    if (word == "freigabe")
        engine.ReleaseStart();
    else if (word == "start")
        engine.StartRun();
    else if (word == "stopp") {
        if (ctx.Ui.StopButtonEnabled)
            engine.StopRun();
    } else if (word == "zstopp")
        engine.StopAtLastSplit();
    else if (word == "reset")
        engine.ResetRun();
    else if (word == "break")
        engine.BreakRun();
    else if (word == "cont")
        engine.ContinueRun();
    else if (word == "text") {
        ctx.Text1 = std::string(rest);
        engine.ConfirmText();
    } else if (word == "ok")
        engine.ConfirmText();
    else if (word == "pkt+")
        program.PointsButton(0);
    else if (word == "pkt-")
        program.PointsButton(1);
    else if (word == "geraete")
        program.OpenDeviceManager();
    else if (word == "save")
        program.Results().Save();
    else if (word == "demo") {
        if (!ctx.DemoOffered || ctx.DemoMode)
            return {false, "DEMO wird nicht angeboten"};
        program.StartDemoMode();
    } else if (word == "ls") {
        if (!ctx.DemoMode)
            return {false, "ls: nur im Demo-Modus"};
        if (rest == "a")
            engine.SimulateBarrier(Barrier::A);
        else if (rest == "b")
            engine.SimulateBarrier(Barrier::B);
        else if (rest == "c")
            engine.SimulateBarrier(Barrier::C);
        else
            return {false, "ls: a, b oder c"};
    } else {
        return {false, "unbekannter Befehl: " + std::string(word) + " (help)"};
    }
    return {};
}

} // namespace qrt
