// The feed's fan-out: subscribers that come and go during a call, the phase changes drawn from the
// engine's events, the snapshot for a newcomer, and the shown forms of digits and times.

#include "feed/LiveFeed.h"

#include <gtest/gtest.h>

#include "feed/ShownTime.h"

namespace qrt::test_feed {
namespace {

// Records every callback as a line of text, and onRefresh lets a test act from inside a delivery.
struct Recorder : LiveFeedObserver {
    std::vector<std::string> seen;
    std::function<void()> onRefresh;
    void OnRefresh(const FeedRefresh& r) override {
        seen.push_back("refresh " + r.Digits);
        if (onRefresh)
            onRefresh();
    }
    void OnStateChange(const FeedStateChange& c) override {
        seen.push_back("state " + std::string(RunStateCode(c.From)) + ">" + std::string(RunStateCode(c.To)));
    }
    void OnResult(const FeedResult& r) override { seen.push_back("result " + r.Text); }
    void OnEngineEvent(const JournalEvent& e) override { seen.push_back("event " + e.Detail); }
};

// Builds a refresh that carries only its digits.
FeedRefresh Refresh(std::string digits) {
    FeedRefresh r;
    r.Digits = std::move(digits);
    return r;
}

// a, subscribed twice, gets each refresh once. After the swap b and c remain, and unsubscribing b
// a second time changes nothing.
TEST(LiveFeed, SubscribersComeAndGoDuringACallWithoutMissingOrRepeating) {
    LiveFeed feed;
    Recorder a, b, c;
    feed.Subscribe(a);
    feed.Subscribe(b);
    feed.Subscribe(a); // twice is once
    // a leaves and brings c while the first refresh is being handed out: b still gets it, c from
    // the next one on.
    a.onRefresh = [&] {
        feed.Unsubscribe(a);
        feed.Subscribe(c);
        // Cleared so the swap happens only during the first delivery.
        a.onRefresh = nullptr;
    };
    feed.PublishRefresh(Refresh("1"));
    feed.PublishRefresh(Refresh("2"));
    EXPECT_EQ(a.seen, (std::vector<std::string>{"refresh 1"}));
    EXPECT_EQ(b.seen, (std::vector<std::string>{"refresh 1", "refresh 2"}));
    EXPECT_EQ(c.seen, (std::vector<std::string>{"refresh 1", "refresh 2"})); // added at the end of the loop
    EXPECT_EQ(feed.SubscriberCount(), 2u);
    feed.Unsubscribe(b);
    feed.Unsubscribe(b);
    EXPECT_EQ(feed.SubscriberCount(), 1u);
}

// Every journal event goes out as an engine event. A State event whose Before and After differ is
// followed by a state change, while the Barrier event and the State event that stays in Run give
// none.
TEST(LiveFeed, EngineEventsGoOutAndAChangeOfPhaseAlsoAsStateChange) {
    LiveFeed feed;
    Recorder r;
    feed.Subscribe(r);
    auto event = [](JournalKind kind, std::string detail, RunState before, RunState after) {
        JournalEvent e;
        e.Kind = kind;
        e.Detail = std::move(detail);
        e.Before = before;
        e.After = after;
        return e;
    };
    const JournalEvent start = event(JournalKind::Barrier, "LS-A 13", RunState::Fre, RunState::Fre);
    const JournalEvent state = event(JournalKind::State, "LS-A", RunState::Fre, RunState::Run);
    const JournalEvent same = event(JournalKind::State, "sync", RunState::Run, RunState::Run);
    feed.PublishEngineEvent(start);
    feed.PublishEngineEvent(state);
    feed.PublishEngineEvent(same);
    EXPECT_EQ(r.seen,
              (std::vector<std::string>{"event LS-A 13", "event LS-A", "state fre>run", "event sync"}));
}

// Before any result, LastResult is empty. A later refresh replaces the stored refresh but leaves
// the result in place.
TEST(LiveFeed, SnapshotHoldsTheLastRefreshAndResult) {
    LiveFeed feed;
    EXPECT_FALSE(feed.Snapshot().LastResult);
    feed.PublishRefresh(Refresh("00:01.00"));
    FeedResult result;
    result.Text = "ANNA";
    feed.PublishResult(result);
    feed.PublishRefresh(Refresh("00:00.00"));
    EXPECT_EQ(feed.Snapshot().Refresh.Digits, "00:00.00");
    ASSERT_TRUE(feed.Snapshot().LastResult);
    EXPECT_EQ(feed.Snapshot().LastResult->Text, "ANNA");
}

// The minutes format gives eight characters with a colon place, which shows a space when
// ColonVisible is false; the seconds format gives seven with no colon place. Blank digits show as
// spaces, and dashes keep the decimal point.
TEST(LiveFeed, ShownDigitsKeepTheDisplaysWidthAndItsDarkPositions) {
    TimeDisplay t;
    t.Digits = {kDigitBlank, 1, 2, 3, 4, 0};
    t.ColonVisible = true;
    EXPECT_EQ(ShownDigits(t, kTimeFormatMinutes), " 1:23.40");
    t.Digits = {kDigitBlank, kDigitBlank, 2, 3, 4, 0};
    t.ColonVisible = false;
    EXPECT_EQ(ShownDigits(t, kTimeFormatMinutes), "   23.40");
    EXPECT_EQ(ShownDigits(t, kTimeFormatSeconds), "  23.40");
    t.Digits = {kDigitDash, kDigitDash, kDigitDash, kDigitDash, kDigitDash, kDigitDash};
    EXPECT_EQ(ShownDigits(t, kTimeFormatSeconds), "----.--");
}

// Leading zeros are dropped, and minutes appear only from 6000 hundredths (1:00.00). A negative
// time keeps one zero before the point, and the seconds format reaches 9999.99.
TEST(LiveFeed, ShownTimeReadsLikeAScoreboard) {
    struct Case {
        std::int32_t hundredths;
        int format;
        const char* text;
    };
    for (const Case& c :
         {Case{0, kTimeFormatMinutes, "0.00"}, Case{987, kTimeFormatMinutes, "9.87"},
          Case{5999, kTimeFormatMinutes, "59.99"}, Case{6000, kTimeFormatMinutes, "1:00.00"},
          Case{8345, kTimeFormatSeconds, "83.45"}, Case{599999, kTimeFormatMinutes, "99:59.99"},
          Case{-5, kTimeFormatMinutes, "-0.05"}, Case{999999, kTimeFormatSeconds, "9999.99"}})
        EXPECT_EQ(ShownTime(c.hundredths, c.format), c.text) << c.hundredths;
}

} // namespace
} // namespace qrt::test_feed
