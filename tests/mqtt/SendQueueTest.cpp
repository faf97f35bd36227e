// What goes to the broker next: results in order within the window, again after a reconnect, and a
// status only behind them, the newest one, not twice.

#include <gtest/gtest.h>

#include "mqtt/SendQueue.h"

namespace qrt::mqtt {
namespace {

OutboxEntry Entry(std::uint64_t seq) {
    return OutboxEntry{seq, "r-" + std::to_string(seq), "p" + std::to_string(seq), false};
}

// Hands over whatever the queue gives, numbering messages from `mid`.
std::vector<std::uint64_t> SendAll(SendQueue& q, int& mid) {
    std::vector<std::uint64_t> sent;
    while (const OutboxEntry* e = q.Next()) {
        sent.push_back(e->Seq);
        q.Sent(e->Seq, ++mid);
    }
    return sent;
}

TEST(SendQueue, ResultsGoInOrderWithinTheWindowAndLeaveWhenAcknowledged) {
    SendQueue q(2);
    int mid = 0;
    for (std::uint64_t s = 1; s <= 4; ++s)
        q.Push(Entry(s));
    q.Push(Entry(2)); // already here
    EXPECT_EQ(SendAll(q, mid), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(q.InFlight(), 2u);
    EXPECT_EQ(q.Acked(2), 2u);
    EXPECT_EQ(q.Acked(99), std::nullopt) << "a message that was no result (the status, online)";
    EXPECT_EQ(SendAll(q, mid), std::vector<std::uint64_t>{3});
    EXPECT_EQ(q.Waiting(), 3u);
    EXPECT_EQ(q.Acked(1), 1u);
    EXPECT_EQ(q.Acked(3), 3u);
    EXPECT_EQ(SendAll(q, mid), std::vector<std::uint64_t>{4});
    EXPECT_EQ(q.Acked(4), 4u);
    EXPECT_EQ(q.Waiting(), 0u);
}

TEST(SendQueue, ANewConnectionSendsEverythingUnacknowledgedAgainBeforeTheStatus) {
    SendQueue q;
    int mid = 0;
    q.Push(Entry(1));
    q.Push(Entry(2));
    q.OfferStatus("s1");
    EXPECT_EQ(q.TakeStatus(), std::nullopt) << "results first";
    EXPECT_EQ(SendAll(q, mid), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(q.TakeStatus(), "s1");
    EXPECT_EQ(q.Acked(1), 1u);
    // The connection drops with result 2 unacknowledged; 3 is saved meanwhile.
    q.Push(Entry(3));
    q.OfferStatus("s2");
    q.Restart();
    EXPECT_EQ(q.TakeStatus(), std::nullopt);
    EXPECT_EQ(SendAll(q, mid), (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(q.Acked(2), std::nullopt) << "the old connection's message number means nothing now";
    EXPECT_EQ(q.TakeStatus(), "s2");
}

TEST(SendQueue, StatusesCoalesceAndAreNotRepeated) {
    SendQueue q;
    q.OfferStatus("a");
    q.OfferStatus("b");
    EXPECT_EQ(q.TakeStatus(), "b");
    EXPECT_EQ(q.TakeStatus(), std::nullopt);
    q.OfferStatus("b");
    EXPECT_EQ(q.TakeStatus(), std::nullopt);
    q.OfferStatus("c");
    q.OfferStatus("b"); // back to what the broker has
    EXPECT_EQ(q.TakeStatus(), std::nullopt);
    q.Restart(); // a broker without persistence has lost the retained status
    EXPECT_EQ(q.TakeStatus(), "b");
}

TEST(SendQueue, AnOlderNumberFoundLaterTakesItsPlace) {
    SendQueue q;
    int mid = 0;
    q.Push(Entry(5));
    EXPECT_EQ(SendAll(q, mid), std::vector<std::uint64_t>{5});
    q.Push(Entry(3));
    EXPECT_EQ(SendAll(q, mid), std::vector<std::uint64_t>{3});
    q.Restart();
    EXPECT_EQ(SendAll(q, mid), (std::vector<std::uint64_t>{3, 5}));
}

} // namespace
} // namespace qrt::mqtt
