// Smoke test of the window under a real X server (xvfb.sh runs it inside xvfb-run). Two kinds of run:
//
//   smoke_window demo | search   the real Form1 and Program on the platform's own ports (xcb),
//                                started as the window program starts, then driven from inside:
//                                shown, a drag started, "_", and the end by "X" ("demo", which runs
//                                with "+d -e") or by SIGTERM ("search", which runs with "+c01").
//   smoke_window wait-window T S waits up to S seconds for a viewable top-level window titled T
//                                (another program's, such as qrt701's), through the X server.
//
// The exit code is 0 on success; a failure names what it waited for. Every wait has a deadline.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/qt/ProgramHost.h"
#include "config/CommandLine.h"
#include "ui/Form1.h"
#include "ui/Twips.h"

// Font and desktop-bus libraries keep their caches to the end of the process; not ours to chase.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1\n";
}

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "smoke: FAILED: %s\n", what.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

void Note(const std::string& what) {
    std::fprintf(stderr, "smoke: %s\n", what.c_str());
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void Require(bool ok, const std::string& what) {
    if (!ok)
        Fail(what);
}

QString ArtifactsDir() {
    QString dir = qEnvironmentVariable("QRT701_ARTIFACTS");
    if (dir.isEmpty())
        dir = QStringLiteral(QRT701_ARTIFACTS_DIR);
    QDir().mkpath(dir);
    return dir;
}

// What the X server shows of the window, from the server's own frame buffer.
void ScreenshotFromServer(QWidget& window, const QString& file) {
    QScreen* screen = window.screen();
    Require(screen != nullptr, "a screen for the window");
    const QPixmap shot = screen->grabWindow(window.winId());
    Require(!shot.isNull() && shot.size() == window.size(), "a screenshot of the window from the X server");
    shot.save(ArtifactsDir() + QStringLiteral("/") + file);
}

template <class W = QWidget> W* Find(QWidget& window, const char* name) {
    auto* w = window.findChild<W*>(QString::fromLatin1(name));
    Require(w != nullptr, std::string("a control ") + name);
    return w;
}

// --- Another program's window, seen through the X server ---------------------------------------------

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    auto cookie = xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply == nullptr)
        return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

bool ViewableWindowTitled(xcb_connection_t* c, xcb_window_t root, const std::string& title) {
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (tree == nullptr)
        return false;
    bool found = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        const std::string name = Property(c, children[i], netName);
        if (name != title && Property(c, children[i], XCB_ATOM_WM_NAME) != title)
            continue;
        auto* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        found = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
    }
    std::free(tree);
    return found;
}

int WaitForWindow(const std::string& title, int seconds) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "smoke: FAILED: no X server at DISPLAY\n");
        xcb_disconnect(c);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool found = false;
    while (!(found = ViewableWindowTitled(c, root, title)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling the server, with a deadline
    xcb_disconnect(c);
    if (!found)
        std::fprintf(stderr, "smoke: FAILED: no window \"%s\" within %d s\n", title.c_str(), seconds);
    return found ? 0 : 1;
}

// --- The window program, driven from inside -----------------------------------------------------------

void DemoSteps(qrt::ui::Form1& window, qrt::Program& program) {
    Require(program.Context().DemoMode && program.Context().RunState == qrt::RunState::Nul,
            "demo mode, state nul");
    ScreenshotFromServer(window, QStringLiteral("smoke-form1-demo.png"));

    // A drag starts the window manager's move; without one the call only returns. Either way the
    // window stays where it is, and the program goes on.
    const QPoint before = window.pos();
    QWidget* picA = Find(window, "PicA");
    QTest::mousePress(picA, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseRelease(picA, Qt::LeftButton, {}, QPoint(4, 4));
    const bool moving = window.windowHandle()->startSystemMove();
    Note(std::string("startSystemMove returned ") + (moving ? "true" : "false (no window manager)"));
    QCoreApplication::processEvents();
    Require(window.isVisible() && !program.Ending() && (moving || window.pos() == before),
            "the window stays after a drag");

    // "_" minimises; while minimised the caption carries time and phase.
    QTest::mouseClick(Find(window, "Command9"), Qt::LeftButton);
    Require(WaitFor([&] { return window.isMinimized(); }), "the window minimised by \"_\"");
    Require(WaitFor([&] { return window.windowTitle() == QStringLiteral("00:00.00  Freigabe ??"); }),
            "the caption \"00:00.00  Freigabe ??\" while minimised, not \"" +
                window.windowTitle().toStdString() + "\"");
    window.showNormal();
    Require(WaitFor([&] { return window.windowTitle() == QStringLiteral("Arvex Zeitmessung"); }),
            "the caption \"Arvex Zeitmessung\" once restored");

    // "X" with "-e" ends the program at once, without a question.
    Note("clicking \"X\"");
    QTest::mouseClick(Find(window, "Command10"), Qt::LeftButton);
    Require(program.Ending(), "the program ending after \"X\"");
}

void SearchSteps(qrt::ui::Form1& window, qrt::Program& program, QElapsedTimer& sinceSignal) {
    const auto state = program.Context().RunState;
    Require(state == qrt::RunState::Sfc || state == qrt::RunState::Noc, "searching or no connection");
    ScreenshotFromServer(window, QStringLiteral("smoke-form1-search.png"));
    // "_" is refused with a beep while no device is connected.
    QTest::mouseClick(Find(window, "Command9"), Qt::LeftButton);
    QCoreApplication::processEvents();
    Require(!window.isMinimized(), "the window not minimised without a device");
    Note("sending SIGTERM");
    sinceSignal.start();
    ::kill(::getpid(), SIGTERM);
}

int RunWindow(int argc, char** argv, const std::string& scenario) {
    const std::string commandLine = scenario == "demo" ? "+c01 +d -e" : "+c01";
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName("QRT701");
    QApplication::setQuitOnLastWindowClosed(false);

    qrt::ui::Form1 window;
    qrt::ProgramHost host(window, window, window, window);
    qrt::Program& program = host.Prog();
    window.Attach(program);
    QElapsedTimer sinceSignal;
    bool signalled = false;
    host.OnQuitSignal([&] { signalled = true; });

    host.StartLater(commandLine, [&](const qrt::StartupOutcome&) {
        Require(QGuiApplication::platformName() == QStringLiteral("xcb"), "the xcb platform");
        Require(WaitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }),
                "the window shown on the X server");
        Require(window.windowFlags().testFlag(Qt::FramelessWindowHint), "a borderless window");
        Note("window shown at " + std::to_string(window.x()) + "," + std::to_string(window.y()));
        if (scenario == "demo")
            DemoSteps(window, program);
        else
            SearchSteps(window, program, sinceSignal);
    });
    // Whatever hangs ends the run as a failure.
    QTimer::singleShot(60000, &app, [] { Fail("the scenario did not end within 60 s"); });

    const int rc = host.Exec();
    if (scenario == "search") {
        Require(signalled, "the end by SIGTERM");
        Note("ended " + std::to_string(sinceSignal.elapsed()) + " ms after SIGTERM");
        Require(sinceSignal.elapsed() < 2000, "the end at once after SIGTERM");
    }
    Require(program.Ending(), "the program's own way out");
    Note("exit code " + std::to_string(rc));
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "wait-window" && argc > 3)
        return WaitForWindow(argv[2], std::atoi(argv[3]));
    if (scenario == "demo" || scenario == "search")
        return RunWindow(argc, argv, scenario);
    std::fprintf(stderr, "usage: smoke_window demo | search | wait-window TITLE SECONDS\n");
    return 2;
}
