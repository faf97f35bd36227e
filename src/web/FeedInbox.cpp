/*
 * Puts go into one pending batch under the mutex. Due reports whether a put is the first since the
 * last Take. Take swaps the whole batch out and clears that flag.
 */
#include "web/FeedInbox.h"

namespace qrt::web {

bool FeedInbox::Due() {
    const bool wake = !due_;
    due_ = true;
    return wake;
}

bool FeedInbox::PutRefresh(const FeedRefresh& refresh) {
    std::lock_guard lock(mutex_);
    pending_.Refresh = refresh;
    return Due();
}

bool FeedInbox::PutEvent(FeedEvent event) {
    std::lock_guard lock(mutex_);
    if (const auto* result = std::get_if<FeedResult>(&event))
        pending_.LastResult = *result;
    // At the limit the queue is emptied, and this event and every later one is dropped until the
    // next Take; only LastResult keeps track of results meanwhile.
    if (pending_.Events.size() >= kInboxEventLimit) {
        pending_.Events.clear();
        pending_.Overflowed = true;
    } else if (!pending_.Overflowed) {
        pending_.Events.push_back(std::move(event));
    }
    return Due();
}

InboxBatch FeedInbox::Take() {
    InboxBatch batch;
    std::lock_guard lock(mutex_);
    std::swap(batch, pending_);
    due_ = false;
    return batch;
}

} // namespace qrt::web
