// The hand-over from the UI thread to the server's thread: the latest refresh only, events in order,
// one wake-up per batch, and a bounded queue.

#include "web/FeedInbox.h"

#include <gtest/gtest.h>

namespace qrt::web {
namespace {

// Only RunTime is set, which shows which of several refreshes was kept.
FeedRefresh Refresh(std::int32_t runTime) {
    FeedRefresh r;
    r.RunTime = runTime;
    return r;
}

// Only Run is set, which identifies each result after a Take.
FeedResult Result(std::uint64_t run) {
    FeedResult r;
    r.Run = run;
    return r;
}

TEST(FeedInbox, OneWakeUpPerBatchAndOnlyTheLatestRefresh) {
    FeedInbox inbox;
    // The first put into an empty inbox returns true, asking for a wake-up; puts after it return
    // false until a Take.
    EXPECT_TRUE(inbox.PutRefresh(Refresh(1)));
    EXPECT_FALSE(inbox.PutRefresh(Refresh(2)));
    EXPECT_FALSE(inbox.PutEvent(FeedStateChange{RunState::Run, RunState::Fin, 2}));
    EXPECT_FALSE(inbox.PutEvent(Result(7)));
    EXPECT_FALSE(inbox.PutRefresh(Refresh(3)));
    // Take empties the inbox. The refresh is the last one put (3) and is kept apart from the
    // events, which stay in the order they were put.
    InboxBatch batch = inbox.Take();
    ASSERT_TRUE(batch.Refresh);
    EXPECT_EQ(batch.Refresh->RunTime, 3);
    ASSERT_EQ(batch.Events.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<FeedStateChange>(batch.Events[0]));
    EXPECT_EQ(std::get<FeedResult>(batch.Events[1]).Run, 7u);
    EXPECT_EQ(batch.LastResult->Run, 7u);
    EXPECT_FALSE(batch.Overflowed);

    EXPECT_FALSE(inbox.Take().Refresh) << "taken is gone";
    EXPECT_TRUE(inbox.PutRefresh(Refresh(4))) << "the next batch wakes the reader again";
}

TEST(FeedInbox, AReaderThatFallsFarBehindGetsTheWholePictureInstead) {
    FeedInbox inbox;
    // More results are put than the limit allows, with no Take in between.
    for (std::uint64_t i = 0; i < kInboxEventLimit + 10; ++i)
        inbox.PutEvent(Result(i));
    const InboxBatch batch = inbox.Take();
    EXPECT_TRUE(batch.Overflowed);
    // After an overflow, fewer than the limit's events come back, yet LastResult is still the last
    // result put, run limit + 9.
    EXPECT_LT(batch.Events.size(), kInboxEventLimit);
    ASSERT_TRUE(batch.LastResult);
    EXPECT_EQ(batch.LastResult->Run, kInboxEventLimit + 9) << "the latest result is kept for the snapshot";
}

} // namespace
} // namespace qrt::web
