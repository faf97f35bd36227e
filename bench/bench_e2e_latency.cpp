// Latency of the whole program over a pseudo-terminal: from a device tick written by the device
// side to the display frame the program sends back, beside a bare echo on the same kind of pty;
// then whether the program keeps up with a device ticking 1000 times a second. In one run, for:
// the console program with its impulse journal, the same without the journal, the window program
// painting under a private X server, and the console program with every link partner the result
// server takes advised on its items. Prints figures; asserts nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "BenchProcess.h"
#include "BenchPty.h"

using qrt::bench::Spawn;
using qrt::bench::Stats;
using qrt::bench::Summarise;

using qrt::bench::OpenPty;
using qrt::bench::Pty;
using qrt::bench::ReadSome;
using qrt::bench::TakeFrames;
using qrt::bench::WriteAll;

namespace {

using Clock = std::chrono::steady_clock;

// The bare echo: a child that opens the slave and writes back whatever it reads.
pid_t StartEcho(const std::string& slave) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
        unsigned char buf[256];
        while (true) {
            const auto n = ::read(fd, buf, sizeof buf);
            if (n <= 0)
                ::_exit(0);
            [[maybe_unused]] auto w = ::write(fd, buf, static_cast<std::size_t>(n));
        }
    }
    return pid;
}

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// One round trip through the bare echo: two bytes out, two bytes back.
double EchoSample(int master, int i) {
    std::vector<unsigned char> in;
    const auto t0 = Clock::now();
    WriteAll(master, {248, static_cast<unsigned char>(i % 10 * 10)});
    while (in.size() < 2 && ReadSome(master, in, 1000)) {
    }
    return Micros(t0, Clock::now());
}

} // namespace

struct Setup {
    const char* name;
    std::string program;
    std::vector<std::string> env; // beside the common ones
    bool journal = true;
    int partners = 0; // qrt7-link watchers advised on trans13 and trans14
};

struct Figures {
    Stats prog, echo;
    int ticks = 0, framesBack = 0;
    bool ran = false;
};

Figures Run(const Setup& setup, int samples) {
    Figures figures;
    const std::string& program = setup.program;
    const auto dir = std::filesystem::temp_directory_path() / ("qrt701-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config" / "QRT701");
    std::ofstream(dir / "config" / "QRT701" / "QRT701.ini")
        << "[Settings]\ndata00=120000\ndata02=100010001\ndata03=0001000110100\n"
        << (setup.journal ? "" : "Journal=0\n");

    Pty echoPty = OpenPty();
    const pid_t echoPid = StartEcho(echoPty.slave);

    Pty pty = OpenPty();
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                    "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                    "XDG_RUNTIME_DIR=" + dir.string(),
                                    "HOME=" + dir.string(),
                                    "QRT701_SOUND_DIR=" + (dir / "none").string(),
                                    "QRT701_COM1=" + pty.slave};
    env.insert(env.end(), setup.env.begin(), setup.env.end());
    const pid_t pid = Spawn({program, "+c01", "cd00", "dc3", "-w"}, env);

    // Play the device: answer the probe, tick, release, start.
    std::vector<unsigned char> in;
    int tick = 0;
    auto nextTick = [&] {
        tick = (tick + 10) % 100;
        return std::vector<unsigned char>{248, static_cast<unsigned char>(tick)};
    };
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    bool probed = false;
    while (!probed && Clock::now() < deadline) {
        ReadSome(pty.master, in, 100);
        if (std::find(in.begin(), in.end(), 255) != in.end()) {
            WriteAll(pty.master, {255, 1});
            probed = true;
        }
    }
    if (!probed) {
        std::printf("%s: the program did not probe the port\n", setup.name);
        ::kill(pid, SIGKILL);
        ::kill(echoPid, SIGKILL);
        return figures;
    }
    std::vector<pid_t> partners;
#ifdef QRT7_LINK_BIN
    const std::string app = std::filesystem::path(program).filename().string();
    for (int i = 0; i < setup.partners; ++i)
        partners.push_back(Spawn({QRT7_LINK_BIN, "watch", app, "source", "trans13", "trans14"},
                                 {"XDG_RUNTIME_DIR=" + dir.string(), "HOME=" + dir.string()}));
#endif
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < 3; ++i) {
        WriteAll(pty.master, nextTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    WriteAll(pty.master, {232, 4});
    WriteAll(pty.master, nextTick());
    WriteAll(pty.master, {250, static_cast<unsigned char>(tick)});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (ReadSome(pty.master, in, 50)) {
    }
    in.clear();

    // Latency: in "run" every tick refreshes the displays and sends one frame. Echo and program
    // samples alternate, so both see the same load of the machine.
    std::vector<double> us, echoUs;
    for (int i = 0; i < samples; ++i) {
        echoUs.push_back(EchoSample(echoPty.master, i));
        const auto t0 = Clock::now();
        WriteAll(pty.master, nextTick());
        int frames = 0;
        while (frames == 0 && ReadSome(pty.master, in, 1000))
            frames = TakeFrames(in);
        us.push_back(Micros(t0, Clock::now()));
        in.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const Stats prog = Summarise(us);
    const Stats echo = Summarise(echoUs);
    ::kill(echoPid, SIGKILL);
    ::waitpid(echoPid, nullptr, 0);

    // Throughput: 1000 ticks per second for three seconds; one frame must come back per tick.
    const int ticks = 3000;
    int framesBack = 0;
    const auto start = Clock::now();
    for (int i = 0; i < ticks; ++i) {
        WriteAll(pty.master, nextTick());
        const auto due = start + std::chrono::microseconds(1000 * (i + 1));
        while (Clock::now() < due) {
            if (ReadSome(pty.master, in, 0))
                framesBack += TakeFrames(in);
            else
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    const auto drainEnd = Clock::now() + std::chrono::seconds(2);
    while (framesBack < ticks && Clock::now() < drainEnd)
        if (ReadSome(pty.master, in, 50))
            framesBack += TakeFrames(in);

    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (pid_t p : partners)
        qrt::bench::Stop(p);
    std::filesystem::remove_all(dir);
    figures.prog = prog;
    figures.echo = echo;
    figures.ticks = ticks;
    figures.framesBack = framesBack;
    figures.ran = true;
    return figures;
}

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::atoi(argv[1]) : 400;
    std::vector<Setup> setups;
    setups.push_back({"console, journal on", QRT701_BIN, {}, true, 0});
    setups.push_back({"console, journal off", QRT701_BIN, {}, false, 0});
    qrt::bench::XServer x;
#ifdef QRT701_WINDOW_BIN
    if (qrt::bench::StartXServer(x, "-screen 0 1920x1080x24"))
        setups.push_back({"window painting (Xvfb)",
                          QRT701_WINDOW_BIN,
                          {"DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb"},
                          true,
                          0});
    else
        std::printf("Xvfb is not available: no figures of the window\n");
#endif
#ifdef QRT7_LINK_BIN
    setups.push_back({"console, 64 link partners advised", QRT701_BIN, {}, true, 64});
#endif
    std::printf("tick -> display frame over a pty, %d samples each; the bare echo runs beside each\n",
                samples);
    for (const Setup& setup : setups) {
        const Figures f = Run(setup, samples);
        if (!f.ran)
            continue;
        std::printf("%s\n", setup.name);
        std::printf("  bare echo        median %8.1f us   p99 %8.1f us\n", f.echo.median, f.echo.p99);
        std::printf("  program          median %8.1f us   p99 %8.1f us\n", f.prog.median, f.prog.p99);
        std::printf("  added            median %8.1f us   p99 %8.1f us   (target under 1000 us at p99)\n",
                    f.prog.median - f.echo.median, f.prog.p99 - f.echo.p99);
        std::printf("  1000 ticks/s for 3 s: %d ticks sent, %d frames back (%d missing)\n", f.ticks,
                    f.framesBack, f.ticks - f.framesBack);
    }
    return 0;
}
