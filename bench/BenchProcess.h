#pragma once
// Child processes for the benchmarks that measure whole programs: starting them, their CPU time
// and resident memory from /proc, a private X server, and waiting for a window to be mapped.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qrt::bench {

using Clock = std::chrono::steady_clock;

struct Stats {
    double median = 0, p99 = 0;
};

inline Stats Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {};
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 99 / 100)]};
}

// Starts a program with the given extra environment; its output goes nowhere.
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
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
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

inline void Stop(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// User plus system CPU seconds the process has used so far.
inline double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) // fields 3..13
        fields >> skip;
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

inline long ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// A private X server; its display number, or -1 when Xvfb is missing.
struct XServer {
    pid_t pid = -1;
    int display = -1;
    std::string Display() const { return ":" + std::to_string(display); }
    ~XServer() { Stop(pid); }
};

inline bool StartXServer(XServer& x, const std::string& screens = "-screen 0 1920x1080x24") {
    // A display number nobody holds: no lock file and no socket.
    for (int n = 90 + static_cast<int>(::getpid() % 50); n < 400; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (::access(lock.c_str(), F_OK) == 0 || ::access(socket.c_str(), F_OK) == 0)
            continue;
        std::vector<std::string> args{"Xvfb", ":" + std::to_string(n), "-nolisten", "tcp"};
        std::istringstream s(screens);
        for (std::string w; s >> w;)
            args.push_back(w);
        x.pid = Spawn(args, {});
        if (x.pid <= 0)
            return false;
        for (int i = 0; i < 500; ++i) {
            if (::access(socket.c_str(), F_OK) == 0) {
                x.display = n;
                return true;
            }
            if (::waitpid(x.pid, nullptr, WNOHANG) == x.pid)
                break; // taken meanwhile: try the next number
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Stop(x.pid);
        x.pid = -1;
    }
    return false;
}

// Waits until a window with this title is mapped on the display (xwininfo, from x11-utils).
inline bool WaitForWindow(const XServer& x, const std::string& title, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const std::string command = "DISPLAY=" + x.Display() + " xwininfo -root -tree 2>/dev/null";
    while (Clock::now() < end) {
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char line[512];
            bool found = false;
            while (std::fgets(line, sizeof line, p) != nullptr)
                if (std::string(line).find("\"" + title + "\"") != std::string::npos)
                    found = true;
            ::pclose(p);
            if (found)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace qrt::bench
