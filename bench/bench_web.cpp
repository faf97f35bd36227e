// The live scoreboard under load. Two console programs run side by side, each on its own
// pseudo-terminal, the bench playing both devices at 1000 ticks per second during a timed run
// (their ticks alternate, half a millisecond apart, so both meet the same load of the machine);
// browsers are WebSocket clients on loopback, in a child process of their own. For each tick the
// time until its display frame comes back over the pty, first with 200 clients on one program and
// none on the other, then with a client that has stopped reading (a process stopped with SIGSTOP)
// beside them. Prints the added latency at p99 beside no clients, the server's memory per client,
// the messages per second the clients got, and the stalled client's effect. Asserts nothing.
//
//   bench_web [clients] [seconds per phase]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include "BenchProcess.h"
#include "BenchPty.h"

using qrt::bench::Clock;
using qrt::bench::ResidentKiB;
using qrt::bench::Spawn;
using qrt::bench::Stats;
using qrt::bench::Summarise;

using qrt::bench::OpenPty;
using qrt::bench::Pty;
using qrt::bench::ReadSome;
using qrt::bench::TakeFrames;
using qrt::bench::WriteAll;

namespace {

int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Browsers: a child process of WebSocket clients that read everything. It prints "ready" once each
// has its snapshot, then the number of messages so far every 100 ms; the measuring process stays
// free of their work.
int BrowsersMain(const char* url, int count) {
    int argc = 1;
    char name[] = "bench_web";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    long messages = 0;
    int ready = 0;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QWebSocket>());
        QObject::connect(sockets.back().get(), &QWebSocket::textMessageReceived,
                         [&messages, &ready, count, first = true](const QString&) mutable {
                             ++messages;
                             if (first) {
                                 first = false;
                                 if (++ready == count) {
                                     std::printf("ready\n");
                                     std::fflush(stdout);
                                 }
                             }
                         });
        sockets.back()->open(QUrl(QString::fromUtf8(url)));
    }
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&messages] {
        std::printf("messages %ld\n", messages);
        std::fflush(stdout);
    });
    report.start(100);
    return QCoreApplication::exec();
}

// The child's latest count of messages, read from its output.
struct BrowsersProcess {
    pid_t pid = -1;
    int out = -1;
    std::string buffer;
    long messages = 0;
    bool ready = false;

    void Poll(int ms) {
        pollfd p{out, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0) {
            char chunk[4096];
            const auto n = ::read(out, chunk, sizeof chunk);
            if (n <= 0)
                return;
            buffer.append(chunk, static_cast<std::size_t>(n));
            std::size_t nl;
            while ((nl = buffer.find('\n')) != std::string::npos) {
                const std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                if (line == "ready")
                    ready = true;
                else if (line.rfind("messages ", 0) == 0)
                    messages = std::atol(line.c_str() + 9);
            }
            ms = 0;
        }
    }
};

BrowsersProcess StartBrowsers(const std::string& self, const std::string& url, int count) {
    BrowsersProcess b;
    int out[2];
    if (::pipe(out) != 0)
        return b;
    b.pid = ::fork();
    if (b.pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        const std::string n = std::to_string(count);
        ::execl(self.c_str(), self.c_str(), "--browsers", url.c_str(), n.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    b.out = out[0];
    return b;
}

// A browser that stops reading: a child process that connects, takes the snapshot, says so and
// stops itself.
int StalledClientMain(const char* url) {
    int argc = 1;
    char name[] = "bench_web";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QWebSocket socket;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [](const QString&) {
        std::printf("stalled\n");
        std::fflush(stdout);
        ::raise(SIGSTOP);
    });
    socket.open(QUrl(QString::fromUtf8(url)));
    return QCoreApplication::exec();
}

// Starts the stalled client; `meanwhile` runs until it has stopped itself (or 10 s have passed).
pid_t StartStalledClient(const std::string& self, const std::string& url, const std::function<void()>& meanwhile) {
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::execl(self.c_str(), self.c_str(), "--stalled-client", url.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    char line[32] = {};
    pollfd p{out[0], POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        if (::poll(&p, 1, 0) > 0) {
            [[maybe_unused]] auto n = ::read(out[0], line, sizeof line - 1);
            break;
        }
        meanwhile();
    }
    ::close(out[0]);
    return std::string(line).rfind("stalled", 0) == 0 ? pid : -1;
}

struct Series {
    Stats latency;
    int ticks = 0, framesBack = 0;
};

struct Phase {
    Series quiet, busy; // the program without clients, the one with them
    long messages = 0;
    double seconds = 0;
};

// One program as the bench's device sees it.
struct Device {
    Pty pty;
    pid_t pid = -1;
    int tick = 0;
    std::vector<unsigned char> in;
    std::vector<Clock::time_point> sent;
    std::vector<double> us;
    int back = 0;

    void Tick() {
        tick = (tick + 10) % 100;
        sent.push_back(Clock::now());
        WriteAll(pty.master, {248, static_cast<unsigned char>(tick)});
    }
    bool Collect(int ms) {
        if (!ReadSome(pty.master, in, ms))
            return false;
        const int frames = TakeFrames(in);
        const auto now = Clock::now();
        for (int f = 0; f < frames && back < static_cast<int>(sent.size()); ++f, ++back)
            us.push_back(std::chrono::duration<double, std::micro>(now - sent[static_cast<std::size_t>(back)]).count());
        return true;
    }
    void Reset() {
        sent.clear();
        us.clear();
        back = 0;
    }
    Series Take() const { return {Summarise(us), static_cast<int>(sent.size()), back}; }
};

// Both programs at 1000 ticks per second for `seconds`, their ticks half a millisecond apart.
Phase Tick(Device& quiet, Device& busy, double seconds, BrowsersProcess* browsers) {
    Phase ph;
    quiet.Reset();
    busy.Reset();
    if (browsers)
        browsers->Poll(150); // a fresh count
    const long before = browsers ? browsers->messages : 0;
    const int ticks = static_cast<int>(seconds * 1000);
    const auto start = Clock::now();
    auto until = [&](Clock::time_point due) {
        while (Clock::now() < due) {
            const bool a = quiet.Collect(0);
            const bool b = busy.Collect(0);
            if (!a && !b)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    };
    for (int i = 0; i < ticks; ++i) {
        quiet.Tick();
        until(start + std::chrono::microseconds(1000 * i + 500));
        busy.Tick();
        until(start + std::chrono::microseconds(1000 * (i + 1)));
    }
    const auto drainEnd = Clock::now() + std::chrono::seconds(2);
    while ((quiet.back < ticks || busy.back < ticks) && Clock::now() < drainEnd) {
        quiet.Collect(10);
        busy.Collect(10);
    }
    ph.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ph.quiet = quiet.Take();
    ph.busy = busy.Take();
    if (browsers) {
        const long counted = browsers->messages;
        browsers->Poll(150);
        while (browsers->messages == counted) // the count after the phase
            browsers->Poll(150);
        ph.messages = browsers->messages - before;
    }
    return ph;
}

// Starts a console program on a new pty with the scoreboard on `port`.
void Launch(Device& d, const std::filesystem::path& dir, int port) {
    std::filesystem::create_directories(dir / "config" / "QRT701");
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    std::ofstream(dir / "config" / "QRT701" / "QRT701.ini")
        << "[Settings]\ndata00=120000\ndata02=100010001\ndata03=0001000110100\n";
    d.pty = OpenPty();
    d.pid = Spawn({QRT701_BIN, "+c01", "cd00", "dc3", "-w", "--http=" + std::to_string(port)},
                  {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (dir / "config").string(),
                   "XDG_RUNTIME_DIR=" + dir.string(), "HOME=" + dir.string(),
                   "QRT701_SOUND_DIR=" + (dir / "none").string(), "QRT701_COM1=" + d.pty.slave});
}

// Answers both programs' probes and starts a run on each, ticking both all the while (a device
// that falls silent is lost); false when one did not probe.
bool StartRuns(Device& a, Device& b) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    bool probedA = false, probedB = false;
    auto answer = [](Device& d, bool& probed) {
        if (probed)
            return;
        ReadSome(d.pty.master, d.in, 10);
        if (std::find(d.in.begin(), d.in.end(), 255) != d.in.end()) {
            WriteAll(d.pty.master, {255, 1});
            probed = true;
        }
    };
    while (!(probedA && probedB) && Clock::now() < deadline) {
        answer(a, probedA);
        answer(b, probedB);
    }
    if (!(probedA && probedB))
        return false;
    for (int i = 0; i < 10; ++i) {
        a.Tick();
        b.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (Device* d : {&a, &b}) {
        WriteAll(d->pty.master, {232, 4}); // release
        d->Tick();
        WriteAll(d->pty.master, {250, static_cast<unsigned char>(d->tick)}); // start
    }
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        a.Tick();
        b.Tick();
    }
    for (Device* d : {&a, &b}) {
        while (ReadSome(d->pty.master, d->in, 50)) {
        }
        d->in.clear();
        d->Reset();
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--stalled-client")
        return StalledClientMain(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--browsers")
        return BrowsersMain(argv[2], std::atoi(argv[3]));
    const int clients = argc > 1 ? std::atoi(argv[1]) : 200;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    int qargc = 1;
    char name[] = "bench_web";
    char* qargv[] = {name, nullptr};
    QCoreApplication app(qargc, qargv);

    const auto dir = std::filesystem::temp_directory_path() / ("qrt701-bench-web-" + std::to_string(::getpid()));
    Device quiet, busy;
    const int port = FreePort();
    Launch(quiet, dir / "quiet", FreePort());
    Launch(busy, dir / "busy", port);
    if (!StartRuns(quiet, busy)) {
        std::printf("a program did not probe its port\n");
        qrt::bench::Stop(quiet.pid);
        qrt::bench::Stop(busy.pid);
        std::filesystem::remove_all(dir);
        return 1;
    }
    std::printf("%d WebSocket clients on loopback, %.1f s at 1000 ticks/s per phase; two programs side by side\n",
                clients, seconds);
    const long rssBefore = ResidentKiB(busy.pid);
    const QString url = QStringLiteral("ws://127.0.0.1:%1/api/live").arg(port);
    BrowsersProcess browsers = StartBrowsers("/proc/self/exe", url.toStdString(), clients);
    const auto connectEnd = Clock::now() + std::chrono::seconds(20);
    while (!browsers.ready && Clock::now() < connectEnd) {
        browsers.Poll(0);
        // Ticks keep the runs going while the clients connect.
        Tick(quiet, busy, 0.01, nullptr);
    }
    const int connected = browsers.ready ? clients : 0;
    const long rssClients = ResidentKiB(busy.pid);
    const Phase many = Tick(quiet, busy, seconds, &browsers);
    const long rssAfterMany = ResidentKiB(busy.pid);

    const pid_t stalled = StartStalledClient("/proc/self/exe", url.toStdString(), [&] { Tick(quiet, busy, 0.01, nullptr); });
    const Phase withStalled = Tick(quiet, busy, seconds, &browsers);
    const long rssStalled = ResidentKiB(busy.pid);

    std::printf("clients connected          %d of %d\n", connected, clients);
    auto row = [](const std::string& what, const Series& p) {
        std::printf("%-30s median %7.1f us   p99 %7.1f us   %d ticks, %d frames back\n", what.c_str(),
                    p.latency.median, p.latency.p99, p.ticks, p.framesBack);
    };
    const std::string withClients = std::to_string(connected) + " clients";
    row("no clients", many.quiet);
    row(withClients, many.busy);
    row("no clients (second phase)", withStalled.quiet);
    row(withClients + " + 1 stalled", withStalled.busy);
    std::printf("added by the clients           p99 %+7.1f us   median %+7.1f us   (goal under 100 us at p99)\n",
                many.busy.latency.p99 - many.quiet.latency.p99,
                many.busy.latency.median - many.quiet.latency.median);
    std::printf("added with the stalled client  p99 %+7.1f us   median %+7.1f us   (beyond the clients alone: %+.1f us at p99)\n",
                withStalled.busy.latency.p99 - withStalled.quiet.latency.p99,
                withStalled.busy.latency.median - withStalled.quiet.latency.median,
                (withStalled.busy.latency.p99 - withStalled.quiet.latency.p99) -
                    (many.busy.latency.p99 - many.quiet.latency.p99));
    std::printf("server memory              %ld KiB before, %ld KiB with the clients: %.1f KiB per client\n",
                rssBefore, rssClients, connected > 0 ? double(rssClients - rssBefore) / connected : 0.0);
    std::printf("server memory after        %ld KiB (the clients, %.0f s), %ld KiB (with the stalled client%s)\n",
                rssAfterMany, many.seconds, rssStalled, stalled > 0 ? "" : ", which did not connect");
    std::printf("messages to the clients    %.0f per second in all, %.1f per client per second\n",
                many.messages / many.seconds, connected > 0 ? many.messages / many.seconds / connected : 0.0);
    std::printf("  with the stalled client  %.0f per second in all\n", withStalled.messages / withStalled.seconds);

    if (stalled > 0) {
        ::kill(stalled, SIGKILL);
        ::waitpid(stalled, nullptr, 0);
    }
    qrt::bench::Stop(browsers.pid);
    ::close(browsers.out);
    qrt::bench::Stop(quiet.pid);
    qrt::bench::Stop(busy.pid);
    std::filesystem::remove_all(dir);
    return 0;
}
