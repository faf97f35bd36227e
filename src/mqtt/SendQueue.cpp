/*
 * Holds results in ascending seq order, each with a Sent flag; nextIndex_ marks the handed-over
 * prefix and inFlight_ maps client message ids back to seqs. The cycle is Push, then Next and Sent
 * for each publish, then Acked, which drops the result, while Restart makes everything unsent
 * again. The status is one replaceable payload that TakeStatus releases only once AllSent() holds.
 */
#include "mqtt/SendQueue.h"

#include <algorithm>

namespace qrt::mqtt {

void SendQueue::Push(const OutboxEntry& entry) {
    // A seq not above the last one is either a duplicate, which is dropped, or goes in order: with
    // seqs 5 and 7 queued, pushing 6 inserts it between them.
    if (!results_.empty() && entry.Seq <= results_.back().Entry.Seq) {
        const bool known = std::any_of(results_.begin(), results_.end(),
                                       [&](const Item& w) { return w.Entry.Seq == entry.Seq; });
        if (known)
            return;
        // An older number (found in the journal after newer ones were queued): in its place.
        auto at = std::find_if(results_.begin(), results_.end(),
                               [&](const Item& w) { return w.Entry.Seq > entry.Seq; });
        const auto index = static_cast<std::size_t>(at - results_.begin());
        results_.insert(at, Item{entry, false});
        if (index < nextIndex_)
            nextIndex_ = index; // handed over again from there on; the others keep their mids
        return;
    }
    results_.push_back(Item{entry, false});
}

void SendQueue::Restart() {
    inFlight_.clear();
    for (auto& w : results_)
        w.Sent = false;
    nextIndex_ = 0;
    lastSentStatus_.clear();
    statusPending_ = !status_.empty();
}

const OutboxEntry* SendQueue::Next() const {
    for (std::size_t i = nextIndex_; i < results_.size(); ++i) {
        if (inFlight_.size() >= window_)
            return nullptr;
        if (!results_[i].Sent)
            return &results_[i].Entry;
    }
    return nullptr;
}

void SendQueue::Sent(std::uint64_t seq, int mid) {
    for (std::size_t i = nextIndex_; i < results_.size(); ++i) {
        if (results_[i].Entry.Seq != seq)
            continue;
        results_[i].Sent = true;
        inFlight_[mid] = seq;
        // Also steps over items already marked Sent, which an older result inserted by Push leaves
        // behind nextIndex_.
        while (nextIndex_ < results_.size() && results_[nextIndex_].Sent)
            ++nextIndex_;
        return;
    }
}

std::optional<std::uint64_t> SendQueue::Acked(int mid) {
    const auto it = inFlight_.find(mid);
    if (it == inFlight_.end())
        return std::nullopt;
    const std::uint64_t seq = it->second;
    inFlight_.erase(it);
    const auto w = std::find_if(results_.begin(), results_.end(), [&](const Item& x) { return x.Entry.Seq == seq; });
    if (w != results_.end()) {
        const auto index = static_cast<std::size_t>(w - results_.begin());
        results_.erase(w);
        // Keeps nextIndex_ on the same item after the erase shifts everything behind the erased
        // one forward.
        if (index < nextIndex_)
            --nextIndex_;
    }
    return seq;
}

void SendQueue::OfferStatus(std::string payload) {
    if (payload == status_)
        return;
    status_ = std::move(payload);
    statusPending_ = status_ != lastSentStatus_;
}

std::optional<std::string> SendQueue::TakeStatus() {
    // A status offered while results still wait stays pending until they have all been handed
    // over.
    if (!statusPending_ || !AllSent())
        return std::nullopt;
    statusPending_ = false;
    lastSentStatus_ = status_;
    return status_;
}

} // namespace qrt::mqtt
