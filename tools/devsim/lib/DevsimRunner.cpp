/*
 * Runs the simulated device on a pseudo-terminal or a given port path until the simulator finishes
 * or a signal arrives. Setup opens the log and raw dump, reads the script, installs the signal
 * pipe, opens the port and publishes its path: in the pty file, then the link, then on standard
 * output. The poll loop hands the simulator the current time, the bytes from the PC and the lines
 * from standard input. LoopOutput keeps what the simulator sends in a queue, and the loop writes
 * that queue to the port when it can. LoopOutput and the loop share one peer-present flag. Each
 * pass first calls Advance, then writes the queue, then polls.
 */
#include "lib/DevsimRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "lib/DeviceSimulator.h"
#include "lib/SerialEndpoint.h"

namespace qrt::devsim {
namespace {

// Cap on bytes waiting for the PC. SendToPc refuses any message that would go past it, so a
// message is either queued whole or lost whole.
constexpr std::size_t kMaxQueuedBytes = 64 * 1024;
// Longest line accepted from standard input. A longer line is reported once and the rest of it is
// ignored up to its newline.
constexpr std::size_t kMaxLine = 4096;
// Without a PC the port fd is not polled, so polls are cut to this length and port->PeerPresent is
// checked again at least this often.
constexpr int kPeerCheckMs = 20; // how soon a PC opening the port is noticed
constexpr int kMaxPollMs = 1000;

// Signals reach the loop through this pipe; a handler may do nothing else safely.
int gSignalWriteFd = -1;

// Writes the signal number as one byte into the nonblocking pipe, where the loop reads it. If the
// pipe is full the byte is lost. errno is saved and restored because write may change it under the
// interrupted code.
extern "C" void OnSignal(int sig) {
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    if (gSignalWriteFd >= 0) {
        [[maybe_unused]] const ssize_t n = write(gSignalWriteFd, &b, 1);
    }
    errno = saved;
}

// Monotonic nanoseconds, on the same scale as the simulator's Nanos, so a change of the wall clock
// does not disturb deadlines.
Nanos Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Nanos>(ts.tv_sec) * kNanosPerSecond + ts.tv_nsec;
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// SendToPc only appends to queue_; flushQueue in RunDevsim does the writing. Example: with 65535
// bytes queued, a 2-byte message gives 65537, which is more than 65536, so the result is Full and
// nothing is appended.
class LoopOutput final : public DeviceOutput {
public:
    LoopOutput(std::FILE* log, std::FILE* raw, Nanos start) : log_(log), raw_(raw), start_(start) {}

    SendOutcome SendToPc(std::span<const std::uint8_t> bytes) override {
        if (!peerPresent_) {
            return SendOutcome::NoPc;
        }
        if (queue_.size() + bytes.size() > kMaxQueuedBytes) {
            return SendOutcome::Full;
        }
        queue_.insert(queue_.end(), bytes.begin(), bytes.end());
        return SendOutcome::Sent;
    }
    void Log(const std::string& line) override { WriteLine(log_, line); }
    void Problem(const std::string& line) override {
        WriteLine(stderr, "qrt7-devsim: " + line);
        if (log_ != stderr) {
            WriteLine(log_, "problem: " + line);
        }
    }
    void Answer(const std::string& text) override {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }

    // One line per chunk: seconds since start with six decimals, the direction, then each byte in
    // decimal, for example "1.250000 pc->dev 255". Nothing is written without a raw file or for an
    // empty chunk.
    void Dump(Nanos at, const char* direction, std::span<const std::uint8_t> bytes) {
        if (raw_ == nullptr || bytes.empty()) {
            return;
        }
        std::string line;
        char head[48];
        std::snprintf(head, sizeof head, "%.6f %s", static_cast<double>(at - start_) / 1e9, direction);
        line = head;
        for (std::uint8_t b : bytes) {
            line += ' ';
            line += std::to_string(b);
        }
        WriteLine(raw_, line);
    }

    std::vector<std::uint8_t>& Queue() { return queue_; }
    // Going absent clears the queue, so bytes meant for one PC are never written to the next one
    // that opens the port.
    void SetPeerPresent(bool present) {
        peerPresent_ = present;
        if (!present) {
            queue_.clear();
        }
    }
    bool PeerPresent() const { return peerPresent_; }

private:
    // Flushes after each line, so the log can be followed while the simulator runs.
    static void WriteLine(std::FILE* f, const std::string& line) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fflush(f);
    }

    std::FILE* log_;
    std::FILE* raw_;
    Nanos start_;
    std::vector<std::uint8_t> queue_;
    bool peerPresent_ = false;
};

// Splits standard input into lines; over-long lines are reported and dropped.
class LineReader {
public:
    // Characters build up across calls until a newline, which is not passed on; a '\r' stays in
    // the line. When the line reaches kMaxLine + 1 characters, sink gets it once with tooLong
    // true. tooLong_ then swallows every character up to the next newline, and that newline passes
    // nothing on.
    template <typename Sink> void Add(const char* data, std::size_t n, Sink&& sink) {
        for (std::size_t i = 0; i < n; ++i) {
            if (data[i] == '\n') {
                if (!tooLong_) {
                    sink(line_, false);
                }
                line_.clear();
                tooLong_ = false;
            } else if (!tooLong_) {
                line_ += data[i];
                if (line_.size() > kMaxLine) {
                    sink(line_, true);
                    line_.clear();
                    tooLong_ = true;
                }
            }
        }
    }
    // Passes on a last line that has no newline, unless that line was already reported as too
    // long. An empty remainder passes nothing.
    template <typename Sink> void Finish(Sink&& sink) {
        if (!line_.empty() && !tooLong_) {
            sink(line_, false);
        }
        line_.clear();
    }

private:
    std::string line_;
    bool tooLong_ = false;
};

// Writes to path.tmp<pid> and then renames it over path, so a reader sees either the old file or
// the complete new one. On any failure the temporary file is removed and error is set from errno.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    std::FILE* f = std::fopen(temp.c_str(), "w");
    if (f == nullptr) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fputs(text.c_str(), f) >= 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// An existing symbolic link at `link` is replaced. Any other existing file is left alone and
// reported as an error.
bool MakeLink(const std::string& link, const std::string& target, std::string& error) {
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            error = link + " exists and is not a symbolic link; not replaced";
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        error = "cannot create link " + link + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Removes the link only if it still points at this port. The result of readlink is not
// NUL-terminated, so its length n is used. A read of zero bytes or an error leaves the link in
// place.
void RemoveLinkIfOurs(const std::string& link, const std::string& target) {
    char buffer[4096];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    if (n > 0 && std::string(buffer, static_cast<std::size_t>(n)) == target) {
        unlink(link.c_str());
    }
}

// Appends every line to `lines`. Only in.bad() counts as a read error, because hitting end of file
// also sets failbit after the last getline.
bool ReadScript(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    if (in.bad()) {
        error = "error reading script " + path;
        return false;
    }
    return true;
}

class SignalPipe {
public:
    // Both pipe ends are nonblocking, so the handler's write never blocks and the loop's read
    // never waits. SIGPIPE is ignored so that a write to a closed port returns an error instead of
    // killing the process.
    bool Install(std::string& error) {
        if (pipe(fds_) != 0) {
            error = std::string("pipe: ") + std::strerror(errno);
            return false;
        }
        for (int fd : fds_) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        gSignalWriteFd = fds_[1];
        struct sigaction sa {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
            sigaction(sig, &sa, nullptr);
        }
        std::signal(SIGPIPE, SIG_IGN);
        // In the background a read of the terminal then fails instead of stopping the process.
        std::signal(SIGTTIN, SIG_IGN);
        return true;
    }
    // Only acts if Install created the pipe. The handlers are reset and gSignalWriteFd is set to
    // -1 before the descriptors are closed.
    ~SignalPipe() {
        if (fds_[0] >= 0) {
            for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
                std::signal(sig, SIG_DFL);
            }
            gSignalWriteFd = -1;
            close(fds_[0]);
            close(fds_[1]);
        }
    }
    int ReadFd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
};

// Rounds up to whole milliseconds and caps the wait at the limit. Example: a deadline 1.5 ms away
// gives (1'500'000 + 999'999) / 1'000'000 = 2 ms. A deadline already past gives 0, and kNever
// gives the limit.
int TimeoutMs(Nanos deadline, Nanos now, bool peerPresent) {
    int limit = peerPresent ? kMaxPollMs : kPeerCheckMs;
    if (deadline == kNever) {
        return limit;
    }
    if (deadline <= now) {
        return 0;
    }
    const Nanos ms = (deadline - now + 999'999) / 1'000'000; // round up: never wake early and spin
    return ms < limit ? static_cast<int>(ms) : limit;
}

} // namespace

// Bad log, raw or script files return kExitUsage; failures with the pipe, the port, the pty file
// or the link return kExitPortFailed. If the link fails, the pty file written just before is
// removed.
int RunDevsim(const Options& options) {
    FilePtr logFile;
    FilePtr rawFile;
    if (!options.LogFile.empty()) {
        logFile.reset(std::fopen(options.LogFile.c_str(), "w"));
        if (!logFile) {
            std::fprintf(stderr, "qrt7-devsim: cannot write log %s: %s\n", options.LogFile.c_str(),
                         std::strerror(errno));
            return kExitUsage;
        }
    }
    if (!options.RawFile.empty()) {
        rawFile.reset(std::fopen(options.RawFile.c_str(), "w"));
        if (!rawFile) {
            std::fprintf(stderr, "qrt7-devsim: cannot write raw dump %s: %s\n", options.RawFile.c_str(),
                         std::strerror(errno));
            return kExitUsage;
        }
    }
    std::vector<std::string> script;
    std::string error;
    if (!options.ScriptFile.empty() && !ReadScript(options.ScriptFile, script, error)) {
        std::fprintf(stderr, "qrt7-devsim: %s\n", error.c_str());
        return kExitUsage;
    }

    SignalPipe signals;
    if (!signals.Install(error)) {
        std::fprintf(stderr, "qrt7-devsim: %s\n", error.c_str());
        return kExitPortFailed;
    }
    std::unique_ptr<SerialEndpoint> port =
        options.PortPath.empty() ? SerialEndpoint::CreatePty(error)
                                 : SerialEndpoint::OpenPath(options.PortPath, options.Baud, error);
    if (!port) {
        std::fprintf(stderr, "qrt7-devsim: %s\n", error.c_str());
        return kExitPortFailed;
    }
    if (!options.PtyFile.empty() && !WriteFileAtomically(options.PtyFile, port->Path() + "\n", error)) {
        std::fprintf(stderr, "qrt7-devsim: %s\n", error.c_str());
        return kExitPortFailed;
    }
    if (!options.LinkPath.empty() && !MakeLink(options.LinkPath, port->Path(), error)) {
        std::fprintf(stderr, "qrt7-devsim: %s\n", error.c_str());
        if (!options.PtyFile.empty()) {
            std::remove(options.PtyFile.c_str());
        }
        return kExitPortFailed;
    }
    // Printed last: once the path is on standard output, the file and the link are in place too.
    std::printf("%s\n", port->Path().c_str());
    std::fflush(stdout);

    // Taken after setup. It is the zero of the raw dump's time stamps and the time given to every
    // script line.
    const Nanos start = Now();
    LoopOutput output(logFile ? logFile.get() : stderr, rawFile.get(), start);
    SimulatorSettings settings;
    settings.Speed = options.Speed;
    settings.Step = options.Step;
    settings.VersionByte = options.VersionByte;
    settings.ReplyDelay = options.ReplyDelay;
    settings.SilentProbe = options.SilentProbe;
    settings.DisplayPort = options.DisplayPort;
    settings.Verbose = options.Verbose;
    DeviceSimulator sim(settings, output);
    sim.Start(start);
    sim.Note(start, "serving " + port->Path() + (options.Step ? " (step mode)" : ""));

    // Standard input is read only when there is no script and NoStdin is not set.
    bool readStdin = options.ScriptFile.empty() && !options.NoStdin;
    // The whole script is queued at once. Without Repeat, the end of commands is announced, and
    // the simulator quits after the last command unless Stay is set. With Repeat nothing is
    // announced, and the loop queues the script again each time it is done.
    if (!options.ScriptFile.empty()) {
        for (std::size_t i = 0; i < script.size(); ++i) {
            sim.AddCommandLine(start, script[i], options.ScriptFile + " line " + std::to_string(i + 1));
        }
        if (!options.Repeat)
            sim.EndOfCommands(!options.Stay);
    }
    // Each pass after the first leaves out the lines that wait for the probe: the PC is connected.
    const auto repeatScript = [&](Nanos now) {
        for (std::size_t i = 0; i < script.size(); ++i) {
            // Each line is parsed here only to find the WaitProbe lines; AddCommandLine parses it
            // again and reports any problem.
            const ParsedLine parsed = ParseScriptLine(script[i]);
            if (parsed.Ok && parsed.Command.Kind == ScriptKind::WaitProbe)
                continue;
            sim.AddCommandLine(now, script[i], options.ScriptFile + " line " + std::to_string(i + 1));
        }
    };
    LineReader stdinLines;
    const auto addStdinLine = [&](const std::string& line, bool tooLong) {
        if (tooLong) {
            output.Problem("stdin: line longer than " + std::to_string(kMaxLine) + " characters; skipped");
        } else {
            sim.AddCommandLine(Now(), line, "stdin");
        }
    };

    // Order matters: marking the PC absent clears the queue, old input is discarded, and only then
    // is the simulator told the PC closed.
    const auto hangUp = [&](Nanos now) {
        output.SetPeerPresent(false);
        port->DiscardStaleInput();
        sim.OnPcClosed(now);
    };
    // Writes as much as the port accepts and erases the written part. EAGAIN leaves the rest for a
    // later POLLOUT. A return of 0 or any other error counts as the PC being gone and hangs up.
    const auto flushQueue = [&]() {
        std::vector<std::uint8_t>& queue = output.Queue();
        while (!queue.empty() && output.PeerPresent()) {
            const ssize_t n = write(port->Fd(), queue.data(), queue.size());
            if (n > 0) {
                const auto count = static_cast<std::size_t>(n);
                output.Dump(Now(), "dev->pc", std::span<const std::uint8_t>(queue.data(), count));
                queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            } else {
                hangUp(Now());
                return;
            }
        }
    };

    int stopSignal = 0;
    while (!sim.Finished() && stopSignal == 0) {
        Nanos now = Now();
        // A PC opening the port is noticed only here, once per pass.
        if (!output.PeerPresent() && port->PeerPresent()) {
            output.SetPeerPresent(true);
            sim.OnPcOpened(now);
        }
        // Advance comes before flushQueue, so output that falls due now is written in the same
        // pass.
        sim.Advance(now);
        flushQueue();
        if (sim.Finished()) {
            break;
        }
        // With Repeat, once every command has run, including its last wait, the script is queued
        // again and the loop starts over without polling.
        if (options.Repeat && !script.empty() && sim.CommandsDone(now)) {
            repeatScript(now);
            continue;
        }

        // The set is rebuilt on every pass. The port is polled only while a PC is present, and for
        // POLLOUT only while bytes are queued, because an empty queue would make poll return at
        // once.
        std::vector<pollfd> fds;
        fds.push_back(pollfd{signals.ReadFd(), POLLIN, 0});
        const std::size_t portIndex = fds.size();
        if (output.PeerPresent()) {
            const short events = static_cast<short>(POLLIN | (output.Queue().empty() ? 0 : POLLOUT));
            fds.push_back(pollfd{port->Fd(), events, 0});
        }
        const std::size_t stdinIndex = fds.size();
        if (readStdin) {
            fds.push_back(pollfd{STDIN_FILENO, POLLIN, 0});
        }
        const int timeout = TimeoutMs(sim.NextDeadline(), now, output.PeerPresent());
        if (poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            output.Problem(std::string("poll: ") + std::strerror(errno));
            break;
        }
        // A signal only records its number; the rest of this pass still runs, and the loop
        // condition then ends the loop.
        if ((fds[0].revents & POLLIN) != 0) {
            unsigned char sig = 0;
            if (read(signals.ReadFd(), &sig, 1) == 1) {
                stopSignal = sig;
            }
        }
        // portIndex < stdinIndex holds only if the port entry was added to this pass's poll set.
        if (output.PeerPresent() && portIndex < stdinIndex) {
            const short revents = fds[portIndex].revents;
            bool lost = (revents & (POLLERR | POLLNVAL)) != 0;
            if ((revents & (POLLIN | POLLHUP)) != 0) {
                std::uint8_t buffer[4096];
                // Reads until EAGAIN, so everything waiting is taken in one pass. Each chunk is
                // stamped with the time it was read.
                for (;;) {
                    const ssize_t n = read(port->Fd(), buffer, sizeof buffer);
                    if (n > 0) {
                        const Nanos at = Now();
                        const std::span<const std::uint8_t> chunk(buffer, static_cast<std::size_t>(n));
                        output.Dump(at, "pc->dev", chunk);
                        sim.OnPcBytes(at, chunk);
                        continue;
                    }
                    if (n < 0 && errno == EINTR) {
                        continue;
                    }
                    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                        lost = true; // end of file, or EIO once the PC has closed the slave
                    }
                    break;
                }
                if ((revents & POLLHUP) != 0) {
                    lost = true;
                }
            }
            // A lost PC wins over a pending write: hangUp clears the queue instead.
            if (lost) {
                hangUp(Now());
            } else if ((revents & POLLOUT) != 0) {
                flushQueue();
            }
        }
        // One read per pass. End of file or any error other than EINTR ends reading: a last
        // unterminated line is still passed on, and the loop keeps serving.
        if (readStdin && (fds[stdinIndex].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            char buffer[4096];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                stdinLines.Add(buffer, static_cast<std::size_t>(n), addStdinLine);
            } else if (n == 0 || errno != EINTR) {
                stdinLines.Finish(addStdinLine);
                readStdin = false;
                sim.Note(Now(), std::string(n == 0 ? "end of standard input" : "standard input unreadable") +
                                    "; serving until quit or a signal");
            }
        }
    }
    if (stopSignal != 0) {
        sim.Note(Now(), "stopped by signal " + std::to_string(stopSignal));
    }
    // After the loop, whatever the port accepts is written, and any stretch of lost output still
    // open is logged.
    flushQueue();
    sim.ReportDrops(Now());
    // The link is removed only if it still points to this port, and the pty file is removed too.
    // kExitOk is returned however the loop ended.
    if (!options.LinkPath.empty()) {
        RemoveLinkIfOurs(options.LinkPath, port->Path());
    }
    if (!options.PtyFile.empty()) {
        std::remove(options.PtyFile.c_str());
    }
    return kExitOk;
}

} // namespace qrt::devsim
