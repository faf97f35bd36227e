/*
 * Builds the Qt side of the program. It creates the timers, the platform ports, the Program itself
 * and an MQTT service that reads and writes its settings through the same store. StartLater queues
 * the start-up on the event loop, and Exec runs that loop and ends the program with its return
 * code. A SIGTERM handler ends the program from wherever it is.
 */
#include "app/qt/ProgramHost.h"

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "app/qt/QuitSignals.h"

namespace qrt {

ProgramHost::ProgramHost(ProgramView& view, MessageSink& messages, WarningPanel& questions,
                         ResultView& entryBox) {
    // The timer callbacks dereference program_, which is only set two lines later. They can only
    // fire after StartLater sets an interval.
    timers_ = std::make_unique<QtTimers>([this] { program_->OnTimer1(); }, [this] { program_->OnTimer2(); },
                                         [this] { program_->OnTimer3(); });
    // The ports hold references to the host's own members and the passed views, so the host must
    // outlive the Program.
    PlatformPorts ports{devicePort_, displayPort_, pump_,   *timers_, view,     clipboard_, clock_, messages,
                        questions,   entryBox,     player_, store_,   process_, ui_,        links_};
    program_ = std::make_unique<Program>(ports, PortTable::ForThisPlatform());
    // The MQTT service gets the Program's feed and reaches the settings store only through these
    // three callbacks.
    mqtt_ = std::make_unique<mqtt::MqttService>(
        program_->Feed(), mqtt::SettingsAccess{[this](std::string_view key) { return store_.Get(key); },
                                               [this](std::string_view key, std::string_view value) {
                                                   store_.Set(key, value);
                                               },
                                               [this] { return store_.Flush(); }});
    // SIGTERM ends at once, wherever it finds the program, also inside a search or a question:
    // ports closed, nothing saved, and no waiting code resumes.
    if (QCoreApplication* app = QCoreApplication::instance())
        InstallQuitSignals(*app, [this] {
            if (beforeQuit_)
                beforeQuit_();
            program_->EndProgram(0);
        });
}

ProgramHost::~ProgramHost() {
    // The MQTT service goes first because it holds the Program's feed. Then the signal handler and
    // the timers go, so that neither can call into the Program while it is destroyed.
    mqtt_.reset();
    if (QCoreApplication* app = QCoreApplication::instance())
        InstallQuitSignals(*app, {}); // a signal from now on leaves the event loop, if one runs
    if (timers_) {
        timers_->SetInterval(TimerId::Timer1, 0);
        timers_->SetInterval(TimerId::Timer2, 0);
        timers_->SetInterval(TimerId::Timer3, 0);
    }
    program_.reset();
}

StartupInputs ProgramHost::Inputs(const std::string& commandLine) const {
    StartupInputs in;
    in.CommandLine = commandLine;
    in.ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
    if (const char* sounds = std::getenv("QRT701_SOUND_DIR"))
        in.SoundFolderOverride = sounds;
    in.DocumentsFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    in.ApplicationName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    // Inputs is const, so the clock is cast to non-const to read the time.
    in.Now = const_cast<LocalClock&>(clock_).Now();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Screen sizes are passed in twips, 15 per pixel: a 1920-pixel-wide screen gives 28800.
        in.ScreenWidth = screen->geometry().width() * 15; // twips
        in.ScreenHeight = screen->geometry().height() * 15;
    }
    return in;
}

void ProgramHost::StartLater(const std::string& commandLine,
                             std::function<void(const StartupOutcome&)> after) {
    // Timer1 already runs while the start-up waits (1000 ms until a device answers).
    timers_->SetInterval(TimerId::Timer1, 1000);
    // A zero-delay single shot runs the start-up from inside the event loop, after Exec has begun.
    // The command line and the callback are captured by copy because the caller's values may be
    // gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, commandLine, after] {
        const auto outcome = RunStartup(*program_, store_, Inputs(commandLine));
        // MQTT starts only after start-up, when the result settings and their export folder are
        // known.
        mqtt_->Start(program_->ResultSettings().ExportFolder);
        // Start-up messages go to printLine_ when it is set, and otherwise to standard error, each
        // with the "qrt701: " prefix.
        for (const auto& m : outcome.Messages) {
            if (printLine_)
                printLine_("qrt701: " + m);
            else
                std::fprintf(stderr, "qrt701: %s\n", m.c_str());
        }
        if (after)
            after(outcome);
    });
}

int ProgramHost::Exec() {
    const int rc = QCoreApplication::exec();
    // The Program is ended with the loop's return code after the event loop returns.
    program_->EndProgram(rc);
    return rc;
}

} // namespace qrt
