// The window program under a real X server (a private Xvfb) beside the smallest Qt Widgets window
// in the same run: the time from process start to the window on screen, the CPU it takes per
// second while a run is timed at ten ticks a second (the device simulator on a pty), and its
// resident memory. Prints figures and the targets; asserts nothing.

#include <filesystem>
#include <fstream>

#include "BenchProcess.h"

using namespace qrt::bench;

namespace {

namespace fs = std::filesystem;

struct Figures {
    double startSeconds = -1;
    double cpuPercent = 0;
    long rssKiB = 0;
};

// A later start (no first-start splash): the stored defaults, the window at a fixed place.
void WriteSettings(const fs::path& configHome) {
    fs::create_directories(configHome / "QRT701");
    std::ofstream(configHome / "QRT701" / "QRT701.ini") << "[Settings]\n"
                                                           "data00=120000\n"
                                                           "data01=00030000003000\n"
                                                           "data02=100010001\n"
                                                           "data03=0001000110100\n"
                                                           "data04=001001003000000000000000000\n"
                                                           "data09=0000000000\n"
                                                           "data11=0001000000\n"
                                                           "data12=0050\n";
}

Figures Measure(const XServer& x, const std::vector<std::string>& args, const std::vector<std::string>& env,
                const std::string& title, double settleSeconds, double measureSeconds) {
    Figures f;
    std::vector<std::string> fullEnv = env;
    fullEnv.push_back("DISPLAY=" + x.Display());
    fullEnv.push_back("QT_QPA_PLATFORM=xcb");
    const auto t0 = Clock::now();
    const pid_t pid = Spawn(args, fullEnv);
    if (pid <= 0)
        return f;
    if (WaitForWindow(x, title, 20))
        f.startSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    const double cpu0 = CpuSeconds(pid);
    const auto m0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(measureSeconds));
    const double cpu1 = CpuSeconds(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - m0).count();
    f.cpuPercent = 100.0 * (cpu1 - cpu0) / wall;
    f.rssKiB = ResidentKiB(pid);
    Stop(pid);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    XServer x;
    if (!StartXServer(x)) {
        std::printf("Xvfb is not available: no figures\n");
        return 0;
    }
    const fs::path dir = fs::temp_directory_path() / ("qrt701-bench-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteSettings(dir / "config");

    // The device: connected, released, started; then it ticks ten times a second for the whole run.
    const std::string link = (dir / "device").string();
    std::ofstream(dir / "session.txt") << "wait-probe\nwait 0.5\nbutton 4\nwait 0.3\na 3\nwait 600\n";
    const std::string log = (dir / "device.log").string();
    const pid_t device = Spawn({QRT7_DEVSIM_BIN, "--link", link, "--script", (dir / "session.txt").string(),
                                "--no-stdin", "--stay", "--log", log},
                               {});
    for (int i = 0; i < 500 && !fs::exists(link); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (dir / "config").string(),
                                          "XDG_RUNTIME_DIR=" + dir.string(), "HOME=" + dir.string(),
                                          "QRT701_COM1=" + link};
    Measure(x, {QRT701_MINIMAL_WINDOW_BIN}, env, "qrt-minimal-window", 0.0, 0.1); // warms the font caches
    const Figures minimal = Measure(x, {QRT701_MINIMAL_WINDOW_BIN}, env, "qrt-minimal-window", 1.0, seconds);
    const Figures window =
        Measure(x, {QRT701_WINDOW_BIN, "+c01", "cd00", "dc3", "-e"}, env, "Arvex Zeitmessung", 2.0, seconds);
    Stop(device);
    std::ifstream logIn(log);
    const std::string deviceLog((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    const bool timed = deviceLog.find("State 2") != std::string::npos;
    fs::remove_all(dir);

    std::printf("window program under Xvfb, a run timed at 10 ticks/s (%s), %.0f s measured\n",
                timed ? "the device saw the run start" : "THE RUN DID NOT START", seconds);
    std::printf("                      start to window   CPU of one core   resident memory\n");
    std::printf("  minimal Qt window   %10.0f ms   %13.2f %%   %12ld KiB\n", minimal.startSeconds * 1000,
                minimal.cpuPercent, minimal.rssKiB);
    std::printf("  qrt701              %10.0f ms   %13.2f %%   %12ld KiB\n", window.startSeconds * 1000,
                window.cpuPercent, window.rssKiB);
    if (minimal.startSeconds > 0 && minimal.rssKiB > 0)
        std::printf("  qrt701 / minimal    %10.2f x    %13s     %12.2f x\n",
                    window.startSeconds / minimal.startSeconds, "",
                    static_cast<double>(window.rssKiB) / static_cast<double>(minimal.rssKiB));
    std::printf(
        "targets: CPU under 1 %% of one core while timing; memory at most 1.5 x, start at most 2 x the "
        "minimal window's\n");
    return 0;
}
