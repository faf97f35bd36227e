#pragma once
// What one live client is sent, and when it is cut off. The server writes into a socket that buffers
// what the client has not read yet (its backlog):
//   - a time message goes out at once when the backlog is empty; otherwise it is held, a newer one
//     replacing it, and goes out once the client has read everything: a slow client gets fewer time
//     messages, always the latest, and never a queue of old ones;
//   - every other message (snapshot, change of phase, result, keep-alive) goes out at once and in
//     order, a held time message first so the order of what happened stays;
//   - once the backlog passes the limit after a write, the client is to be cut off. A client that
//     does not read thus holds at most the limit and one message.
// Plain C++ over any message type with size(); `write(message)` hands a message to the socket and
// returns the backlog after it.

#include <cstddef>
#include <optional>
#include <utility>

namespace qrt::web {

inline constexpr std::size_t kBacklogLimit = 256 * 1024;

template <class Message> class ClientOutbox {
public:
    explicit ClientOutbox(std::size_t limit = kBacklogLimit) : limit_(limit) {}

    // Each returns false when the client is to be cut off.
    template <class Write> bool Time(Message message, std::size_t backlog, Write&& write) {
        if (backlog > 0) {
            held_ = std::move(message);
            return backlog <= limit_;
        }
        held_.reset();
        return write(message) <= limit_;
    }

    template <class Write> bool Event(const Message& message, std::size_t backlog, Write&& write) {
        if (held_) {
            backlog = write(*held_);
            held_.reset();
        }
        if (backlog > limit_)
            return false;
        return write(message) <= limit_;
    }

    // The socket wrote some of its backlog: the held time message goes out once none is left.
    template <class Write> bool Drained(std::size_t backlog, Write&& write) {
        if (!held_ || backlog > 0)
            return backlog <= limit_;
        Message message = std::move(*held_);
        held_.reset();
        return write(message) <= limit_;
    }

    bool Holding() const { return held_.has_value(); }
    std::size_t Limit() const { return limit_; }

private:
    std::size_t limit_;
    std::optional<Message> held_;
};

} // namespace qrt::web
