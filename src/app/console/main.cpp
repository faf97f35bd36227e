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
#include "app/Program.h"
#include "app/Startup.h"
#include "app/console/ConsoleFrontEnd.h"
#include "app/console/ConsoleInput.h"
#include "app/qt/LazySoundPlayer.h"
#include "app/qt/QtPlatform.h"
#include "app/qt/QuitSignals.h"
#include "config/CommandLine.h"
#include "config/qt/IniSettingsStore.h"
#include "device/qt/QtSerialPort.h"
#include "results/LocalClock.h"
#include "results/qt/QtClipboard.h"
#include "results/qt/QtUiDispatch.h"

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
    QApplication::setQuitOnLastWindowClosed(false);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    qrt::QtSerialPort devicePort;
    qrt::QtSerialPort displayPort;
    qrt::QtEventPump pump;
    qrt::QtProcessControl process(pump);
    qrt::ConsoleView view(stdout);
    qrt::ConsoleDialogs dialogs(stdout, ::isatty(STDIN_FILENO) == 1);
    qrt::QtClipboard clipboard;
    qrt::LocalClock clock;
    qrt::LazySoundPlayer player;
    qrt::IniSettingsStore store;
    qrt::QtUiDispatch ui;
    qrt::Program* programPtr = nullptr;
    qrt::QtTimers timers([&] { programPtr->OnTimer1(); }, [&] { programPtr->OnTimer2(); },
                         [&] { programPtr->OnTimer3(); });

    qrt::PlatformPorts ports{devicePort, displayPort, pump,    timers, view,  clipboard, clock,
                             dialogs,    dialogs,     dialogs, player, store, process,   ui};
    qrt::Program program(ports, qrt::PortTable::ForThisPlatform());
    programPtr = &program;
    // Ends the same way wherever the signal finds the program, also inside a search or a question:
    // ports closed, nothing saved, and no waiting code resumes.
    qrt::InstallQuitSignals(app, [&program] { program.EndProgram(0); });

    qrt::StartupInputs in;
    in.CommandLine = commandLine;
    in.ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
    in.SoundFolderOverride = EnvOr("QRT701_SOUND_DIR");
    in.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    in.Now = clock.Now();

    // Timer1 already runs while the start-up waits (1000 ms until a device answers).
    timers.SetInterval(qrt::TimerId::Timer1, 1000);
    QTimer::singleShot(0, &app, [&] {
        const auto outcome = qrt::RunStartup(program, store, in);
        for (const auto& m : outcome.Messages)
            std::fprintf(stderr, "qrt701: %s\n", m.c_str());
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
    const int rc = QApplication::exec();
    program.EndProgram(rc); // ports closed; nothing is saved without the operator's answer
    return rc;
}
