// The result server's items: names, values, and which writes reach advised partners.

#include <gtest/gtest.h>

#include "RemoteFakes.h"

namespace qrt {
namespace {

// Every index below kTransferItemCount survives a name round trip. Names with a leading zero,
// capitals, no number or an index out of range are refused.
TEST(ResultServer, ItemNamesAreTrans0ToTrans14Exactly) {
    for (int i = 0; i < kTransferItemCount; ++i) {
        EXPECT_EQ(ResultServer::ItemIndex(ResultServer::ItemName(i)), i);
    }
    for (const char* bad : {"trans15", "trans01", "Trans1", "trans", "transX", "trans-1", "source", ""})
        EXPECT_FALSE(ResultServer::ItemIndex(bad)) << bad;
    // An item never stored reads as empty, an unknown name has no value, and Store refuses index
    // 15.
    ResultServer server;
    EXPECT_EQ(server.Topic(), "source");
    server.Store(13, "run");
    EXPECT_EQ(server.Value("trans13"), "run");
    EXPECT_EQ(server.Value("trans0"), "");
    EXPECT_FALSE(server.Value("trans99"));
    EXPECT_FALSE(server.Store(15, "x"));
}

struct ServerFixture : ::testing::Test {
    test_remote::FakeTransport transport;
    test_remote::LinksHarness h{transport};
    // StartResultServer returns no message when serving started.
    void SetUp() override { ASSERT_FALSE(h.links.StartResultServer("qrt701")); }
    // Hands back and clears the record, so each check sees only the writes since the last call.
    std::vector<std::pair<std::string, std::string>> Published() {
        return std::exchange(transport.published, {});
    }
};

TEST_F(ServerFixture, ServesTopicSourceUnderTheProgramName) {
    EXPECT_EQ(transport.servedApp, "qrt701");
    ASSERT_NE(transport.served, nullptr);
    EXPECT_EQ(transport.served->Topic(), "source");
}

TEST_F(ServerFixture, EveryRefreshSendsTrans13AndTrans14OtherItemsOnlyWhenChanged) {
    TransferItems t{};
    t[0] = "ANNA  ";
    t[13] = "nul";
    t[14] = "000000";
    // trans0 differs from the empty start value, so it goes out along with the two items the
    // refresh always writes.
    h.links.DisplayRefreshed(t);
    EXPECT_EQ(Published(), (std::vector<std::pair<std::string, std::string>>{
                               {"trans0", "ANNA  "}, {"trans13", "nul"}, {"trans14", "000000"}}));
    h.links.DisplayRefreshed(t); // nothing changed: the refresh still writes its two items
    EXPECT_EQ(Published(),
              (std::vector<std::pair<std::string, std::string>>{{"trans13", "nul"}, {"trans14", "000000"}}));
    h.links.ItemsChanged(t);
    // Nothing has changed since the last writes, so ItemsChanged publishes nothing.
    EXPECT_TRUE(Published().empty());
}

TEST_F(ServerFixture, PlainSplitValueAndThePaddedFieldBothGoOut) {
    // trans12 takes the plain split after the split, the next result update puts the field back.
    h.ctx.BarrierRoles[2].Split = true; // LS-C takes splits
    h.ctx.RunState = RunState::Fre;
    h.engine.StartRun();
    for (int i = 0; i < 3; ++i) {
        h.engine.HandleDeviceByte(248);
        h.engine.HandleDeviceByte(static_cast<std::uint8_t>(i * 10));
    }
    // Drops what the earlier device bytes published, so only writes after the LS-C byte are
    // checked.
    Published();
    h.engine.HandleDeviceByte(252); // LS-C
    h.engine.HandleDeviceByte(25);
    h.links.ItemsChanged(h.ctx.Trans); // after each device byte
    auto sent = Published();
    ASSERT_FALSE(sent.empty());
    // The last write is trans12 with the plain split value, not the padded field.
    EXPECT_EQ(sent.back(), (std::pair<std::string, std::string>{"trans12", std::to_string(h.ctx.LastSplit)}));
    h.links.WriteItem(12, "000025");
    EXPECT_EQ(Published(), (std::vector<std::pair<std::string, std::string>>{{"trans12", "000025"}}));
}

TEST_F(ServerFixture, AWriteGoesOutEvenWhenTheValueIsTheSame) {
    h.links.WriteItem(1, "001234");
    h.links.WriteItem(1, "001234");
    EXPECT_EQ(Published().size(), 2u);
    EXPECT_EQ(transport.served->Value("trans1"), "001234");
    // Index 15 is out of range, so nothing is published.
    h.links.WriteItem(15, "x");
    EXPECT_TRUE(Published().empty());
}

TEST(ResultServerStart, ATakenNameGivesTheMessageAndNothingIsSent) {
    test_remote::FakeTransport transport;
    transport.serveError = "Der Link-Name „qrt701“ wird schon bedient.";
    test_remote::LinksHarness h{transport};
    // The transport's message comes back unchanged, and with no server running, later writes
    // publish nothing.
    EXPECT_EQ(h.links.StartResultServer("qrt701"), transport.serveError);
    h.links.WriteItem(13, "run");
    EXPECT_TRUE(transport.published.empty());
}

// After EndLinks the server stops once and later writes reach no partner.
TEST_F(ServerFixture, EndLinksStopsServing) {
    h.links.EndLinks();
    EXPECT_EQ(transport.stops, 1);
    h.links.WriteItem(13, "fin");
    EXPECT_TRUE(Published().empty());
}

} // namespace
} // namespace qrt
