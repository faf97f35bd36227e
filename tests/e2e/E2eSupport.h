#pragma once
// Runs the built program and the device simulator as child processes: each gets its own temporary
// settings folder; standard output is read line by line with a deadline.

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Waits.h"

extern char** environ;

namespace qrt::e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A run for a single-stepped device (--step), every tick from the script: released by button 4,
// started 3 hundredths after a tick, a split after five ticks, stopped 7 hundredths after three
// more: 0.84 in all, the split 0.51.
inline const std::string kSteppedRun = "tick 2\nbutton 4\ntick 1\na 3\ntick 5\nc 4\ntick 3\nb 7\n";

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qrt701-e2e-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

class ChildProcess {
public:
    // With mergeStderr the child's standard error joins its standard output (messages of the
    // program without a window go there).
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env = {}, bool mergeStderr = false) {
        int out[2];
        int in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (mergeStderr)
            posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addclose(&actions, in[1]);

        std::vector<std::string> argStore{program};
        argStore.insert(argStore.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);

        std::map<std::string, std::string> merged;
        for (char** e = environ; *e; ++e) {
            std::string kv(*e);
            const auto eq = kv.find('=');
            if (eq != std::string::npos)
                merged[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        for (const auto& [k, v] : env)
            merged[k] = v;
        std::vector<std::string> envStore;
        for (const auto& [k, v] : merged)
            envStore.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        stdin_ = in[1];
        fd_ = out[0];
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
        ::fcntl(stdin_, F_SETFL, O_NONBLOCK); // typing waits with a deadline, never for ever
    }
    ~ChildProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0)
            ::close(fd_);
        if (stdin_ >= 0)
            ::close(stdin_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The reader of the child's standard output goes away (a "| head -1").
    void CloseOutput() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        eof_ = true;
    }
    void Signal(int signal) const {
        if (pid_ > 0 && !exited_)
            ::kill(pid_, signal);
    }

    // Types a line on the child's standard input; false when the child has not taken it within
    // the deadline (a program that stopped reading its input).
    bool Type(const std::string& line, double seconds = 10.0) {
        const std::string withEnd = line + "\n";
        std::string_view rest = withEnd;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!rest.empty()) {
            const auto n = ::write(stdin_, rest.data(), rest.size());
            if (n > 0) {
                rest.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd p{stdin_, POLLOUT, 0};
            ::poll(&p, 1, static_cast<int>(left));
        }
        return true;
    }

    // Writes a block to the child's standard input, waiting while its pipe is full; false when the
    // pipe broke (the child ended). Ignore SIGPIPE in the test before using it.
    bool WriteInput(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const auto n = ::write(stdin_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next line of standard output, or nothing when the deadline passes or the output ends.
    std::optional<std::string> ReadLine(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                lines_.push_back(line);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || eof_)
                return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            char chunk[4096];
            const auto n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0)
                buffer_.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0)
                eof_ = true;
        }
    }

    // Reads lines until one matches; returns it, or nothing after the deadline.
    std::optional<std::string> WaitForLine(const std::string& pattern, double seconds) {
        const std::regex re(pattern);
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            const double left = std::chrono::duration<double>(end - Clock::now()).count();
            auto line = ReadLine(left);
            if (!line)
                return std::nullopt;
            if (std::regex_search(*line, re))
                return line;
        }
        return std::nullopt;
    }

    // Every line read so far, for failure messages.
    std::string Transcript() const {
        std::string all;
        for (const auto& l : lines_)
            all += "  | " + l + "\n";
        return all;
    }

    // SIGTERM, then the exit status (-1 when it had to be killed).
    int Terminate(double seconds = 5.0) {
        if (pid_ <= 0 || exited_)
            return status_;
        ::kill(pid_, SIGTERM);
        return Wait(seconds);
    }

    int Wait(double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (Clock::now() < end) {
            const auto r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                exited_ = true;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return status_;
            }
            if (fd_ >= 0)
                ReadLine(0.02); // keep the pipe drained
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // poll until the deadline
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        exited_ = true;
        status_ = -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int stdin_ = -1;
    std::string buffer_;
    std::vector<std::string> lines_;
    bool eof_ = false;
    bool exited_ = false;
    int status_ = -1;
};

// The device simulator serving a pseudo-terminal behind a symbolic link in `dir`.
class Device {
public:
    Device(const TempDir& dir, const std::string& name, const std::string& script,
           std::vector<std::string> extra = {})
        : link_((dir / name).string()), raw_((dir / (name + ".raw")).string()),
          log_((dir / (name + ".log")).string()) {
        const auto scriptPath = dir / (name + ".script");
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args{"--link", link_,        "--raw",  raw_,       "--log",
                                      log_,     "--no-stdin", "--stay", "--script", scriptPath.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        process_ = std::make_unique<ChildProcess>(QRT7_DEVSIM_BIN, args);
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (!fs::exists(link_) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string& Path() const { return link_; }
    ChildProcess& Process() { return *process_; }
    void Stop() { process_->Terminate(); }

    // Every byte the PC sent, in order, from the raw dump.
    std::vector<int> BytesFromPc() const { return BytesFromPc(raw_); }
    // The same from the raw dump ("--raw") of any simulator.
    static std::vector<int> BytesFromPc(const std::string& rawDump) {
        std::vector<int> bytes;
        std::ifstream in(rawDump);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string time, dir;
            s >> time >> dir;
            if (dir != "pc->dev")
                continue;
            int b;
            while (s >> b)
                bytes.push_back(b);
        }
        return bytes;
    }
    // The commands (frames dropped) once at least `count` bytes of them have arrived; the dump is
    // written by the simulator a little after the program has acted on the reply.
    std::vector<int> CommandsFromPc(std::size_t count, double seconds = 3.0) const;

    std::string Log() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string link_, raw_, log_;
    std::unique_ptr<ChildProcess> process_;
};

// Drops display frames (239, 2, ..., 3) from what the PC sent, leaving the commands.
inline std::vector<int> WithoutFrames(const std::vector<int>& bytes) {
    std::vector<int> out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 239 && i + 1 < bytes.size() && bytes[i + 1] == 2) {
            i += 2;
            while (i < bytes.size() && bytes[i] != 3)
                ++i;
            continue;
        }
        out.push_back(bytes[i]);
    }
    return out;
}

inline std::vector<int> Device::CommandsFromPc(std::size_t count, double seconds) const {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto commands = WithoutFrames(BytesFromPc());
    while (commands.size() < count && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        commands = WithoutFrames(BytesFromPc());
    }
    return commands;
}

// The program with its own settings folder, all COM ports pointing nowhere unless given.
class Program {
public:
    // With mergeStderr the program's messages (standard error) come among its lines.
    Program(const TempDir& dir, std::vector<std::string> args, std::map<int, std::string> ports,
            std::map<std::string, std::string> env = {}, bool mergeStderr = false) {
        env["XDG_CONFIG_HOME"] = (dir / "config").string();
        env["HOME"] = dir.Path().string();
        env["XDG_RUNTIME_DIR"] = dir.Path().string();
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["QRT701_SOUND_DIR"] = (dir / "no-sounds").string();
        for (int com = 1; com <= 16; ++com)
            env["QRT701_COM" + std::to_string(com)] =
                ports.count(com) ? ports[com] : (dir / ("missing-com" + std::to_string(com))).string();
        process_ = std::make_unique<ChildProcess>(QRT701_BIN, args, env, mergeStderr);
    }
    ChildProcess& Process() { return *process_; }
    std::optional<std::string> WaitFor(const std::string& pattern, double seconds) {
        return process_->WaitForLine(pattern, seconds);
    }

private:
    std::unique_ptr<ChildProcess> process_;
};

} // namespace qrt::e2e
