// The live feed as a subscriber meets it during a run from device bytes: the refreshes as shown,
// the changes of phase in order, the result when it is finished and again when it is on the disk.

#include "app/Program.h"
#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

struct FeedRecorder : LiveFeedObserver {
    std::vector<FeedRefresh> refreshes;
    std::vector<std::string> states;
    std::vector<FeedResult> results;
    void OnRefresh(const FeedRefresh& r) override { refreshes.push_back(r); }
    void OnStateChange(const FeedStateChange& c) override {
        states.push_back(std::string(RunStateCode(c.From)) + ">" + std::string(RunStateCode(c.To)));
    }
    void OnResult(const FeedResult& r) override { results.push_back(r); }
};

TEST_F(ProgramFixture, FeedFollowsARunFromReleaseToTheSavedResult) {
    StoreAutoSave();
    FeedRecorder rec;
    program->Feed().Subscribe(rec);
    Start("+c05 cd00 -w");
    TypeText("ANNA");
    Feed({248, 0, 232, 4, 248, 10, 250, 13});
    Feed({248, 20, 248, 30});
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    EXPECT_EQ(rec.refreshes.back().Phase, RunState::Run);
    EXPECT_EQ(rec.refreshes.back().RunTime, 17);
    EXPECT_EQ(rec.refreshes.back().Digits, "    0.1 "); // the hundredths stay dark while the time runs
    Feed({251, 95});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_NE(std::find(rec.states.begin(), rec.states.end(), "nul>fre"), rec.states.end());
    const auto fre = std::find(rec.states.begin(), rec.states.end(), "fre>run");
    const auto fin = std::find(rec.states.begin(), rec.states.end(), "run>fin");
    ASSERT_NE(fre, rec.states.end());
    ASSERT_NE(fin, rec.states.end());
    EXPECT_LT(fre, fin);

    ASSERT_EQ(rec.results.size(), 1u); // one result, however often the finish recomputes it
    const FeedResult finished = rec.results[0];
    EXPECT_EQ(finished.Kind, FeedResultKind::Updated);
    EXPECT_FALSE(finished.Saved);
    EXPECT_EQ(finished.Text, "ANNA");
    EXPECT_EQ(finished.EndTime, 22);
    EXPECT_EQ(finished.Fields[kFieldEndTime], "000022");
    EXPECT_FALSE(finished.Time.empty());

    SettleSaves(); // the record is on the disk
    ASSERT_EQ(rec.results.size(), 2u);
    EXPECT_EQ(rec.results[1].Kind, FeedResultKind::Saved);
    EXPECT_TRUE(rec.results[1].Saved);
    EXPECT_EQ(rec.results[1].Run, finished.Run);
    ASSERT_TRUE(program->Feed().Snapshot().LastResult);
    EXPECT_TRUE(program->Feed().Snapshot().LastResult->Saved);
    program->Feed().Unsubscribe(rec);
}

} // namespace
} // namespace qrt::test_app
