// qrt701: the control program. Until the main window exists it runs headless and writes what the
// displays show to standard output.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include "app/ConsoleCommands.h"
#include "app/Program.h"
#include "app/Startup.h"
#include "app/qt/ConsoleInput.h"
#include "app/qt/LazySoundPlayer.h"
#include "app/qt/QtPlatform.h"
#include "config/CommandLine.h"
#include "config/qt/IniSettingsStore.h"
#include "device/qt/QtSerialPort.h"
#include "results/LocalClock.h"
#include "results/qt/QtClipboard.h"
#include "results/qt/QtUiDispatch.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop, so the program closes its ports on the way out.
void InstallQuitSignals(QCoreApplication& app, std::function<void()> onQuit) {
    if (::pipe(signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, onQuit] {
        char c;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
        onQuit();
        app.quit();
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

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
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    qrt::QtSerialPort devicePort;
    qrt::QtSerialPort displayPort;
    qrt::QtEventPump pump;
    qrt::ConsoleView view(stdout);
    qrt::ConsoleDialogs dialogs(stdout, ::isatty(STDIN_FILENO) == 1);
    qrt::QtClipboard clipboard;
    qrt::LocalClock clock;
    qrt::LazySoundPlayer player;
    qrt::QtUiDispatch ui;
    qrt::Program* programPtr = nullptr;
    qrt::QtTimers timers([&] { programPtr->OnTimer1(); }, [&] { programPtr->OnTimer2(); },
                         [&] { programPtr->OnTimer3(); });

    qrt::PlatformPorts ports{devicePort, displayPort, pump,    timers,  view,   clipboard,
                             clock,      dialogs,     dialogs, dialogs, player, ui};
    qrt::Program program(ports, qrt::PortTable::ForThisPlatform());
    programPtr = &program;
    InstallQuitSignals(app, [&program] {
        // Inside a search or a question the main loop cannot end before the wait does (a search
        // of sixteen silent ports takes 18 s): close the ports and end right here.
        if (program.InsideAWait()) {
            program.Shutdown();
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
    qrt::IniSettingsStore store;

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
                QCoreApplication::quit();
        },
        [&] { dialogs.InputEnded(); });
    const int rc = QApplication::exec();
    timers.SetInterval(qrt::TimerId::Timer1, 0);
    timers.SetInterval(qrt::TimerId::Timer2, 0);
    timers.SetInterval(qrt::TimerId::Timer3, 0);
    program.Shutdown(); // ports closed, queued records written; no settings saved without asking
    return rc;
}
