#pragma once
// The program on the platform: every Qt adapter a program needs besides its view (serial ports,
// timers, the event pump, clipboard, clock, player, settings store, the UI thread's queue, the link
// transport, the end of the process), the Program wired to them, and the start-up on the event
// loop. Both programs (the window and the console) and the window's smoke test build on it.
//
//     QApplication app(argc, argv);
//     ui::Form1 window;                                      // the view: created first
//     ProgramHost host(window, window, window, window);      // view, messages, questions, entry box
//     window.Attach(host.Prog());
//     host.StartLater(JoinArguments(argc, argv));             // RunStartup once the loop runs
//     return host.Exec();

#include <functional>
#include <memory>
#include <string>

#include "app/Program.h"
#include "app/Startup.h"
#include "app/qt/LazySoundPlayer.h"
#include "app/qt/QtPlatform.h"
#include "config/qt/IniSettingsStore.h"
#include "device/qt/QtSerialPort.h"
#include "mqtt/qt/MqttService.h"
#include "remote/qt/QtLinkTransport.h"
#include "results/LocalClock.h"
#include "results/qt/QtClipboard.h"
#include "ports/qt/QtUiDispatch.h"

namespace qrt {

class ProgramHost {
public:
    ProgramHost(ProgramView& view, MessageSink& messages, WarningPanel& questions, ResultView& entryBox);
    ~ProgramHost();
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    Program& Prog() { return *program_; }
    IniSettingsStore& Store() { return store_; }
    // The broker publisher (off until a broker is set); started after the start-up.
    mqtt::MqttService& Mqtt() { return *mqtt_; }

    // What the start-up takes from the platform: the folders, today, the primary screen, the
    // executable's name (for the result server).
    StartupInputs Inputs(const std::string& commandLine) const;
    // Runs the start-up as soon as the event loop runs; `after` gets its outcome (ignored
    // command-line values are printed on standard error in any case).
    void StartLater(const std::string& commandLine, std::function<void(const StartupOutcome&)> after = {});
    // Runs the event loop; at its end the program ends (ports closed, nothing saved).
    int Exec();
    // Runs before the end that SIGTERM or SIGINT brings (for a test that wants to know).
    void OnQuitSignal(std::function<void()> before) { beforeQuit_ = std::move(before); }
    // Runs last before the process ends, whichever way it ends (a front end writes out its output).
    void BeforeProcessEnd(std::function<void()> work) { process_.BeforeEnd(std::move(work)); }
    // Where the host's own lines go (the ignored command-line values); standard error by default.
    void PrintLinesWith(std::function<void(const std::string&)> print) { printLine_ = std::move(print); }

private:
    QtSerialPort devicePort_;
    QtSerialPort displayPort_;
    QtEventPump pump_;
    QtProcessControl process_{pump_};
    QtClipboard clipboard_;
    LocalClock clock_;
    LazySoundPlayer player_;
    IniSettingsStore store_;
    QtUiDispatch ui_;
    link::QtLinkTransport links_;
    std::unique_ptr<QtTimers> timers_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<mqtt::MqttService> mqtt_; // subscribes to the program's feed: goes first
    std::function<void()> beforeQuit_;
    std::function<void(const std::string&)> printLine_;
};

} // namespace qrt
