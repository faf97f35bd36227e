// Today's results: one per run from the journal's records, and the day's list from the journal's
// earlier sessions and this session's live results, newest first.

#include "web/DayResults.h"

#include <gtest/gtest.h>

namespace qrt::web {
namespace {

JournalRecord Record(const std::string& time, const std::string& event, const std::string& before,
                     const std::string& after, const std::string& saved = "", const std::string& split1 = "000000",
                     const std::string& end = "000000", const std::string& speed = "000000",
                     const std::string& points = "000000", const std::string& text = "      ") {
    JournalRecord r;
    r.Time = time;
    r.RunTime = "0";
    r.Event = event;
    r.StateBefore = before;
    r.StateAfter = after;
    r.Saved = saved;
    if (event == "result") {
        for (auto& f : r.Fields)
            f = "000000";
        r.Fields[0] = split1;
        r.Fields[kFieldEndTime] = end;
        r.Fields[kFieldSpeed] = speed;
        r.Fields[kFieldPoints] = points;
        r.Fields[kFieldText] = text;
    }
    return r;
}

// Two runs: the first recorded at the finish and again when saved, the second finished and left by a
// reset without a save; then a third finish, still open.
JournalReadResult Journal() {
    JournalReadResult j;
    j.Records = {
        Record("2024-05-17T09:00:00.000+02:00", "state", "fre", "run"),
        Record("2024-05-17T09:00:05.000+02:00", "result", "fin", "fin", "no", "000149", "000204", "000000",
               "000000", "ANNA  "),
        Record("2024-05-17T09:00:06.000+02:00", "result", "fin", "fin", "yes", "000149", "000204", "000000",
               "000000", "ANNA  "),
        Record("2024-05-17T09:01:00.000+02:00", "state", "fin", "nul"),
        Record("2024-05-17T09:02:00.000+02:00", "state", "fre", "run"),
        Record("2024-05-17T09:02:09.000+02:00", "result", "fin", "fin", "no", "000000", "006543", "003600",
               "001200", "BEN   "),
        Record("2024-05-17T09:03:00.000+02:00", "state", "fin", "nul"),
        Record("2024-05-17T09:04:00.000+02:00", "result", "fin", "fin", "no", "000000", "000777"),
    };
    return j;
}

TEST(DayResults, OneResultPerRunFromTheJournal) {
    const auto results = JournalResults(Journal(), kTimeFormatMinutes);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Text, "ANNA");
    EXPECT_TRUE(results[0].Saved) << "the run's last record counts";
    EXPECT_EQ(results[0].Time, "2024-05-17T09:00:06.000+02:00");
    EXPECT_EQ(results[0].EndTime, 204);
    EXPECT_EQ(results[0].Splits, std::vector<std::int32_t>{149});
    EXPECT_FALSE(results[0].SpeedShown);
    EXPECT_FALSE(results[0].PointsShown);

    EXPECT_EQ(results[1].Text, "BEN");
    EXPECT_FALSE(results[1].Saved);
    EXPECT_EQ(results[1].EndTime, 6543);
    EXPECT_TRUE(results[1].Splits.empty());
    EXPECT_TRUE(results[1].SpeedShown);
    EXPECT_EQ(results[1].SpeedText, "36.00");
    EXPECT_TRUE(results[1].PointsShown);
    EXPECT_EQ(results[1].Points, 12);

    EXPECT_EQ(results[2].EndTime, 777);
    EXPECT_EQ(results[2].Text, "");
}

TEST(DayResults, EpochOfATimeWithItsOffset) {
    EXPECT_EQ(EpochMilliseconds("1970-01-01T00:00:00.000+00:00"), 0);
    EXPECT_EQ(EpochMilliseconds("1970-01-01T01:00:00.250+01:00"), 250);
    EXPECT_EQ(EpochMilliseconds("2024-05-17T09:00:00.000+02:00"), 1715929200000);
    // The hour the end of summer time repeats: the offset keeps the two apart.
    EXPECT_LT(*EpochMilliseconds("2024-10-27T02:30:00.000+02:00"), *EpochMilliseconds("2024-10-27T02:10:00.000+01:00"));
    EXPECT_FALSE(EpochMilliseconds("yesterday"));
}

TEST(DayResults, EarlierSessionsFromTheJournalThisSessionFromTheFeedNewestFirst) {
    const auto journal = JournalResults(Journal(), kTimeFormatMinutes);
    // This session began at 09:03:30: the journal's third result is this session's, and the feed
    // knows it already.
    FeedResult live1;
    live1.Run = 1;
    live1.Time = "2024-05-17T09:04:00.100+02:00";
    live1.EndTime = 777;
    FeedResult live2 = live1;
    live2.Run = 2;
    live2.Time = "2024-05-17T09:06:00.000+02:00";
    FeedResult yesterday = live1;
    yesterday.Time = "2024-05-16T23:59:00.000+02:00";
    const auto start = *EpochMilliseconds("2024-05-17T09:03:30.000+02:00");
    const auto day = MergeDayResults(journal, {yesterday, live1, live2}, start, "2024-05-17");
    ASSERT_EQ(day.size(), 4u);
    EXPECT_EQ(day[0].Result.Run, 2u);
    EXPECT_FALSE(day[0].FromJournal);
    EXPECT_EQ(day[1].Result.Run, 1u);
    EXPECT_EQ(day[2].Result.Text, "BEN");
    EXPECT_TRUE(day[2].FromJournal);
    EXPECT_EQ(day[3].Result.Text, "ANNA");
}

} // namespace
} // namespace qrt::web
