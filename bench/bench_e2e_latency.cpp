// Latency of the whole program over a pseudo-terminal: from a device tick written by the device
// side to the display frame the program sends back, beside a bare echo on the same kind of pty;
// then whether the program keeps up with a device ticking 1000 times a second.
// Prints figures; asserts nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Pty {
    int master = -1;
    std::string slave;
};

Pty OpenPty() {
    Pty p;
    p.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(p.master);
    ::unlockpt(p.master);
    p.slave = ::ptsname(p.master);
    termios t{};
    const int s = ::open(p.slave.c_str(), O_RDWR | O_NOCTTY);
    ::tcgetattr(s, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(s, TCSANOW, &t);
    ::close(s);
    return p;
}

void WriteAll(int fd, const std::vector<unsigned char>& b) {
    std::size_t done = 0;
    while (done < b.size()) {
        const auto n = ::write(fd, b.data() + done, b.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
}

// Reads what is available within `ms`; appends to `in`.
bool ReadSome(int fd, std::vector<unsigned char>& in, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return false;
    unsigned char buf[4096];
    const auto n = ::read(fd, buf, sizeof buf);
    if (n <= 0)
        return false;
    in.insert(in.end(), buf, buf + n);
    return true;
}

// Removes and counts complete display frames (239, 2, ..., 3) at the front of the stream; other
// bytes (commands) are dropped.
int TakeFrames(std::vector<unsigned char>& in) {
    int frames = 0;
    std::size_t i = 0, consumed = 0;
    while (i < in.size()) {
        if (in[i] == 239 && i + 1 < in.size() && in[i + 1] == 2) {
            std::size_t j = i + 2;
            while (j < in.size() && in[j] != 3)
                ++j;
            if (j >= in.size())
                break; // incomplete
            ++frames;
            i = consumed = j + 1;
        } else if (in[i] == 239 && i + 1 >= in.size()) {
            break;
        } else {
            consumed = ++i;
        }
    }
    in.erase(in.begin(), in.begin() + static_cast<long>(consumed));
    return frames;
}

struct Stats {
    double median = 0, p99 = 0;
};

Stats Summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    if (us.empty())
        return {};
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    std::vector<std::string> a = args;
    for (auto& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e)
        envStore.emplace_back(*e);
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& s : envStore)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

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

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::atoi(argv[1]) : 400;
    const std::string program = QRT701_BIN;
    const auto dir = std::filesystem::temp_directory_path() / ("qrt701-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    Pty echoPty = OpenPty();
    const pid_t echoPid = StartEcho(echoPty.slave);

    Pty pty = OpenPty();
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                    "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                    "XDG_RUNTIME_DIR=" + dir.string(),
                                    "HOME=" + dir.string(),
                                    "QRT701_SOUND_DIR=" + (dir / "none").string(),
                                    "QRT701_COM1=" + pty.slave};
    const pid_t pid = Spawn({program, "+c01", "cd00", "dc3"}, env);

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
        std::printf("the program did not probe the port\n");
        ::kill(pid, SIGKILL);
        return 1;
    }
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
    std::filesystem::remove_all(dir);

    std::printf("tick -> display frame over a pty, %d samples\n", samples);
    std::printf("  bare echo        median %8.1f us   p99 %8.1f us\n", echo.median, echo.p99);
    std::printf("  qrt701           median %8.1f us   p99 %8.1f us\n", prog.median, prog.p99);
    std::printf("  added by qrt701  median %8.1f us   p99 %8.1f us\n", prog.median - echo.median,
                prog.p99 - echo.p99);
    std::printf("1000 ticks/s for 3 s: %d ticks sent, %d frames back (%d missing)\n", ticks, framesBack,
                ticks - framesBack);
    return 0;
}
