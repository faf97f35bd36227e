// qrt701: the control program with its window.

#include <cstdio>

#include <QApplication>

#include "app/Usage.h"
#include "app/qt/ProgramHost.h"
#include "app/qt/QtTranslations.h"
#include "app/qt/WebHost.h"
#include "config/CommandLine.h"
#include "config/ProgramVersion.h"
#include "mqtt/MqttConfig.h"
#include "ui/Form1.h"

int main(int argc, char** argv) {
    // Answered in the terminal, without a window.
    if (qrt::AnswerInfo(argc, argv, qrt::UsageOf::Window, qrt::kVersionText))
        return 0;
    // Our own options leave the line before the system's scanner sees it.
    const qrt::mqtt::OwnOptions own = qrt::mqtt::TakeOwnOptions(argc, argv);
    const std::string commandLine =
        qrt::JoinArguments(static_cast<int>(own.Rest.size()), own.Argv().data());
    QApplication app(argc, argv);
    QApplication::setApplicationName("QRT701");
    QApplication::setApplicationVersion(
        QString::fromUtf8(qrt::kVersionText.data(), static_cast<qsizetype>(qrt::kVersionText.size())));
    QApplication::setQuitOnLastWindowClosed(false); // the program ends through "X" and its question
    qrt::InstallGermanQtTexts(app); // Qt's own buttons and menus in German, as the rest of the window

    qrt::ui::Form1 window;
    qrt::ProgramHost host(window, window, window, window);
    qrt::WebHost web(
        host, commandLine, [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); },
        qrt::WebHost::WithoutToken);
    window.AttachWeb(web.Service()); // "Anzeige im Netz" and the scoreboard's address
    window.Attach(host.Prog());
    for (const auto& m : own.Messages)
        std::fprintf(stderr, "%s\n", m.c_str());
    host.Mqtt().SetCommandLineBroker(own.Broker);
    window.AttachMqtt(host.Mqtt());
    host.StartLater(commandLine, [&web](const qrt::StartupOutcome&) { web.Start(); });
    return host.Exec();
}
