// qrt701-console: the control program without a window, for terminals, servers and tests. It
// writes what the displays show to standard output and takes the operator's commands on standard
// input.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

#include "app/ConsoleCommands.h"
#include "app/console/ConsoleFrontEnd.h"
#include "app/console/ConsoleInput.h"
#include "app/qt/ProgramHost.h"
#include "app/qt/WebHost.h"
#include "config/CommandLine.h"
#include "config/ProgramVersion.h"

namespace {

std::string EnvOr(const char* name, const char* fallback = "") {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

} // namespace

int main(int argc, char** argv) {
    const std::string commandLine = qrt::JoinArguments(argc, argv);
    if (EnvOr("QT_QPA_PLATFORM").empty() && EnvOr("DISPLAY").empty() && EnvOr("WAYLAND_DISPLAY").empty())
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName("QRT701");
    QApplication::setApplicationVersion(
        QString::fromUtf8(qrt::kVersionText.data(), static_cast<qsizetype>(qrt::kVersionText.size())));
    QApplication::setQuitOnLastWindowClosed(false);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    qrt::ConsoleView view(stdout);
    qrt::ConsoleDialogs dialogs(stdout, ::isatty(STDIN_FILENO) == 1);
    qrt::ProgramHost host(view, dialogs, dialogs, dialogs);
    qrt::Program& program = host.Prog();
    qrt::WebHost web(host, commandLine, stdout, qrt::WebHost::FullAddress); // "Anzeige: <address>"
    host.StartLater(commandLine, [&program, &web](const qrt::StartupOutcome&) {
        const std::string journal = program.JournalPath();
        if (!journal.empty())
            std::printf("Journal: %s\n", journal.c_str());
        web.Start();
    });
    // Without the window the operator steers the run with typed commands.
    qrt::ConsoleInput console(
        STDIN_FILENO,
        [&](const std::string& line) {
            if (dialogs.Waiting()) {
                dialogs.Answer(line);
                return;
            }
            const auto reply = qrt::RunConsoleCommand(program, line);
            if (!reply.Message.empty())
                std::fprintf(stderr, "%s\n", reply.Message.c_str());
            if (reply.Quit)
                program.EndProgram(0);
        },
        [&] { dialogs.InputEnded(); });
    return host.Exec(); // ports closed at the end; nothing is saved without the operator's answer
}
