#pragma once
// The hand-over from the UI thread, where the live feed calls, to the scoreboard server's thread.
// The UI thread only copies: the latest refresh replaces the one not yet taken (the server sends
// the display as it stands, not every tick it missed), changes of phase and results queue in order.
// A put tells whether the reader must be woken (it was not already due), so the UI thread posts at
// most one wake-up per batch. The queue is bounded: past kInboxEventLimit events it is dropped and
// the reader resends the whole picture instead, so a stuck reader never makes the UI thread hold
// memory.

#include <cstddef>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "feed/LiveFeed.h"

namespace qrt::web {

inline constexpr std::size_t kInboxEventLimit = 1024;

using FeedEvent = std::variant<FeedStateChange, FeedResult>;

struct InboxBatch {
    std::optional<FeedRefresh> Refresh; // the latest refresh since the last take
    std::vector<FeedEvent> Events;      // in the order they happened
    bool Overflowed = false;            // events were dropped: send the snapshot instead
    std::optional<FeedResult> LastResult; // the latest result since the last take, dropped or not
};

class FeedInbox {
public:
    // UI thread. Each returns true when the reader has to be woken.
    bool PutRefresh(const FeedRefresh& refresh);
    bool PutEvent(FeedEvent event);

    // The reader's thread: everything put since the last take.
    InboxBatch Take();

private:
    bool Due(); // under the lock: true when the reader was not due yet

    std::mutex mutex_;
    InboxBatch pending_;
    bool due_ = false;
};

} // namespace qrt::web
