// Smoke test of the window under a real X server (xvfb.sh runs it inside xvfb-run). Two kinds of run:
//
//   smoke_window demo | search   the real Form1 and Program on the platform's own ports (xcb),
//                                started as the window program starts, then driven from inside:
//                                shown, a drag started, "_", and the end by "X" ("demo", which runs
//                                with "+d -e") or by SIGTERM ("search", which runs with "+c01").
//   smoke_window wait-window T S waits up to S seconds for a viewable top-level window titled T
//                                (another program's, such as qrt701's), through the X server.
//   smoke_window shot T F S      waits up to S seconds for the window titled T (or "popup": a menu
//                                of qrt701) to be drawn on the X server's screen, not a black box,
//                                and saves the screen to F in the artifacts folder.
//   smoke_window gone T S        waits up to S seconds until that window is gone.
//   smoke_window place NAME      prints where the centre of the control NAME lies in the window
//                                (x y in pixels), as the window program lays it out.
//
// The exit code is 0 on success; a failure names what it waited for. Every wait has a deadline.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/qt/ProgramHost.h"
#include "config/CommandLine.h"
#include "ui/Form1.h"
#include "ui/Twips.h"
#include "XcbQueries.h"

// Font and desktop-bus libraries keep their caches to the end of the process; not ours to chase.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1\n";
}

namespace {

using qrt::smoke::Atom;
using qrt::smoke::Property;
using qrt::smoke::Viewable;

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

// A viewable window found on the X server, with its place on the screen.
struct FoundWindow {
    xcb_window_t Id = XCB_WINDOW_NONE;
    QRect Place;
};

QRect PlaceOnScreen(xcb_connection_t* c, xcb_window_t root, xcb_window_t w) {
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    QRect place;
    if (geometry != nullptr && at != nullptr)
        place = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(at);
    return place;
}

// The first viewable window below `parent` (at any depth: a window manager puts each top-level
// window into a frame of its own) that the test accepts.
std::optional<FoundWindow> FindWindow(xcb_connection_t* c, xcb_window_t root, xcb_window_t parent,
                                      const std::function<bool(xcb_window_t)>& wanted) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (tree == nullptr)
        return std::nullopt;
    std::optional<FoundWindow> found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = count - 1; i >= 0 && !found; --i) { // topmost first
        if (!Viewable(c, children[i]))
            continue;
        if (wanted(children[i]))
            found = FoundWindow{children[i], PlaceOnScreen(c, root, children[i])};
        else
            found = FindWindow(c, root, children[i], wanted);
    }
    std::free(tree);
    return found;
}

std::function<bool(xcb_window_t)> Titled(xcb_connection_t* c, const std::string& title) {
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    return [c, netName, title](xcb_window_t w) {
        return Property(c, w, netName) == title || Property(c, w, XCB_ATOM_WM_NAME) == title;
    };
}

// A popup (a menu) of qrt701: a window the window manager leaves alone (override-redirect), of the
// program's class.
std::function<bool(xcb_window_t)> Popup(xcb_connection_t* c) {
    return [c](xcb_window_t w) {
        auto* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
        const bool overrideRedirect = attributes != nullptr && attributes->override_redirect != 0;
        std::free(attributes);
        const std::string windowClass = Property(c, w, XCB_ATOM_WM_CLASS); // instance, NUL, class, NUL
        return overrideRedirect && windowClass.rfind("qrt701", 0) == 0;
    };
}

xcb_connection_t* ConnectOrFail() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "smoke: FAILED: no X server at DISPLAY\n");
        std::exit(1);
    }
    return c;
}

int WaitForWindow(const std::string& title, int seconds) {
    xcb_connection_t* c = ConnectOrFail();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool found = false;
    while (!(found = FindWindow(c, root, root, Titled(c, title)).has_value()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling the server, with a deadline
    xcb_disconnect(c);
    if (!found)
        std::fprintf(stderr, "smoke: FAILED: no window \"%s\" within %d s\n", title.c_str(), seconds);
    return found ? 0 : 1;
}

// Waits up to `seconds` until no viewable window titled `what` (or qrt701's menu for "popup") is left.
int WaitUntilGone(const std::string& what, int seconds) {
    xcb_connection_t* c = ConnectOrFail();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto wanted = what == "popup" ? Popup(c) : Titled(c, what);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool there = false;
    while ((there = FindWindow(c, root, root, wanted).has_value()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling the server, with a deadline
    xcb_disconnect(c);
    if (there)
        std::fprintf(stderr, "smoke: FAILED: \"%s\" still there after %d s\n", what.c_str(), seconds);
    return there ? 1 : 0;
}

// The share of the area's pixels that are not black.
double LitShare(const QImage& screen, const QRect& area) {
    const QRect r = area.intersected(screen.rect());
    if (r.isEmpty())
        return 0.0;
    qint64 lit = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            lit += qGray(screen.pixel(x, y)) > 32 ? 1 : 0;
    return static_cast<double>(lit) / (static_cast<double>(r.width()) * r.height());
}

// Waits up to `seconds` for a viewable window (titled `what`, or qrt701's menu for "popup") whose
// area on the screen, as the X server holds it, is drawn: more than half of it not black. Saves the
// whole screen to FILE in the artifacts folder either way.
int ShotOfWindow(int argc, char** argv, const std::string& what, const QString& file, int seconds) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    xcb_connection_t* c = ConnectOrFail();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto wanted = what == "popup" ? Popup(c) : Titled(c, what);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::optional<FoundWindow> window;
    QImage screen;
    double lit = 0.0;
    do {
        window = FindWindow(c, root, root, wanted);
        if (window) {
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage(); // the root window
            lit = LitShare(screen, window->Place);
            if (lit > 0.5)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // polling the server, with a deadline
    } while (std::chrono::steady_clock::now() < deadline);
    xcb_disconnect(c);
    if (!window) {
        std::fprintf(stderr, "smoke: FAILED: no window \"%s\" within %d s\n", what.c_str(), seconds);
        return 1;
    }
    screen.save(ArtifactsDir() + QStringLiteral("/") + file);
    const QRect& p = window->Place;
    std::fprintf(stderr, "smoke: \"%s\" at %d,%d %dx%d, %.0f %% of it drawn (%s)\n", what.c_str(), p.x(),
                 p.y(), p.width(), p.height(), lit * 100.0, qPrintable(file));
    if (lit <= 0.5) {
        std::fprintf(stderr, "smoke: FAILED: \"%s\" is a black box on the screen\n", what.c_str());
        return 1;
    }
    return 0;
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

// The control's centre within the window, from the window's own layout (offscreen, not started).
int PrintPlace(int argc, char** argv, const char* name) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qrt::ui::Form1 window;
    qrt::ProgramHost host(window, window, window, window);
    window.Attach(host.Prog());
    const QWidget* control = Find(window, name);
    const QPoint centre = control->mapTo(&window, control->rect().center());
    std::printf("%d %d\n", centre.x(), centre.y());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "wait-window" && argc > 3)
        return WaitForWindow(argv[2], std::atoi(argv[3]));
    if (scenario == "gone" && argc > 3)
        return WaitUntilGone(argv[2], std::atoi(argv[3]));
    if (scenario == "place" && argc > 2)
        return PrintPlace(argc, argv, argv[2]);
    if (scenario == "shot" && argc > 4)
        return ShotOfWindow(argc, argv, argv[2], QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    if (scenario == "demo" || scenario == "search")
        return RunWindow(argc, argv, scenario);
    std::fprintf(stderr, "usage: smoke_window demo | search | wait-window TITLE SECONDS\n"
                         "       smoke_window shot TITLE|popup FILE SECONDS\n"
                         "       smoke_window gone TITLE|popup SECONDS\n"
                         "       smoke_window place CONTROL\n");
    return 2;
}
