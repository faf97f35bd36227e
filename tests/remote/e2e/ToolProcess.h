/*
 * Drives the qrt7-link binary at QRT7_LINK_BIN as a child process over three pipes. Type writes
 * lines to its standard input. Pump, called by every wait, runs this process's Qt event loop, then
 * polls the child's standard output and error: output is cut into complete lines in lines_, and
 * error is collected into errors_. WaitForLine searches lines_ from checked_ onwards, so repeated
 * waits move forward through the output. Wait reaps the child before a deadline and kills it
 * after; exited_ tells the destructor and Terminate whether a child is still left to signal.
 */
#pragma once
// qrt7-link as a child process: lines typed on its standard input, its standard output read line
// by line and its standard error kept. Every wait lets this process's event loop run, so the link
// adapter under test answers the tool meanwhile.

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>

// The child gets this process's environment, so a runtime folder set by a test also holds for the
// tool.
extern char** environ;

namespace qrt::test_remote {

class ToolProcess {
public:
    explicit ToolProcess(const std::vector<std::string>& args) {
        int in[2], out[2], err[2];
        // If a pipe cannot be made, nothing is spawned, pid_ stays -1 and Started() is false.
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's ends of the pipes become its standard input, output and error.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        // After the dup2 steps the child closes all six original descriptors. Otherwise it would
        // hold the write end of its own standard input, and would never see it end.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> store{QRT7_LINK_BIN};
        store.insert(store.end(), args.begin(), args.end());
        // argv points into store's buffers, so store must outlive the posix_spawn call.
        std::vector<char*> argv;
        for (auto& a : store)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, QRT7_LINK_BIN, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        stdin_ = in[1];
        stdout_ = out[0];
        stderr_ = err[0];
        ::fcntl(stdout_, F_SETFL, O_NONBLOCK);
        ::fcntl(stderr_, F_SETFL, O_NONBLOCK);
    }
    ~ToolProcess() {
        // A child never reaped is killed and reaped here, so no zombie outlives the object.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {stdin_, stdout_, stderr_})
            if (fd >= 0)
                ::close(fd);
    }
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    void Type(const std::string& line) {
        // The newline makes each call one input line for the tool; the result of write is not
        // checked.
        const std::string withEnd = line + "\n";
        [[maybe_unused]] auto n = ::write(stdin_, withEnd.data(), withEnd.size());
    }

    // The first line of standard output (read so far or arriving) that contains `text`.
    std::optional<std::string> WaitForLine(const std::string& text, int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            // Lines passed over here are not searched again, and a match moves checked_ past
            // itself; so the same line is returned only once.
            for (; checked_ < lines_.size(); ++checked_)
                if (lines_[checked_].find(text) != std::string::npos)
                    return lines_[checked_++];
            // Gives up at the deadline, or when standard output has ended and every line read is
            // checked.
            if (deadline.hasExpired() || outEnded_)
                return std::nullopt;
            Pump(5);
        }
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::string& Errors() const { return errors_; }
    // Every output line prefixed with "  | ", then the standard error text, for failure messages.
    std::string Transcript() const {
        std::string all;
        for (const auto& l : lines_)
            all += "  | " + l + "\n";
        return all + "  stderr: " + errors_;
    }

    // The exit status; -1 when it did not end in time (it is killed then).
    int Wait(int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!exited_ && !deadline.hasExpired()) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A normal exit gives its code; death by a signal gives 128 plus the signal
                // number, e.g. 143 for SIGTERM.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            Pump(5);
        }
        if (!exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            exited_ = true;
            status_ = -1;
        }
        // A last pump after the end takes output that is already waiting.
        Pump(0);
        return status_;
    }
    int Terminate() {
        // An ended child is not signalled again; Wait then just returns the stored status.
        if (!exited_)
            ::kill(pid_, SIGTERM);
        return Wait();
    }

private:
    void Pump(int ms) {
        // Events run first, so a link server or client in this process can answer the tool before
        // its output is polled.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd p[2] = {{stdout_, POLLIN, 0}, {stderr_, POLLIN, 0}};
        if (::poll(p, 2, ms) <= 0)
            return;
        char chunk[4096];
        // Any event, also hang-up, leads to a read, and a read of 0 marks the end of output. Each
        // call reads at most 4096 bytes per stream.
        if (p[0].revents != 0) {
            const auto n = ::read(stdout_, chunk, sizeof chunk);
            if (n > 0)
                out_.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0)
                outEnded_ = true;
            // Only complete lines are taken; a partial line stays in out_ until its newline
            // arrives.
            for (auto nl = out_.find('\n'); nl != std::string::npos; nl = out_.find('\n')) {
                lines_.push_back(out_.substr(0, nl));
                out_.erase(0, nl + 1);
            }
        }
        if (p[1].revents != 0) {
            const auto n = ::read(stderr_, chunk, sizeof chunk);
            if (n > 0)
                errors_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1, stderr_ = -1;
    // Output not yet ended by a newline.
    std::string out_;
    std::vector<std::string> lines_;
    // Index of the first line not yet searched by WaitForLine.
    std::size_t checked_ = 0;
    std::string errors_;
    bool outEnded_ = false;
    bool exited_ = false;
    // -1 until Wait has reaped the child, and also when it had to be killed.
    int status_ = -1;
};

} // namespace qrt::test_remote
