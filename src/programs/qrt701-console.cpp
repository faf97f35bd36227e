// qrt701-console: the control program without a window, for terminals, servers and tests. It
// writes what the displays show to standard output and takes the operator's commands on standard
// input.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>

#include "app/ConsoleCommands.h"
#include "app/Usage.h"
#include "app/console/ConsoleFrontEnd.h"
#include "app/console/ConsoleInput.h"
#include "app/console/ConsoleOutput.h"
#include "app/qt/ProgramHost.h"
#include "app/qt/QtTranslations.h"
#include "app/qt/WebHost.h"
#include "config/CommandLine.h"
#include "config/ProgramVersion.h"
#include "mqtt/MqttConfig.h"

namespace {

std::string EnvOr(const char* name, const char* fallback = "") {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (qrt::AnswerInfo(argc, argv, qrt::UsageOf::Console, qrt::kVersionText))
        return 0;
    // Our own options leave the line before the system's scanner sees it.
    const qrt::mqtt::OwnOptions own = qrt::mqtt::TakeOwnOptions(argc, argv);
    const std::string commandLine =
        qrt::JoinArguments(static_cast<int>(own.Rest.size()), own.Argv().data());
    if (EnvOr("QT_QPA_PLATFORM").empty() && EnvOr("DISPLAY").empty() && EnvOr("WAYLAND_DISPLAY").empty())
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("QRT701");
    QGuiApplication::setApplicationVersion(
        QString::fromUtf8(qrt::kVersionText.data(), static_cast<qsizetype>(qrt::kVersionText.size())));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    qrt::InstallGermanQtTexts(app); // Qt's error texts in German, as the program's own

    // Standard output and standard error through one bounded buffer: a reader that stops reading
    // never holds up the ticks, the commands or the end.
    qrt::ConsoleOutput output(STDOUT_FILENO, STDERR_FILENO);
    qrt::ConsoleView view(output);
    qrt::ConsoleDialogs dialogs(output, ::isatty(STDIN_FILENO) == 1);
    qrt::ProgramHost host(view, dialogs, dialogs, dialogs);
    host.PrintLinesWith([&output](const std::string& line) { output.Message(line); });
    host.BeforeProcessEnd([&output] { output.Flush(qrt::ConsoleOutput::kEndTime); });
    qrt::Program& program = host.Prog();
    for (const auto& m : own.Messages)
        output.Message(m);
    host.Mqtt().SetCommandLineBroker(own.Broker);
    // The broker publisher's status, one line per change ("MQTT: verbunden").
    QObject::connect(&host.Mqtt(), &qrt::mqtt::MqttService::StatusChanged,
                     [&output](const QString& text) { output.Notice(text.toStdString()); });
    // The scoreboard's address, in full: "Anzeige: <address>".
    qrt::WebHost web(host, commandLine, [&output](const std::string& line) { output.Notice(line); },
                     qrt::WebHost::FullAddress);
    host.StartLater(commandLine, [&program, &output, &web](const qrt::StartupOutcome&) {
        const std::string journal = program.JournalPath();
        if (!journal.empty())
            output.Notice("Journal: " + journal);
        web.Start();
    });
    // Without the window the operator steers the run with typed commands.
    std::function<void(const std::string&)> command = [&](const std::string& line) {
        if (program.Ending())
            return;
        const auto reply = qrt::RunConsoleCommand(program, line);
        if (!reply.Message.empty())
            output.Message(reply.Message);
        if (reply.Quit)
            program.EndProgram(0);
    };
    qrt::ConsoleInput console(
        STDIN_FILENO,
        [&](const std::string& line) {
            if (dialogs.Waiting()) {
                dialogs.Answer(line);
                return;
            }
            // A line typed while a reset is under way waits for it, in order with the device's
            // bytes; so does "quit", behind the commands before it.
            if (!program.DeferDuringReset([&command, line] { command(line); }))
                command(line);
        },
        [&] { dialogs.InputEnded(); });
    return host.Exec(); // ports closed at the end; nothing is saved without the operator's answer
}
