// Today's saved results as the journal lists them, with the ids the live feed gives them.

#include <gtest/gtest.h>

#include "mqtt/JournalResults.h"

namespace qrt::mqtt {
namespace {

JournalRecord Result(const std::string& end, const std::string& text, bool saved) {
    JournalRecord r;
    r.Time = "2026-05-17T10:00:00.000+02:00";
    r.Event = "result";
    r.Saved = saved ? "yes" : "no";
    for (auto& f : r.Fields)
        f = "000000";
    r.Fields[0] = "000051";
    r.Fields[kFieldEndTime] = end;
    r.Fields[kFieldPoints] = "000300";
    r.Fields[kFieldText] = text;
    return r;
}

TEST(JournalResults, SavedResultsWithTheirIdsInOrder) {
    JournalRecord barrier;
    barrier.Event = "barrier";
    const std::vector<JournalRecord> records{barrier, Result("000084", "ANNA  ", false), Result("000084", "ANNA  ", true),
                                             Result("000090", "BEN   ", true), Result("000084", "ANNA  ", true)};
    const auto saved = SavedResults(records);
    ASSERT_EQ(saved.size(), 3u);
    const ResultFields anna = records[2].Fields;
    EXPECT_EQ(saved[0].Id, ContentId(anna, 1));
    EXPECT_EQ(saved[2].Id, ContentId(anna, 2)) << "the same fields again: the next occurrence";
    EXPECT_NE(saved[1].Id.substr(0, 18), saved[0].Id.substr(0, 18));
    EXPECT_EQ(ContentIdPrefix(anna).size(), 18u);
    const FeedResult& r = saved[0].Result;
    EXPECT_EQ(r.Kind, FeedResultKind::Saved);
    EXPECT_TRUE(r.Saved);
    EXPECT_EQ(r.EndTime, 84);
    EXPECT_EQ(r.Splits, std::vector<std::int32_t>{51});
    EXPECT_EQ(r.Text, "ANNA");
    EXPECT_TRUE(r.PointsShown);
    EXPECT_EQ(r.Points, 3);
    EXPECT_FALSE(r.SpeedShown);
    EXPECT_EQ(r.Time, "2026-05-17T10:00:00.000+02:00");
}

} // namespace
} // namespace qrt::mqtt
