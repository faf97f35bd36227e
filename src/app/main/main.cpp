// qrt701: the control program with its window.

#include <QApplication>

#include "app/qt/ProgramHost.h"
#include "app/qt/WebHost.h"
#include "config/CommandLine.h"
#include "config/ProgramVersion.h"
#include "ui/Form1.h"

int main(int argc, char** argv) {
    const std::string commandLine = qrt::JoinArguments(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("QRT701");
    QApplication::setApplicationVersion(
        QString::fromUtf8(qrt::kVersionText.data(), static_cast<qsizetype>(qrt::kVersionText.size())));
    QApplication::setQuitOnLastWindowClosed(false); // the program ends through "X" and its question

    qrt::ui::Form1 window;
    qrt::ProgramHost host(window, window, window, window);
    qrt::WebHost web(host, commandLine, stderr, qrt::WebHost::WithoutToken);
    window.AttachWeb(web.Service()); // "Anzeige im Netz" and the scoreboard's address
    window.Attach(host.Prog());
    host.StartLater(commandLine, [&web](const qrt::StartupOutcome&) { web.Start(); });
    return host.Exec();
}
