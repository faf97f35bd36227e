// Today's saved results as the journal lists them, with the ids the live feed gives them.

#include <gtest/gtest.h>

#include "mqtt/JournalResults.h"

namespace qrt::mqtt {
namespace {

JournalRecord Result(const std::string& time, const std::string& end, const std::string& text) {
    JournalRecord r;
    r.Time = "2026-05-17T10:00:" + time + "+02:00";
    r.Event = "result";
    r.Saved = "no";
    for (auto& f : r.Fields)
        f = "000000";
    r.Fields[0] = "000051";
    r.Fields[kFieldEndTime] = end;
    r.Fields[kFieldPoints] = "000300";
    r.Fields[kFieldText] = text;
    return r;
}

JournalRecord Export(const JournalRecord& result, bool written) {
    JournalRecord e;
    e.Time = result.Time + "x";
    e.Event = "export";
    e.Detail = "/tmp/QRT701-17-05-2026-01.txt";
    e.Outcome = written ? "written" : "failed";
    e.Fields = result.Fields;
    e.Result = RecordId(result);
    return e;
}

// A result counts as saved once an export record says it was written; it keeps the id of its
// result record however often it is written.
TEST(JournalResults, SavedResultsWithTheirIdsInOrder) {
    JournalRecord barrier;
    barrier.Event = "barrier";
    const JournalRecord lost = Result("01.000", "000084", "ANNA  ");  // reset before it was saved
    const JournalRecord anna = Result("02.000", "000084", "ANNA  ");  // written after one failure
    const JournalRecord ben = Result("03.000", "000090", "BEN   ");   // written twice
    const JournalRecord anna2 = Result("04.000", "000084", "ANNA  "); // the same fields, a new run
    JournalRecord old = Result("05.000", "000070", "OLD   ");         // before the export records
    old.Saved = "yes";
    const std::vector<JournalRecord> records{barrier,      lost,          anna,  Export(anna, false),
                                             Export(anna, true), ben, Export(ben, true), Export(ben, true),
                                             anna2,        Export(anna2, true), old};
    const auto saved = SavedResults(records);
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0].Id, RecordId(anna));
    EXPECT_EQ(saved[1].Id, RecordId(ben));
    EXPECT_EQ(saved[2].Id, RecordId(anna2));
    EXPECT_EQ(saved[3].Id, RecordId(old));
    EXPECT_EQ(ContentIdPrefix(anna.Fields).size(), 18u);
    const FeedResult& r = saved[0].Result;
    EXPECT_EQ(r.Kind, FeedResultKind::Saved);
    EXPECT_TRUE(r.Saved);
    EXPECT_EQ(r.EndTime, 84);
    EXPECT_EQ(r.Splits, std::vector<std::int32_t>{51});
    EXPECT_EQ(r.Text, "ANNA");
    EXPECT_TRUE(r.PointsShown);
    EXPECT_EQ(r.Points, 3);
    EXPECT_FALSE(r.SpeedShown);
    EXPECT_EQ(r.Time, "2026-05-17T10:00:02.000+02:00");
}

} // namespace
} // namespace qrt::mqtt
