// The three client links on a scripted transport, paced by the engine's Timer1: search, connect
// every two ticks, "aktiv" three ticks after a connect, the data effects, the partner closing,
// errors, the switches and Combo9, and the command-line start.

#include <gtest/gtest.h>

#include "RemoteFakes.h"

namespace qrt {
namespace {

using test_remote::FakeTransport;
using test_remote::StatusChange;

// Each partner has its own application name, so a partner answers only the link opened to it.
const LinkAddress kTextAddress{"auswertung", "topic1", "item01"};
const LinkAddress kDisplayAddress{"anzeige", "topic2", "item02"};
const LinkAddress kDistanceAddress{"strecke", "topic3", "item03"};

// Every link has its address before a test switches anything on.
struct Links : ::testing::Test {
    FakeTransport transport;
    test_remote::LinksHarness h{transport};
    RemoteLinks& links = h.links;
    test_remote::RecordingRemoteHooks& hooks = h.hooks;

    void SetUp() override {
        links.SetAddress(RemoteLink::Text, kTextAddress);
        links.SetAddress(RemoteLink::Display, kDisplayAddress);
        links.SetAddress(RemoteLink::Distance, kDistanceAddress);
    }
    void StartPartner(const LinkAddress& a, const std::string& value = "") {
        transport.StartPartner(a.App, {a.Topic, a.Item, value});
    }
    // One Timer1 tick, then the event loop delivers what the partners answered.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            h.Tick();
            transport.Pump();
        }
    }
    // Each link is switched on by its own route: Check73 for text, Check75 with three displays for
    // display, a command line carrying only the distance address for distance. Five ticks cover
    // the connect at tick 2 and "aktiv" at tick 5.
    void BringUp(RemoteLink link, const LinkAddress& a, const std::string& value = "") {
        StartPartner(a, value);
        if (link == RemoteLink::Text)
            links.Check73Clicked(true);
        else if (link == RemoteLink::Display)
            ASSERT_TRUE(links.Check75Clicked(true, 3));
        else
            links.StartFromCommandLine({std::nullopt, std::nullopt, a}, 3);
        Tick(5);
        ASSERT_FALSE(links.Searching(link));
    }
};

TEST_F(Links, WhileThePartnerIsMissingTheStatusStaysSucheAndAConnectComesEveryTwoTicks) {
    links.Check73Clicked(true);
    EXPECT_EQ(hooks.statuses.back(), (StatusChange{RemoteLink::Text, "suche", ColourOrange}));
    std::vector<int> connectTicks;
    for (int tick = 1; tick <= 12; ++tick) {
        const auto before = transport.OpenCount(RemoteLink::Text);
        Tick();
        if (transport.OpenCount(RemoteLink::Text) > before)
            connectTicks.push_back(tick);
    }
    // While nothing answers, every second tick tries again.
    EXPECT_EQ(connectTicks, (std::vector<int>{2, 4, 6, 8, 10, 12}));
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "suche");
    EXPECT_TRUE(links.Searching(RemoteLink::Text));
    EXPECT_EQ(transport.opens.front().second, kTextAddress);
}

TEST_F(Links, AktivComesThreeTicksAfterAConnectThatRaisedNoError) {
    StartPartner(kTextAddress, "ANNA\r\n");
    links.Check73Clicked(true);
    // Tick 2 connects, and the Pump in the same Tick delivers the value, cleaned of its "\r\n".
    Tick(2);
    EXPECT_EQ(transport.OpenCount(RemoteLink::Text), 1);
    EXPECT_EQ(hooks.entries, (std::vector<std::string>{"ANNA"})); // the value at the connect is taken
    // Ticks 3 and 4 still show "suche"; "aktiv" comes only at tick 5.
    Tick(2);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "suche");
    Tick();
    EXPECT_EQ(hooks.statuses.back(), (StatusChange{RemoteLink::Text, "aktiv", ColourGreen}));
    EXPECT_FALSE(links.Searching(RemoteLink::Text));
    Tick(10);
    EXPECT_EQ(transport.OpenCount(RemoteLink::Text), 1); // no more connects
}

TEST_F(Links, TextDataGoesToTheEntryBoxCleanedAndOnlyWhenItChanges) {
    BringUp(RemoteLink::Text, kTextAddress);
    EXPECT_TRUE(hooks.entries.empty()); // an empty value changes nothing
    // Cleaned, this is "Müller Hans Jr", cut to the six characters "Müller". The second identical
    // write leaves the entry alone.
    transport.PartnerWrites(kTextAddress.App, "Müller;Hans,Jr\r\n");
    transport.PartnerWrites(kTextAddress.App, "Müller;Hans,Jr\r\n");
    transport.PartnerWrites(kTextAddress.App, "ABC\r\n");
    EXPECT_EQ(hooks.entries, (std::vector<std::string>{"Müller", "ABC"}));
    transport.PartnerWrites(kTextAddress.App, "Ab;cd,e");
    // "Ab;cd,e" turns into "Ab cd e", and the cut to six keeps the trailing blank.
    EXPECT_EQ(hooks.entries.back(), "Ab cd ");
}

TEST_F(Links, PartnerClosingShowsAbbruchAndSearchesAgain) {
    BringUp(RemoteLink::Text, kTextAddress);
    transport.StopPartner(kTextAddress.App);
    EXPECT_EQ(hooks.statuses.back(), (StatusChange{RemoteLink::Text, "abbruch", ColourRed}));
    EXPECT_TRUE(links.Searching(RemoteLink::Text));
    Tick();
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "abbruch"); // until the next connect
    Tick();
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "suche");
    // Counting from the restart: the connect comes at the second tick and "aktiv" three ticks
    // later, at the fifth.
    StartPartner(kTextAddress); // the failed connect set the count back: two ticks to the next one
    Tick(4);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "suche");
    Tick();
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "aktiv");
    EXPECT_EQ(hooks.endCalls, 0);
}

TEST_F(Links, TextPartnerClosingEndsAProgramStartedWithT) {
    StartPartner(kTextAddress);
    // A text address on the command line ticks and locks the text switch, leaves the display
    // switch alone and keeps Picsf2 shown.
    const auto fx = links.StartFromCommandLine({kTextAddress, std::nullopt, std::nullopt}, 0);
    EXPECT_TRUE(fx.Check73Ticked && fx.Check73Disabled);
    EXPECT_FALSE(fx.Check75Ticked || fx.Check75Disabled || fx.HidePicsf2);
    Tick(5);
    ASSERT_EQ(hooks.LastStatus(RemoteLink::Text), "aktiv");
    transport.StopPartner(kTextAddress.App);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "abbruch");
    EXPECT_EQ(hooks.endCalls, 1);
    const auto opens = transport.opens.size();
    // After the program has ended, ticks make no new connects.
    Tick(6);
    EXPECT_EQ(transport.opens.size(), opens); // nothing runs after the end
}

// Here the text link was ticked by hand, yet its close still ends the program because the program
// was started from the command line; the display link's close only starts a new search.
TEST_F(Links, WithDGivenTheTextLinkClosingEndsTheProgramButTheDisplayLinkClosingNever) {
    StartPartner(kDisplayAddress);
    links.StartFromCommandLine({std::nullopt, kDisplayAddress, std::nullopt}, 2);
    BringUp(RemoteLink::Text, kTextAddress);
    ASSERT_FALSE(links.Searching(RemoteLink::Display));
    transport.StopPartner(kDisplayAddress.App);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Display), "abbruch");
    EXPECT_EQ(hooks.endCalls, 0);
    EXPECT_TRUE(links.Searching(RemoteLink::Display));
    transport.StopPartner(kTextAddress.App);
    EXPECT_EQ(hooks.endCalls, 1);
}

TEST_F(Links, ClosingWhileSearchingIsNotAnAbbruchButTheActiveStepConnectsAgain) {
    StartPartner(kTextAddress);
    links.Check73Clicked(true);
    Tick(3); // opened at tick 2, still searching
    transport.StopPartner(kTextAddress.App);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "suche");
    StartPartner(kTextAddress);
    // The link was still searching, so "abbruch" is never shown.
    Tick(2); // tick 5 finds no conversation: counted as a failed connect, not "aktiv"
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "suche");
    Tick(5);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "aktiv");
}

// Open succeeds but no answer is queued. At tick 5 the silent conversation is ended instead of
// shown as "aktiv", and the retry comes two ticks later.
TEST_F(Links, APartnerThatNeverAnswersIsRetriedNotShownActive) {
    transport.StartPartner(kTextAddress.App, {kTextAddress.Topic, kTextAddress.Item, "", false});
    links.Check73Clicked(true);
    Tick(5);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Text), "suche");
    EXPECT_FALSE(transport.IsOpen(RemoteLink::Text)); // the silent conversation was ended
    Tick(2);
    EXPECT_EQ(transport.OpenCount(RemoteLink::Text), 2);
}

TEST_F(Links, AnErrorShowsErrorThenUnticksTheSwitchAndSwitchesOff) {
    // The partner runs under the right name but serves another topic, so its answer is a link
    // error.
    transport.StartPartner(kTextAddress.App, {"other", kTextAddress.Item, ""});
    links.Check73Clicked(true);
    hooks.statuses.clear();
    Tick(2);
    // The error is shown first, then the label is blanked without a colour as the link switches
    // off.
    EXPECT_EQ(hooks.statuses, (std::vector<StatusChange>{{RemoteLink::Text, "suche", ColourOrange},
                                                         {RemoteLink::Text, "error", ColourRed},
                                                         {RemoteLink::Text, "", std::nullopt}}));
    EXPECT_EQ(hooks.unticks, (std::vector<RemoteLink>{RemoteLink::Text}));
    EXPECT_FALSE(links.SwitchTicked(RemoteLink::Text));
    EXPECT_FALSE(links.Searching(RemoteLink::Text));
    EXPECT_FALSE(transport.IsOpen(RemoteLink::Text));
    links.Check73Clicked(false); // a view reporting its box back does no harm
    Tick(6);
    // The one connect is the first; an error leaves the link off for good.
    EXPECT_EQ(transport.OpenCount(RemoteLink::Text), 1);
}

TEST_F(Links, UntickingSwitchesOffFromAnyState) {
    BringUp(RemoteLink::Text, kTextAddress);
    links.Check73Clicked(false);
    EXPECT_EQ(hooks.statuses.back(), (StatusChange{RemoteLink::Text, "", std::nullopt}));
    EXPECT_FALSE(transport.IsOpen(RemoteLink::Text));
    transport.PartnerWrites(kTextAddress.App, "XYZ");
    // Once switched off, the link passes no partner writes on.
    EXPECT_TRUE(hooks.entries.empty());
}

// With zero or one display the click is refused and the switch is unticked again; from two
// displays on it starts a search.
TEST_F(Links, Check75IsRefusedBelowTwoDisplays) {
    for (int count : {0, 1}) {
        hooks.unticks.clear();
        EXPECT_FALSE(links.Check75Clicked(true, count));
        EXPECT_EQ(hooks.unticks, (std::vector<RemoteLink>{RemoteLink::Display}));
        EXPECT_FALSE(links.Searching(RemoteLink::Display));
    }
    EXPECT_TRUE(links.Check75Clicked(true, 2));
    EXPECT_TRUE(links.Searching(RemoteLink::Display));
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Display), "suche");

    // A display address on the command line with one display locks the box without ticking it.
    const auto fx = links.StartFromCommandLine({std::nullopt, kDisplayAddress, std::nullopt}, 1);
    EXPECT_FALSE(fx.Check75Ticked);
    EXPECT_TRUE(fx.Check75Disabled);
}

TEST_F(Links, DisplayDataCountsOnlyOnceActiveAndRefreshesInNulFinLap) {
    StartPartner(kDisplayAddress, "beim Verbinden");
    ASSERT_TRUE(links.Check75Clicked(true, 3));
    Tick(2);
    // Unlike the text link, the display link ignores the value it gets at the connect.
    EXPECT_TRUE(hooks.displayTexts.empty()); // the value at the connect is not used
    Tick(3);
    EXPECT_TRUE(hooks.displayActive);
    EXPECT_TRUE(links.RemoteDisplayActive());

    // The harness runs in Nul, so the text is cut to forty and refreshed at once. In Run the text
    // is stored but waits; in Lap it refreshes again.
    transport.PartnerWrites(kDisplayAddress.App, std::string(50, 'x'));
    EXPECT_EQ(hooks.displayTexts.back(), std::string(40, 'x'));
    EXPECT_EQ(hooks.refreshes, 1);
    h.ctx.RunState = RunState::Run;
    transport.PartnerWrites(kDisplayAddress.App, "");
    EXPECT_EQ(hooks.displayTexts.back(), std::string(30, ' '));
    EXPECT_EQ(hooks.refreshes, 1); // waits for the next refresh of the run
    h.ctx.RunState = RunState::Lap;
    transport.PartnerWrites(kDisplayAddress.App, "Zwischenzeit");
    EXPECT_EQ(hooks.refreshes, 2);
}

// A change from index 3 to index 4 blanks the label, searches again and clears the active display
// until the link is back at "aktiv".
TEST_F(Links, Combo9ToExpRestartsAnActiveDisplayRemote) {
    BringUp(RemoteLink::Display, kDisplayAddress);
    const auto closes = transport.closes.size();
    hooks.statuses.clear();
    links.Combo9Clicked(3, 4);
    EXPECT_GT(transport.closes.size(), closes);
    EXPECT_EQ(hooks.StatusTexts(RemoteLink::Display), (std::vector<std::string>{"", "suche"}));
    EXPECT_FALSE(hooks.displayActive);
    Tick(5);
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Display), "aktiv");
    EXPECT_TRUE(hooks.displayActive);

    hooks.statuses.clear();
    links.Combo9Clicked(4, 4); // already "Exp": nothing
    // Only a change to index 4 restarts the link; 4 to 3 still leaves at least two displays and
    // changes nothing.
    links.Combo9Clicked(4, 3);
    EXPECT_TRUE(hooks.statuses.empty());
}

// Fewer than two displays unticks the switch and ends the conversation.
TEST_F(Links, Combo9BelowTwoUnticksTheDisplayRemote) {
    BringUp(RemoteLink::Display, kDisplayAddress);
    links.Combo9Clicked(3, 1);
    EXPECT_EQ(hooks.unticks, (std::vector<RemoteLink>{RemoteLink::Display}));
    EXPECT_EQ(hooks.LastStatus(RemoteLink::Display), "");
    EXPECT_FALSE(hooks.displayActive);
    EXPECT_FALSE(transport.IsOpen(RemoteLink::Display));
    hooks.unticks.clear();
    links.Combo9Clicked(1, 0); // the switch is already off
    EXPECT_TRUE(hooks.unticks.empty());
}

TEST_F(Links, DistanceRemoteSetsTheDistanceFromTheCommandLineStart) {
    StartPartner(kDistanceAddress, "12550");
    const auto fx = links.StartFromCommandLine({std::nullopt, std::nullopt, kDistanceAddress}, 0);
    EXPECT_TRUE(fx.HidePicsf2);
    Tick(2);
    // Unlike the display link, the distance link takes the value it got at the connect.
    EXPECT_EQ(hooks.distances, (std::vector<std::int64_t>{12550}));
    Tick(3);
    EXPECT_FALSE(links.Searching(RemoteLink::Distance));
    for (const char* value : {"12.5", "abc", "2.5", "3.5"})
        transport.PartnerWrites(kDistanceAddress.App, value);
    // "12.5" gives 12 and "abc" gives 0; "2.5" gives 2 and "3.5" gives 4, rounded half to even.
    EXPECT_EQ(hooks.distances, (std::vector<std::int64_t>{12550, 12, 0, 2, 4}));
    EXPECT_TRUE(hooks.statuses.empty());         // no status label
    transport.StopPartner(kDistanceAddress.App); // no close handler: nothing happens
    EXPECT_FALSE(links.Searching(RemoteLink::Distance));
    EXPECT_EQ(hooks.endCalls, 0);
}

// The running conversation keeps its old address; only the next open uses the new topic and item.
TEST_F(Links, ANewTopicTakesEffectAtTheNextConnect) {
    BringUp(RemoteLink::Text, kTextAddress);
    links.SetTopic(RemoteLink::Text, "neu123");
    links.SetItem(RemoteLink::Text, "item99");
    EXPECT_TRUE(transport.IsOpen(RemoteLink::Text)); // the running link stays
    links.Check73Clicked(false);
    links.Check73Clicked(true);
    Tick(2);
    EXPECT_EQ(transport.opens.back().second, (LinkAddress{"auswertung", "neu123", "item99"}));
}

// Only the text and display application names change; topics and the distance link stay as they
// were.
TEST_F(Links, ChoosingAProgramSetsBothApplicationNames) {
    EXPECT_EQ(links.ChooseRemoteProgram("C:\\Office\\EXCEL.EXE"), "excel");
    EXPECT_EQ(links.Address(RemoteLink::Text).App, "excel");
    EXPECT_EQ(links.Address(RemoteLink::Display).App, "excel");
    EXPECT_EQ(links.Address(RemoteLink::Text).Topic, kTextAddress.Topic);
    EXPECT_EQ(links.Address(RemoteLink::Distance).App, kDistanceAddress.App);
}

TEST_F(Links, EndLinksClosesEveryConversationAndIgnoresLateEvents) {
    BringUp(RemoteLink::Text, kTextAddress);
    BringUp(RemoteLink::Display, kDisplayAddress);
    links.EndLinks();
    EXPECT_FALSE(transport.IsOpen(RemoteLink::Text));
    EXPECT_FALSE(transport.IsOpen(RemoteLink::Display));
    hooks.entries.clear();
    // These late events reach the links after the end and must change nothing.
    transport.events->OnLinkData(0, "late");
    transport.events->OnLinkClosed(0);
    links.Check73Clicked(true);
    Tick(6);
    EXPECT_TRUE(hooks.entries.empty());
    EXPECT_EQ(hooks.endCalls, 0);
    // The one open is from BringUp: once the links have ended, switching on again makes no new
    // connects.
    EXPECT_EQ(transport.OpenCount(RemoteLink::Text), 1);
}

} // namespace
} // namespace qrt
