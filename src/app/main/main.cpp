// qrt701: the control program with its window.

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "app/Program.h"
#include "app/Startup.h"
#include "app/qt/LazySoundPlayer.h"
#include "app/qt/QtPlatform.h"
#include "app/qt/QuitSignals.h"
#include "config/CommandLine.h"
#include "config/qt/IniSettingsStore.h"
#include "device/qt/QtSerialPort.h"
#include "results/LocalClock.h"
#include "results/qt/QtClipboard.h"
#include "results/qt/QtUiDispatch.h"
#include "ui/Form1.h"
#include "ui/Twips.h"

namespace {

std::string EnvOr(const char* name, const char* fallback = "") {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

} // namespace

int main(int argc, char** argv) {
    const std::string commandLine = qrt::JoinArguments(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("QRT701");
    QApplication::setQuitOnLastWindowClosed(false); // the program ends through "X" and its question

    qrt::QtSerialPort devicePort;
    qrt::QtSerialPort displayPort;
    qrt::QtEventPump pump;
    qrt::QtProcessControl process(pump);
    qrt::QtClipboard clipboard;
    qrt::LocalClock clock;
    qrt::LazySoundPlayer player;
    qrt::IniSettingsStore store;
    qrt::QtUiDispatch ui;
    qrt::ui::Form1 window;
    qrt::Program* programPtr = nullptr;
    qrt::QtTimers timers([&] { programPtr->OnTimer1(); }, [&] { programPtr->OnTimer2(); },
                         [&] { programPtr->OnTimer3(); });

    qrt::PlatformPorts ports{devicePort, displayPort, pump,   timers, window, clipboard, clock,
                             window,     window,      window, player, store,  process,   ui};
    qrt::Program program(ports, qrt::PortTable::ForThisPlatform());
    programPtr = &program;
    window.Attach(program);
    // SIGTERM ends at once, wherever it finds the program: ports closed, nothing saved.
    qrt::InstallQuitSignals(app, [&program] { program.EndProgram(0); });

    qrt::StartupInputs in;
    in.CommandLine = commandLine;
    in.ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
    in.SoundFolderOverride = EnvOr("QRT701_SOUND_DIR");
    in.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    in.Now = clock.Now();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        in.ScreenWidth = qrt::ui::Twips(screen->geometry().width());
        in.ScreenHeight = qrt::ui::Twips(screen->geometry().height());
    }

    // Timer1 already runs while the start-up waits (1000 ms until a device answers).
    timers.SetInterval(qrt::TimerId::Timer1, 1000);
    QTimer::singleShot(0, &app, [&] {
        const auto outcome = qrt::RunStartup(program, store, in);
        for (const auto& m : outcome.Messages)
            std::fprintf(stderr, "qrt701: %s\n", m.c_str());
    });
    const int rc = QApplication::exec();
    program.EndProgram(rc);
    return rc;
}
