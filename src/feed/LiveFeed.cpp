/*
 * Keeps a list of observer pointers and hands each published refresh, result, engine event and
 * transfer-item array to them in subscription order. Publishing a refresh or a result stores it in
 * the snapshot first, so Snapshot() already holds it when the observers are called. Each counts
 * how deeply publishing is nested: while a call is under way, Unsubscribe only nulls the slot, and
 * the outermost call sweeps the nulls out once it ends, so the index loop keeps its place.
 * ShownDigits renders a time display's digit codes as the fixed-width text FeedRefresh::Digits
 * holds.
 */
#include "feed/LiveFeed.h"

#include <algorithm>

namespace qrt {

void LiveFeed::Subscribe(LiveFeedObserver& observer) {
    // Subscribing an observer that is already listed leaves the list unchanged, so no observer is
    // called twice for one event.
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end())
        observers_.push_back(&observer);
}

void LiveFeed::Unsubscribe(LiveFeedObserver& observer) {
    auto it = std::find(observers_.begin(), observers_.end(), &observer);
    if (it == observers_.end())
        return;
    if (depth_ > 0)
        *it = nullptr; // the loop of the call under way skips it; swept once that call is done
    else
        observers_.erase(it);
}

std::size_t LiveFeed::SubscriberCount() const {
    // Only non-null slots count, so an observer that left during a call is no longer counted even
    // though its slot stays until the sweep.
    return static_cast<std::size_t>(std::count_if(observers_.begin(), observers_.end(),
                                                  [](const LiveFeedObserver* o) { return o != nullptr; }));
}

template <typename Call> void LiveFeed::Each(Call call) {
    ++depth_;
    // By index: a subscriber that subscribes another during the call adds it at the end.
    for (std::size_t i = 0; i < observers_.size(); ++i)
        if (LiveFeedObserver* o = observers_[i])
            call(*o);
    // Only the outermost call sweeps; a publish nested inside a callback ends with depth still
    // above zero and leaves the nulls to its caller.
    if (--depth_ == 0)
        std::erase(observers_, nullptr);
}

void LiveFeed::PublishRefresh(const FeedRefresh& refresh) {
    snapshot_.Refresh = refresh;
    Each([&](LiveFeedObserver& o) { o.OnRefresh(refresh); });
}

void LiveFeed::PublishResult(const FeedResult& result) {
    snapshot_.LastResult = result;
    Each([&](LiveFeedObserver& o) { o.OnResult(result); });
}

void LiveFeed::PublishEngineEvent(const JournalEvent& event) {
    Each([&](LiveFeedObserver& o) { o.OnEngineEvent(event); });
    // A state event whose Before equals After goes out only as an engine event, with no
    // OnStateChange.
    if (event.Kind == JournalKind::State && event.Before != event.After) {
        const FeedStateChange change{event.Before, event.After, event.RunTime};
        Each([&](LiveFeedObserver& o) { o.OnStateChange(change); });
    }
}

void LiveFeed::PublishTransferItems(const std::array<std::string, kTransCount>& items) {
    Each([&](LiveFeedObserver& o) { o.OnTransferItems(items); });
}

std::string ShownDigits(const TimeDisplay& time, int timeFormat) {
    std::string s;
    s.reserve(8);
    for (std::size_t p = 0; p < time.Digits.size(); ++p) {
        const int d = time.Digits[p];
        // A code up to 9 is written as '0' plus the code, kDigitDash as '-', and any other code as
        // a blank.
        s += d <= 9 ? static_cast<char>('0' + d) : d == kDigitDash ? '-' : ' ';
        // The colon and point slots are written even when hidden, so the width stays fixed: with
        // six digit codes this gives 8 characters in minutes format and 7 in seconds format.
        if (p == 1 && timeFormat == kTimeFormatMinutes)
            s += time.ColonVisible ? ':' : ' ';
        if (p == 3)
            s += time.PointVisible ? '.' : ' ';
    }
    return s;
}

} // namespace qrt
