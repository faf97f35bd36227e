// The built qrt7-devsim on a real pseudo-terminal: the PC side opens the printed path, probes,
// reads the answer and the ticks, closes and comes back.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#ifndef QRT7_DEVSIM_TOOL
#error "QRT7_DEVSIM_TOOL must name the built qrt7-devsim"
#endif

// Runs the built simulator as a child process and plays the PC against it over the pseudo-terminal
// whose path the tool prints as the first line of its stdout. Tool spawns the program with stdin
// from /dev/null and stdout on a pipe, FirstLine reads that path, and OpenPcSide opens it in raw
// mode. Write, ReadUntil, After and TicksFrom then send bytes and pick the answer and the tick
// values out of what comes back. Each wait is bounded by kGuardMs, so a silent tool fails a test
// instead of hanging it, and Tool's destructor kills and reaps any child not yet reaped.
extern char** environ;

namespace {

// Guards against a hang only; nothing here measures speed.
constexpr int kGuardMs = 10000;

// A file that cannot be opened gives an empty string, which the callers' comparisons then report
// as a mismatch.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "devsim-e2e-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the path is taken only on success; on
        // failure path_ stays empty and Ok reports false.
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }
    bool Ok() const { return !path_.empty(); }

private:
    std::filesystem::path path_;
};

class Tool {
public:
    explicit Tool(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child reads from /dev/null and writes stdout into the pipe; both original pipe ends
        // are closed in the child after the dup2, so only its stdout holds the write side.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        // argv[0] is the tool path; the char pointers point into args, which lives until the
        // constructor ends and so outlasts posix_spawn.
        args.insert(args.begin(), QRT7_DEVSIM_TOOL);
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, QRT7_DEVSIM_TOOL, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end so that a read sees end of file once the child exits;
        // when spawning fails pid_ is -1 and Running is false, yet the read end is still kept and
        // closed by the destructor.
        close(out[1]);
        stdout_ = out[0];
    }
    ~Tool() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) {
            close(stdout_);
        }
    }

    // Reads one byte per call so nothing past the first newline is taken from the pipe; it stops
    // at the newline (not included), end of file, a poll timeout of kGuardMs or 4096 bytes, and
    // returns what it has, possibly empty.
    std::string FirstLine() {
        std::string line;
        char c = 0;
        while (line.size() < 4096) {
            pollfd p{stdout_, POLLIN, 0};
            if (poll(&p, 1, kGuardMs) <= 0 || read(stdout_, &c, 1) != 1 || c == '\n') {
                break;
            }
            line += c;
        }
        return line;
    }

    // Exit status, or -1 when the tool has not ended within the guard time.
    int WaitForExit() {
        // Polls with WNOHANG every 10 ms, counting only the sleeps, so 1000 rounds make up the
        // guard. Reaping sets pid_ to -1 so the destructor neither kills nor waits again; death by
        // a signal maps to 128 plus its number, e.g. SIGKILL gives 137.
        for (int waited = 0; waited < kGuardMs; waited += 10) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }
    void Signal(int sig) const { kill(pid_, sig); }
    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

int OpenPcSide(const std::string& path) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal and
    // O_NONBLOCK keeps open and read from blocking; cfmakeraw turns off echo and line processing
    // so bytes such as 255 pass unchanged.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        termios tio{};
        tcgetattr(fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    return fd;
}

void Write(int fd, const std::vector<std::uint8_t>& bytes) {
    // A failed ASSERT here returns only from Write; the test is marked failed but carries on.
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Reads until `done` holds for the bytes so far, or the guard time ends.
template <typename Done> std::vector<std::uint8_t> ReadUntil(int fd, Done done) {
    std::vector<std::uint8_t> got;
    // done is checked before each poll, so bytes that are already enough end the loop at once;
    // waited grows by 50 ms per poll whatever it returned.
    for (int waited = 0; waited < kGuardMs && !done(got);) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 50);
        waited += 50;
        if (ready > 0) {
            std::uint8_t buffer[256];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) {
                got.insert(got.end(), buffer, buffer + n);
            }
        }
    }
    return got;
}

// Position just after the first `a, b` pair in the bytes, or 0.
std::size_t After(const std::vector<std::uint8_t>& bytes, std::uint8_t a, std::uint8_t b) {
    // A match gives at least 2, so a return of 0 always means no match.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == a && bytes[i + 1] == b) {
            return i + 2;
        }
    }
    return 0;
}

std::vector<int> TicksFrom(const std::vector<std::uint8_t>& bytes, std::size_t from) {
    std::vector<int> ticks;
    // Walks in two-byte steps from `from`, so it relies on each message after the ident answer
    // being two bytes long; each pair led by 248 gives its second byte.
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 248) {
            ticks.push_back(bytes[i + 1]);
        }
    }
    return ticks;
}

TEST(DevsimTool, AnswersTheProbeTicksAndServesAPcThatComesBack) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    // With --speed 10 the ticks step by 10 modulo 100, and --version-byte 5 sets the data byte of
    // the probe answer that the loop below looks for.
    Tool tool({"--speed", "10", "--version-byte", "5", "--pty-file", (dir / "pty").string(), "--log",
               (dir / "log").string(), "--raw", (dir / "raw").string()});
    ASSERT_TRUE(tool.Running());
    const std::string path = tool.FirstLine();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(ReadFile(dir / "pty"), path + "\n");

    // Two connections in a row check that the tool serves a PC that closes the port and opens it
    // again.
    for (int connection = 0; connection < 2; ++connection) {
        const int fd = OpenPcSide(path);
        ASSERT_GE(fd, 0) << path;
        Write(fd, {255});
        const std::vector<std::uint8_t> got = ReadUntil(fd, [](const std::vector<std::uint8_t>& b) {
            const std::size_t at = After(b, 255, 5);
            return at > 0 && TicksFrom(b, at).size() >= 3;
        });
        const std::size_t at = After(got, 255, 5);
        ASSERT_GT(at, 0u) << "no IdentReport 255, 5 on connection " << connection;
        const std::vector<int> ticks = TicksFrom(got, at);
        ASSERT_GE(ticks.size(), 3u);
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i], (ticks[i - 1] + 10) % 100);
        }
        // These bytes must come out in the log as SetTime 4, State 1 (reset) and an empty display
        // frame, checked after the tool stops.
        Write(fd, {240, 4, 232, 1, 239, 2, 32, 32, 32, 239, 48, 48, 48, 3});
        usleep(100000);
        close(fd);
        usleep(100000); // let the tool notice the close before the next open
    }

    // SIGTERM must give exit status 0, remove the file named by --pty-file and leave "stopped by
    // signal" in the log.
    tool.Signal(SIGTERM);
    EXPECT_EQ(tool.WaitForExit(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "pty"));
    const std::string log = ReadFile(dir / "log");
    for (const char* line :
         {"pc  Probe", "dev IdentReport 5", "pc  SetTime 4 (100 ms)", "pc  State 1 (reset)",
          "pc  frame: [   0.00]", "PC closed the port", "stopped by signal"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_NE(ReadFile(dir / "raw").find(" pc->dev 255"), std::string::npos);
}

TEST(DevsimTool, StepScriptWaitsForTheProbeAndEndsByItself) {
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    {
        std::ofstream script(dir / "script");
        script << "# connect, then five ticks and LS-A 3 hundredths after the last\n"
                  "wait-probe\ntick 5\na 3\nwait 0.2\n";
    }
    // The step script alone drives output: after the probe come the answer 255, 1, five ticks 0 to
    // 40 and LS-A at 40 plus 3, then the tool ends by itself after wait 0.2 with no signal sent.
    Tool tool({"--step", "--script", (dir / "script").string(), "--log", (dir / "log").string()});
    const std::string path = tool.FirstLine();
    ASSERT_FALSE(path.empty());
    const int fd = OpenPcSide(path);
    ASSERT_GE(fd, 0);
    Write(fd, {255});
    const std::vector<std::uint8_t> got =
        ReadUntil(fd, [](const std::vector<std::uint8_t>& b) { return After(b, 250, 43) > 0; });
    EXPECT_EQ(got, (std::vector<std::uint8_t>{255, 1, 248, 0, 248, 10, 248, 20, 248, 30, 248, 40, 250, 43}));
    EXPECT_EQ(tool.WaitForExit(), 0);
    close(fd);
}

TEST(DevsimTool, BadCommandLineExitsWithUsageStatus) {
    // --speed 0 is refused and the tool must end with status 2 without any input.
    Tool tool({"--speed", "0"});
    EXPECT_EQ(tool.WaitForExit(), 2);
}

} // namespace
