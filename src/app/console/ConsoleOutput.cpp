#include "app/console/ConsoleOutput.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace qrt {

namespace {

struct Item {
    int Fd;
    std::string Bytes;
};

// Writes all of `bytes`, waiting as long as the reader needs. False when the reader has gone or
// the descriptor cannot be written at all.
bool WriteWaiting(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the shared descriptor non-blocking: wait for room the other way.
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, -1) < 0 && errno != EINTR)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

std::string DroppedLine(std::uint64_t count) {
    // Appended piece by piece: "(" + std::string at -O3 trips GCC 12's -Wrestrict (a false alarm).
    std::string line = "(";
    line += std::to_string(count);
    line += count == 1 ? " Zeile" : " Zeilen";
    line += " verworfen: die Ausgabe wurde nicht gelesen)\n";
    return line;
}

} // namespace

struct ConsoleOutput::Shared {
    Shared(int outFd, int errFd, std::size_t capacity) : OutFd(outFd), ErrFd(errFd), Capacity(capacity) {}
    const int OutFd;
    const int ErrFd;
    const std::size_t Capacity;
    mutable std::mutex Mutex;
    std::condition_variable Wake; // the writer: something queued, or the end
    std::condition_variable Idle; // Flush: everything written
    std::deque<Item> Items;
    std::size_t Bytes = 0; // queued, not yet taken by the writer
    bool Writing = false;  // the writer holds an item
    bool Stop = false;
    bool Dropping = false; // display lines are dropped until the queue has been written out
    std::uint64_t Dropped = 0;
    bool OutClosed = false;
    bool ErrClosed = false;

    bool Closed(int fd) const { return fd == OutFd ? OutClosed : ErrClosed; }
};

ConsoleOutput::ConsoleOutput(int outFd, int errFd, std::size_t capacity)
    : shared_(std::make_shared<Shared>(outFd, errFd, capacity)),
      writer_([shared = shared_] { Run(shared); }) {}

ConsoleOutput::~ConsoleOutput() {
    Flush(kEndTime);
    bool idle = false;
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->Stop = true;
        idle = shared_->Items.empty() && !shared_->Writing;
        shared_->Items.clear(); // what nobody took in time is dropped
    }
    shared_->Wake.notify_all();
    if (idle)
        writer_.join();
    else
        writer_.detach(); // blocked in a write nobody takes; it ends with the process
}

void ConsoleOutput::Line(std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\n');
    Queue(shared_->OutFd, bytes, true);
}

void ConsoleOutput::Notice(std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\n');
    Queue(shared_->OutFd, bytes, false);
}

void ConsoleOutput::Bell() {
    Queue(shared_->OutFd, "\a", true);
}

void ConsoleOutput::Message(std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\n');
    Queue(shared_->ErrFd, bytes, false);
}

void ConsoleOutput::Queue(int fd, std::string_view bytes, bool display) {
    {
        std::lock_guard lock(shared_->Mutex);
        if (shared_->Closed(fd))
            return;
        // An empty queue takes any line: the writer then clears Dropping once it has written it.
        const std::size_t limit = display ? shared_->Capacity : 4 * shared_->Capacity;
        if ((display && shared_->Dropping) || (shared_->Bytes > 0 && shared_->Bytes + bytes.size() > limit)) {
            shared_->Dropping = true;
            ++shared_->Dropped;
            return;
        }
        shared_->Items.push_back({fd, std::string(bytes)});
        shared_->Bytes += bytes.size();
    }
    shared_->Wake.notify_one();
}

bool ConsoleOutput::Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->Mutex);
    return shared_->Idle.wait_for(lock, limit,
                                  [this] { return shared_->Items.empty() && !shared_->Writing; });
}

bool ConsoleOutput::OutputOpen() const {
    std::lock_guard lock(shared_->Mutex);
    return !shared_->OutClosed;
}

void ConsoleOutput::Run(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->Mutex);
    for (;;) {
        shared->Wake.wait(lock, [&] { return shared->Stop || !shared->Items.empty(); });
        if (shared->Items.empty())
            return; // the end, and everything written
        Item item = std::move(shared->Items.front());
        shared->Items.pop_front();
        shared->Bytes -= item.Bytes.size();
        if (!shared->Closed(item.Fd)) {
            shared->Writing = true;
            lock.unlock();
            const bool written = WriteWaiting(item.Fd, item.Bytes);
            lock.lock();
            shared->Writing = false;
            if (!written) {
                // The reader has gone: this stream ends (the other may be the same pipe).
                if (item.Fd == shared->OutFd)
                    shared->OutClosed = true;
                if (item.Fd == shared->ErrFd)
                    shared->ErrClosed = true;
            }
        }
        if (!shared->Items.empty())
            continue;
        if (shared->Dropping) {
            // The reader has caught up: say what it missed, where it missed it.
            shared->Dropping = false;
            if (shared->Dropped > 0 && !shared->OutClosed && !shared->Stop) {
                const std::string line = DroppedLine(shared->Dropped);
                shared->Items.push_back({shared->OutFd, line});
                shared->Bytes += line.size();
            }
            shared->Dropped = 0;
            continue;
        }
        shared->Idle.notify_all();
    }
}

} // namespace qrt
