#pragma once
// Standard output and standard error of the program without a window, written by a thread of their
// own. A reader that stops reading (a pager on hold, a pipe nobody empties, a terminal stopped with
// Ctrl-S, a file on a mount that does not answer) must never hold up the UI thread: the ticks, the
// commands and the end by SIGTERM go on. Lines wait in a bounded buffer and leave in the order
// given, on both streams together. When a display line would overflow the buffer, display lines
// are dropped and counted until the buffer has been written out, that is until the reader has
// caught up; then one line on standard output says how many were dropped. Messages (standard error)
// and notices are rare and matter more: they are kept up to four times the bound.
//
// A stream whose reader has gone (a closed pipe) ends; the program runs on. Every call belongs to
// one thread (the UI thread).

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>
#include <thread>

namespace qrt {

class ConsoleOutput {
public:
    static constexpr std::size_t kDefaultCapacity = 64 * 1024;
    // How long the end waits for a reader to take the last lines.
    static constexpr std::chrono::milliseconds kEndTime{500};

    explicit ConsoleOutput(int outFd = 1, int errFd = 2, std::size_t capacity = kDefaultCapacity);
    // Writes out what the readers take within kEndTime; the rest is dropped.
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // One line of what the displays show, on standard output (the line end is added).
    void Line(std::string_view text);
    // A line on standard output that is kept like a message (a question, a result saved).
    void Notice(std::string_view text);
    // The terminal's bell: "\a" on standard output, no line end.
    void Bell();
    // One message line on standard error (the line end is added).
    void Message(std::string_view text);
    // Waits at most `limit` until everything queued is written; true when it is.
    bool Flush(std::chrono::milliseconds limit);
    // False once standard output's reader has gone.
    bool OutputOpen() const;

private:
    struct Shared;
    void Queue(int fd, std::string_view bytes, bool display);
    static void Run(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_; // also held by the writing thread, which may outlive this object
    std::thread writer_;
};

} // namespace qrt
