#pragma once
// What goes to the broker next, over one connection at a time: the results waiting for their
// acknowledgement in the order of their numbers, then the newest status.
//
// - Results go first: a status is handed over only when every waiting result has been, so after a
//   reconnect the results saved while the broker was away arrive before any newer status.
// - At most `window` results are in flight (handed to the client, not yet acknowledged).
// - A new connection starts from nothing in flight: what the last one had not acknowledged goes
//   again, in order, under the same numbers.
// - Status: the newest offer replaces the one before (a slow link skips statuses, never results);
//   one equal to the last sent on this connection is not sent again.
//
// Not thread-safe: the publisher's thread owns it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

#include "mqtt/ResultOutbox.h"

namespace qrt::mqtt {

class SendQueue {
public:
    explicit SendQueue(std::size_t window = 64) : window_(window == 0 ? 1 : window) {}

    // A result to send; numbers only grow, so it goes to the end (one already here is ignored).
    void Push(const OutboxEntry& entry);

    // A new connection: nothing in flight, every waiting result goes again, the status too.
    void Restart();

    // The next result to hand over, or null (none left, or the window is full).
    const OutboxEntry* Next() const;
    // The result `seq` was handed over as message `mid`.
    void Sent(std::uint64_t seq, int mid);
    // The broker acknowledged message `mid`: the number of the result, when it was one.
    std::optional<std::uint64_t> Acked(int mid);

    std::size_t Waiting() const { return results_.size(); }
    std::size_t InFlight() const { return inFlight_.size(); }
    // Every waiting result has been handed over on this connection.
    bool AllSent() const { return nextIndex_ >= results_.size(); }

    void OfferStatus(std::string payload);
    // The status to send now: only when AllSent() and it differs from the last sent.
    std::optional<std::string> TakeStatus();

private:
    struct Item {
        OutboxEntry Entry;
        bool Sent = false;
    };
    std::size_t window_;
    std::deque<Item> results_;     // by number
    std::size_t nextIndex_ = 0;     // results_[0..nextIndex_) are handed over
    std::unordered_map<int, std::uint64_t> inFlight_; // mid -> seq
    std::string status_;
    std::string lastSentStatus_;
    bool statusPending_ = false;
};

} // namespace qrt::mqtt
