// The remote links and the result server over the real link protocol, with the built qrt7-link as
// the partner program: the client links through search, connect, values, the partner closing and
// the end of a program started with "t="; the result server during a run, and unknown items.

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>

#include "ToolProcess.h"
#include "remote/RemoteFakes.h"
#include "remote/qt/LinkTestSupport.h"
#include "remote/qt/QtLinkTransport.h"

namespace qrt {
namespace {

using test_remote::ToolProcess;
using test_remote::WaitFor;

// Three addresses, one per link; each test starts qrt7-link serving only the ones it needs.
const LinkAddress kText{"Auswertung", "topic1", "item01"};
const LinkAddress kDisplay{"anzeige", "topic2", "item02"};
const LinkAddress kDistance{"strecke", "topic3", "item03"};

// Starts qrt7-link serving one address and waits for its "serving " line. A failed wait is only
// recorded, with the transcript, and the process is still returned, so the test fails later at its
// own checks.
std::unique_ptr<ToolProcess> Serve(const LinkAddress& a) {
    auto tool = std::make_unique<ToolProcess>(std::vector<std::string>{"serve", a.App, a.Topic, a.Item});
    EXPECT_TRUE(tool->WaitForLine("serving ")) << tool->Transcript();
    return tool;
}

// The runtime folder is declared first, so it is set up before the transport and the harness and
// restored only after both are destroyed.
struct LinkEndToEnd : ::testing::Test {
    test_remote::ScopedRuntimeDir runtime; // also for the tools: they inherit the environment
    link::QtLinkTransport transport;
    std::unique_ptr<test_remote::LinksHarness> h;

    void SetUp() override {
        test_remote::EnsureApplication();
        h = std::make_unique<test_remote::LinksHarness>(transport);
        // All three addresses are set before any tick; each test then chooses which links to
        // switch on.
        h->links.SetAddress(RemoteLink::Text, kText);
        h->links.SetAddress(RemoteLink::Display, kDisplay);
        h->links.SetAddress(RemoteLink::Distance, kDistance);
    }
    // Timer1 ticks, with the event loop running between them, until the condition holds.
    bool TickUntil(const std::function<bool()>& done, int maxTicks = 12) {
        // The condition is checked before each tick, so one that already holds costs no tick. At
        // most 12 ticks run, each followed by up to 40 ms of waiting, so the default gives up
        // after about half a second plus the time of the ticks.
        for (int i = 0; i < maxTicks; ++i) {
            if (done())
                return true;
            h->Tick();
            WaitFor(done, 40);
        }
        // A last check after the final wait, so a condition met during that wait still counts.
        return done();
    }
    std::string Status(RemoteLink link) const { return h->hooks.LastStatus(link); }
};

TEST_F(LinkEndToEnd, TextLinkSearchesConnectsTakesValuesAndFollowsThePartnerThroughAClose) {
    // Switched on with no partner yet, the text link must still be searching, status "suche",
    // after six ticks.
    h->links.Check73Clicked(true);
    for (int i = 0; i < 6; ++i)
        h->Tick();
    EXPECT_EQ(Status(RemoteLink::Text), "suche");
    EXPECT_TRUE(h->links.Searching(RemoteLink::Text));

    // The partner appears only after the search began, so the link has to find it by searching
    // again.
    auto partner = Serve(kText);
    // Typed before the link is active, yet the test expects it as the first entry once the link is
    // "aktiv".
    partner->Type("ANNA");
    ASSERT_TRUE(TickUntil([&] { return Status(RemoteLink::Text) == "aktiv"; })) << partner->Transcript();
    ASSERT_TRUE(WaitFor([&] { return !h->hooks.entries.empty(); }));
    EXPECT_EQ(h->hooks.entries.back(), "ANNA");

    partner->Type("Zeit;1,2345");
    // The expected entry keeps the text before the semicolon and only the whole part 1 of the
    // comma-decimal "1,2345".
    ASSERT_TRUE(WaitFor([&] { return h->hooks.entries.back() == "Zeit 1"; })) << h->hooks.entries.back();

    // Terminate sends SIGTERM; 0 means the tool exited normally, since a death by the signal would
    // give 128 plus the signal number.
    EXPECT_EQ(partner->Terminate(), 0);
    ASSERT_TRUE(WaitFor([&] { return Status(RemoteLink::Text) == "abbruch"; }));
    // After the break the link falls back to searching on later ticks and so finds the second
    // server.
    ASSERT_TRUE(TickUntil([&] { return Status(RemoteLink::Text) == "suche"; }));
    auto again = Serve(kText);
    ASSERT_TRUE(TickUntil([&] { return Status(RemoteLink::Text) == "aktiv"; }));
    // Without a start by "t=", losing the text partner must not end the program.
    EXPECT_EQ(h->hooks.endCalls, 0);
}

TEST_F(LinkEndToEnd, TheProgramEndsWhenTheTextPartnerClosesAfterAStartWithT) {
    auto partner = Serve(kText);
    // Only the text address is given on the command line; the result must report switch 73 both
    // ticked and disabled.
    const auto fx = h->links.StartFromCommandLine({kText, std::nullopt, std::nullopt}, 0);
    EXPECT_TRUE(fx.Check73Ticked && fx.Check73Disabled);
    ASSERT_TRUE(TickUntil([&] { return Status(RemoteLink::Text) == "aktiv"; }));
    partner->Terminate();
    // Here, unlike the first test, the partner's end must end the program exactly once.
    ASSERT_TRUE(WaitFor([&] { return h->hooks.endCalls == 1; }));
    EXPECT_EQ(Status(RemoteLink::Text), "abbruch");
}

TEST_F(LinkEndToEnd, DisplayAndDistanceLinksTakeTheirValues) {
    // Both servers run before the links are switched on, so each link can connect on its first
    // search.
    auto display = Serve(kDisplay);
    auto distance = Serve(kDistance);
    ASSERT_TRUE(h->links.Check75Clicked(true, 2));
    h->links.StartFromCommandLine({std::nullopt, std::nullopt, kDistance}, 2);
    ASSERT_TRUE(TickUntil(
        [&] { return Status(RemoteLink::Display) == "aktiv" && !h->links.Searching(RemoteLink::Distance); }));
    display->Type("Willkommen beim Lauf");
    ASSERT_TRUE(WaitFor([&] { return !h->hooks.displayTexts.empty(); }));
    EXPECT_EQ(h->hooks.displayTexts.back(), "Willkommen beim Lauf");
    EXPECT_GE(h->hooks.refreshes, 1);
    for (const char* value : {"12.5", "3.5", "abc", "12550"})
        distance->Type(value);
    ASSERT_TRUE(WaitFor([&] { return h->hooks.distances.size() == 4; }));
    // Per the expected list, halves go to the even neighbour (12.5 gives 12, 3.5 gives 4) and
    // "abc", which is no number, gives 0.
    EXPECT_EQ(h->hooks.distances, (std::vector<std::int64_t>{12, 4, 0, 12550}));
}

TEST_F(LinkEndToEnd, AWrongItemIsALinkErrorThatUnticksTheSwitch) {
    // The server runs under the right name and topic but serves item "andere", so the link's
    // advise for "item01" cannot be met.
    auto partner = Serve({kText.App, kText.Topic, "andere"});
    h->links.Check73Clicked(true);
    ASSERT_TRUE(TickUntil([&] { return !h->hooks.unticks.empty(); }));
    const auto texts = h->hooks.StatusTexts(RemoteLink::Text);
    ASSERT_GE(texts.size(), 2u);
    // The last two statuses: "error", then an empty one when the switch is unticked.
    EXPECT_EQ(texts[texts.size() - 2], "error");
    EXPECT_EQ(texts.back(), "");
    EXPECT_FALSE(h->links.Searching(RemoteLink::Text));
}

struct ResultServerEndToEnd : LinkEndToEnd {
    void SetUp() override {
        LinkEndToEnd::SetUp();
        // The result server runs under "qrt701" for every test of this fixture.
        const auto error = h->links.StartResultServer("qrt701");
        // The message is streamed only on failure, so *error is dereferenced only when an error is
        // present.
        ASSERT_FALSE(error) << *error;
    }
};

TEST_F(ResultServerEndToEnd, AWatcherSeesTrans13AndTrans14ThroughARun) {
    h->engineHooks.RefreshDisplay();
    ToolProcess watch({"watch", "qrt701", "source", "trans13", "trans14"});
    // The order of these two waits matters: WaitForLine never searches again lines it has passed,
    // so the trans14 line must come after the "nul" one.
    ASSERT_TRUE(watch.WaitForLine(" trans13 nul")) << watch.Transcript();
    ASSERT_TRUE(watch.WaitForLine(" trans14 000000")) << watch.Transcript();

    // The twelve ticks below are run with this mode set, after the start is released.
    h->ctx.DemoMode = true;
    h->engine.ReleaseStart();
    h->engine.StartRun();
    for (int tick = 1; tick <= 12; ++tick) {
        h->engine.Timer3Tick(); // the demo time base: a device tick (the first one syncs)
        // Between ticks the event loop runs, so the server's writes reach the watching tool during
        // the run.
        QCoreApplication::processEvents();
    }
    h->engine.StopRun();
    ASSERT_TRUE(watch.WaitForLine(" trans13 fin")) << watch.Transcript();

    // The index of the first line containing the text, or lines.size() when none does.
    auto position = [&](const std::string& text) {
        const auto& lines = watch.Lines();
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(text) != std::string::npos; }) -
               lines.begin();
    };
    const auto& lines = watch.Lines();
    // The run must show on trans13 as "fre", then "run", and the time "000110" on trans14 before
    // "fin".
    EXPECT_LT(position(" trans13 fre"), position(" trans13 run")) << watch.Transcript();
    EXPECT_LT(position(" trans13 run"), position(" trans14 000110")) << watch.Transcript();
    EXPECT_LT(position(" trans14 000110"), position(" trans13 fin")) << watch.Transcript();
    // Since a missing line gets index lines.size(), this proves "fin" was seen at all.
    EXPECT_LT(position(" trans13 fin"), static_cast<std::ptrdiff_t>(lines.size()));
    // Each line: local time with milliseconds, item, value.
    EXPECT_TRUE(
        std::regex_search(lines.front(), std::regex(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} trans1[34] )")))
        << lines.front();
    watch.Terminate();
}

TEST_F(ResultServerEndToEnd, GetReadsAnItemAndAnUnknownItemIsRefused) {
    // The two trailing spaces must come back unchanged, so values are passed without trimming.
    h->links.WriteItem(0, "ANNA  ");
    ToolProcess get({"get", "qrt701", "source", "trans0"});
    EXPECT_EQ(get.Wait(), 0) << get.Transcript();
    EXPECT_EQ(get.Lines(), (std::vector<std::string>{"ANNA  "}));

    ToolProcess unknown({"get", "qrt701", "source", "trans99"});
    // Exit code 2 with "no-item" on stderr for an item the server does not know.
    EXPECT_EQ(unknown.Wait(), 2);
    EXPECT_NE(unknown.Errors().find("no-item"), std::string::npos) << unknown.Errors();
    // The item is valid, but topic "results" is not served, so this is refused with "no-topic".
    ToolProcess topic({"get", "qrt701", "results", "trans0"});
    EXPECT_EQ(topic.Wait(), 2);
    EXPECT_NE(topic.Errors().find("no-topic"), std::string::npos) << topic.Errors();
}

TEST_F(ResultServerEndToEnd, ASecondServerUnderTheProgramNameIsToldTheNameIsTaken) {
    // Written in upper case, yet it must collide with "qrt701": socket names are lower case, as
    // LinkServerTest shows.
    ToolProcess second({"serve", "QRT701", "source", "trans0"});
    // Exit code 4 when the name is already in use by a running server.
    EXPECT_EQ(second.Wait(), 4);
    EXPECT_NE(second.Errors().find("schon von einem anderen laufenden Programm"), std::string::npos)
        << second.Errors();
}

} // namespace
} // namespace qrt
