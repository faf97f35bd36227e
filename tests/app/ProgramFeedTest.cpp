// The live feed as a subscriber meets it during a run from device bytes: the refreshes as shown,
// the changes of phase in order, the result when it is finished and again when it is on the disk.

#include "app/Program.h"
#include "app/ProgramFakes.h"
#include "remote/RemoteFakes.h"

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

namespace qrt::test_app {
namespace {

// Every event of the feed as one line; the ids the journal gives (its record times) are left out,
// they are the one thing a kept journal adds.
struct SessionRecorder : LiveFeedObserver {
    std::vector<std::string> lines;
    void OnRefresh(const FeedRefresh& r) override {
        lines.push_back("refresh " + std::string(RunStateCode(r.Phase)) + " [" + r.Digits + "] " + r.Status +
                        " [" + r.NameText + "] " + (r.Full ? "full" : "status"));
    }
    void OnStateChange(const FeedStateChange& c) override {
        lines.push_back("state " + std::string(RunStateCode(c.From)) + ">" + std::string(RunStateCode(c.To)) +
                        " " + std::to_string(c.RunTime));
    }
    void OnResult(const FeedResult& r) override {
        std::string fields;
        for (const auto& f : r.Fields)
            fields += f + ";";
        lines.push_back(std::string("result ") + (r.Kind == FeedResultKind::Saved ? "saved " : "updated ") +
                        std::to_string(r.Run) + " " + fields + (r.Saved ? " on disk" : ""));
    }
    void OnEngineEvent(const JournalEvent& e) override {
        lines.push_back("engine " + std::string(JournalKindText(e.Kind)) + " " + e.Detail + " " +
                        std::to_string(e.RunTime) + " " + std::string(RunStateCode(e.Before)) + ">" +
                        std::string(RunStateCode(e.After)) + " " +
                        std::string(JournalOutcomeText(e.Outcome)) + " " +
                        JournalReasonText(e.Reason, e.Before));
    }
    void OnTransferItems(const std::array<std::string, kTransCount>& items) override {
        std::string all;
        for (const auto& i : items)
            all += i + "|";
        if (lines.empty() || lines.back() != "items " + all)
            lines.push_back("items " + all);
    }
};

struct FeedSessionFixture : ProgramFixture {
    test_remote::FakeTransport transport;
    ~FeedSessionFixture() override { program.reset(); } // before the transport it talks to

    // One scripted session: a text confirmed, a run with a split saved by "Auto Save", "&Save",
    // the reset, an impulse ignored before the next release.
    std::vector<std::string> Session(bool journal, bool linked) {
        program.reset();
        const PlatformPorts ports = Ports(view, desk, desk, desk);
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            return name == "QRT701_COM5" ? std::optional<std::string>("/dev/com5") : std::nullopt;
        });
        program = std::make_unique<Program>(
            PlatformPorts{ports.DevicePort, ports.DisplayPort, ports.Pump, ports.Timers, ports.View,
                          ports.Clip, ports.Clock, ports.Messages, ports.Questions, ports.EntryView,
                          ports.Player, ports.Store, ports.Process, ports.Ui,
                          linked ? static_cast<LinkTransport&>(transport) : links},
            std::move(table));
        SessionRecorder rec;
        program->Feed().Subscribe(rec);
        StoreAutoSave();
        store.Set("Journal", journal ? "1" : "0");
        Start("+c05 cd00 -w");
        EXPECT_EQ(program->JournalPath().empty(), !journal);
        const auto tick = [&](int ticks) {
            for (int i = 0; i < ticks; ++i) {
                program->OnTimer1();
                if (linked)
                    transport.Pump();
            }
        };
        TypeText("ANNA");
        Feed({248, 0, 232, 4, 248, 10, 250, 13});
        tick(2);
        Feed({248, 20, 252, 27, 248, 30, 248, 40, 251, 45});
        SettleSaves();
        program->ClickButton(ButtonId::Command12); // "&Save"
        SettleSaves();
        program->ClickButton(ButtonId::Command1); // "&Reset"
        Feed({248, 50, 250, 55});                 // not released: ignored
        tick(2);
        program->Feed().Unsubscribe(rec);
        return rec.lines;
    }
};

// One session in a fixture of its own: every session meets a fresh device.
struct SessionRun : FeedSessionFixture {
    void TestBody() override {}
};

// The journal and the links subscribe like any output: with them on or off, a subscriber sees the
// same events in the same order.
TEST(ProgramFeed, TheSameEventsWithTheJournalAndTheLinksOnOrOff) {
    std::vector<std::string> bare;
    {
        SessionRun run;
        bare = run.Session(false, false);
    }
    const auto has = [&](const std::string& start) {
        return std::any_of(bare.begin(), bare.end(),
                           [&](const std::string& l) { return l.starts_with(start); });
    };
    EXPECT_TRUE(has("state fre>run"));
    EXPECT_TRUE(has("engine barrier LS-C"));
    EXPECT_TRUE(has("result saved"));
    EXPECT_TRUE(has("engine export"));
    EXPECT_TRUE(has("items ANNA  |"));
    for (const auto& [journal, linked] :
         {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        SessionRun run;
        EXPECT_EQ(run.Session(journal, linked), bare) << "journal " << journal << ", links " << linked;
    }
}

} // namespace
} // namespace qrt::test_app
