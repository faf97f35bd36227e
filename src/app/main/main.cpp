// qrt701: the control program with its window.

#include <cstdio>

#include <QApplication>

#include "app/qt/ProgramHost.h"
#include "config/CommandLine.h"
#include "config/ProgramVersion.h"
#include "mqtt/MqttConfig.h"
#include "ui/Form1.h"

int main(int argc, char** argv) {
    // Our own options leave the line before the system's scanner sees it.
    const qrt::mqtt::OwnOptions own = qrt::mqtt::TakeOwnOptions(argc, argv);
    const std::string commandLine =
        qrt::JoinArguments(static_cast<int>(own.Rest.size()), own.Argv().data());
    QApplication app(argc, argv);
    QApplication::setApplicationName("QRT701");
    QApplication::setApplicationVersion(
        QString::fromUtf8(qrt::kVersionText.data(), static_cast<qsizetype>(qrt::kVersionText.size())));
    QApplication::setQuitOnLastWindowClosed(false); // the program ends through "X" and its question

    qrt::ui::Form1 window;
    qrt::ProgramHost host(window, window, window, window);
    window.Attach(host.Prog());
    for (const auto& m : own.Messages)
        std::fprintf(stderr, "%s\n", m.c_str());
    host.Mqtt().SetCommandLineBroker(own.Broker);
    window.AttachMqtt(host.Mqtt());
    host.StartLater(commandLine);
    return host.Exec();
}
