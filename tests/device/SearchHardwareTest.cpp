// The search for the device: which ports are tried, what is sent, and the state it leaves.

#include "DeviceFakes.h"

namespace qrt::test_device {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SearchHardware, ConnectingSendsProbeThenTheFiveSettingsWithFullLight) {
    LinkHarness h;
    h.Device(3);
    h.ctx.DevicePortSetting = 3;
    h.ctx.BarrierSetTimeIndex = 7;
    h.ctx.BarrierReleaseTimeIndex = 12;
    h.ctx.RoleBits = 0xC9; // only the low six bits travel
    h.ctx.LightDimLevel = 12;

    h.link.SearchHardware();

    // The set values come through unchanged (7, then 12), and RoleBits 0xC9 arrives as 9, since
    // 0xC9 & 0x3F = 9.
    EXPECT_EQ(h.devicePort.Take(LinkHarness::Com(3)), (Bytes{255, 240, 7, 241, 12, 232, 1, 238, 1, 233, 9}));
    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_EQ(h.ctx.HardwareVersion, 17);
    EXPECT_EQ(h.ctx.CurrentPort, 3);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_EQ(h.hooks.labstate, "Warten auf Freigabe");
    EXPECT_TRUE(h.devicePort.IsOpen());
    EXPECT_EQ(h.devicePort.Baud(), kDeviceBaud);
    // Once connected, Timer1 runs at 250 ms; the failed searches further down leave it at 1000 ms.
    EXPECT_EQ(h.hooks.timer[TimerId::Timer1], 250);
    EXPECT_EQ(h.hooks.timer[TimerId::Timer3], 0);
    EXPECT_FALSE(h.ctx.DemoOffered);
    EXPECT_FALSE(h.hooks.picture7Visible);
    EXPECT_EQ(h.hooks.layouts, 1);
    EXPECT_EQ(h.link.StatusOverride(), std::nullopt);
}

TEST(SearchHardware, SearchModeSkipsFourSilentPortsAndConnectsOnCom5) {
    LinkHarness h;
    for (int com = 1; com <= 4; ++com)
        h.Silent(com);
    h.Device(5);
    h.Device(6); // never reached
    h.ctx.DevicePortSetting = 0;

    h.link.SearchHardware();

    EXPECT_EQ(h.ctx.CurrentPort, 5);
    EXPECT_TRUE(h.ctx.DeviceConnected);
    for (int com = 1; com <= 4; ++com) {
        EXPECT_EQ(h.machine.probes[LinkHarness::Com(com)], 1) << "COM" << com;
        // Each silent port is opened twice, once to test it and once for real, and it is probed
        // once.
        EXPECT_EQ(std::count(h.devicePort.opens.begin(), h.devicePort.opens.end(), LinkHarness::Com(com)), 2)
            << "test open and real open of COM" << com;
    }
    // The search stops at the first port that answers, so COM6 is never probed.
    EXPECT_EQ(h.machine.probes[LinkHarness::Com(6)], 0);
    EXPECT_EQ(h.devicePort.Path(), LinkHarness::Com(5));
    EXPECT_TRUE(h.devicePort.IsOpen());
    // One status line per port tried, so the fifth entry belongs to COM5.
    EXPECT_EQ(h.hooks.statusShown.front(), "Suche Hardware\rcom1");
    EXPECT_EQ(h.hooks.statusShown[4], "Suche Hardware\rcom5");
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

TEST(SearchHardware, NoSerialPortAtAllGivesNoc) {
    LinkHarness h;
    h.ctx.DevicePortSetting = 0;

    h.link.SearchHardware();

    EXPECT_TRUE(h.devicePort.opens.empty());
    EXPECT_TRUE(h.machine.probes.empty());
    // With nothing to open, the search still steps through all sixteen numbers and ends on COM16.
    EXPECT_EQ(h.hooks.statusShown.size(), 17u); // sixteen ports, then the end of the search
    EXPECT_FALSE(h.ctx.PortAvailable);
    EXPECT_EQ(h.ctx.CurrentPort, 16);
    EXPECT_EQ(h.ctx.RunState, RunState::Noc);
    EXPECT_EQ(h.hooks.labstate, "Keine Schnittstelle verfügbar");
    EXPECT_EQ(h.hooks.timer[TimerId::Timer1], 1000);
}

TEST(SearchHardware, MissingFixedPortCountsAsAvailableAndGivesSfcEveryTime) {
    LinkHarness h;
    // COM3 exists but is not the chosen port, so the fixed setting of 7 never touches it.
    h.Silent(3);
    h.ctx.DevicePortSetting = 7;
    for (int attempt = 0; attempt < 3; ++attempt) {
        h.Timer1();
        // A fixed port that is missing is still counted as available, so each tick ends in Sfc,
        // not Noc.
        EXPECT_EQ(h.ctx.RunState, RunState::Sfc);
        EXPECT_TRUE(h.ctx.PortAvailable);
        EXPECT_EQ(h.ctx.CurrentPort, 7);
        EXPECT_EQ(h.hooks.labstate, "Suche Hardware");
        EXPECT_EQ(h.hooks.timer[TimerId::Timer1], 1000);
    }
    EXPECT_TRUE(h.devicePort.opens.empty());
}

TEST(SearchHardware, SilentPortIsClosedAndGivesSfc) {
    LinkHarness h;
    h.Silent(2);
    h.ctx.DevicePortSetting = 0;

    h.link.SearchHardware();

    EXPECT_EQ(h.ctx.RunState, RunState::Sfc);
    EXPECT_FALSE(h.devicePort.IsOpen());
    // A silent port receives only the single probe byte before it is closed.
    EXPECT_EQ(h.devicePort.Take(LinkHarness::Com(2)), Bytes{255});
}

struct DurationCase {
    const char* name;
    int setting;
    int silentPorts; // COM1..n present
    double seconds;  // on the pump's clock
};

class SearchDuration : public ::testing::TestWithParam<DurationCase> {};

// 0.05 s per port tried; an existing silent port adds 0.4 + 0.3 + 0.4 s, a fixed one 0.3 + 0.4 s.
TEST_P(SearchDuration, WaitsAsLongAsThePortsNeed) {
    const auto& c = GetParam();
    LinkHarness h;
    for (int com = 1; com <= c.silentPorts; ++com)
        h.Silent(com);
    h.ctx.DevicePortSetting = c.setting;

    h.link.SearchHardware();

    // The tolerance of 0.2 s absorbs each step's own timing around the summed waits.
    EXPECT_NEAR(h.machine.pump.now, c.seconds, 0.2);
}

INSTANTIATE_TEST_SUITE_P(SearchHardware, SearchDuration,
                         ::testing::Values(DurationCase{"NoPorts", 0, 0, 16 * 0.05},
                                           DurationCase{"TwoSilentPorts", 0, 2, 16 * 0.05 + 2 * 1.1},
                                           DurationCase{"FixedMissingPort", 7, 0, 0.75},
                                           DurationCase{"FixedSilentPort", 2, 2, 0.75}),
                         ByName{});

TEST(SearchHardware, WaitForTheReplyEndsWhenTheDeviceAnswers) {
    LinkHarness h;
    h.Device(1).replyDelay = 0.05;
    h.ctx.DevicePortSetting = 1;
    h.link.SearchHardware();
    // The wait ends as soon as the reply comes: the 0.05 s step plus the device's 0.05 s delay,
    // well short of the full wait.
    EXPECT_NEAR(h.machine.pump.now, 0.05 + 0.05, 0.03);
}

struct ReplyCase {
    const char* name;
    double delay;
    bool connected;
};

class ReplyDelay : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyDelay, OnlyAReplyWithinTheWaitConnects) {
    LinkHarness h;
    h.Device(4).replyDelay = GetParam().delay;
    h.ctx.DevicePortSetting = 4;

    h.link.SearchHardware();
    // Events keep running afterwards; a reply still on its way must not count.
    for (int i = 0; i < 100; ++i)
        h.machine.pump.ProcessPendingEvents();

    EXPECT_EQ(h.ctx.DeviceConnected, GetParam().connected);
    EXPECT_EQ(h.ctx.RunState, GetParam().connected ? RunState::Nul : RunState::Sfc);
    EXPECT_EQ(h.devicePort.IsOpen(), GetParam().connected);
}

INSTANTIATE_TEST_SUITE_P(SearchHardware, ReplyDelay,
                         ::testing::Values(ReplyCase{"Immediate", 0.0, true}, ReplyCase{"Within", 0.25, true},
                                           ReplyCase{"AfterHalfASecond", 0.4, false}),
                         ByName{});

TEST(SearchHardware, LateReplyIsLostAndTheNextSearchTriesAgain) {
    LinkHarness h;
    auto& device = h.Device(4);
    device.replyDelay = 0.4;
    h.ctx.DevicePortSetting = 4;
    h.link.SearchHardware();
    ASSERT_FALSE(h.ctx.DeviceConnected);

    device.replyDelay = 0.1;
    h.Timer1();

    EXPECT_TRUE(h.ctx.DeviceConnected);
    // Each search probes the port once, so the second search after the lost reply is the second
    // probe.
    EXPECT_EQ(h.machine.probes[LinkHarness::Com(4)], 2);
}

TEST(SearchHardware, FailedSearchInDemoModeLeavesTheRunAlone) {
    LinkHarness h;
    h.ctx.DemoMode = true;
    h.ctx.DemoAtStart = true;
    h.ctx.RunState = RunState::Run;
    h.ctx.DevicePortSetting = 0;
    h.Silent(1);

    h.Timer1();

    // In demo mode a failed search still probes, but it leaves the run state and the screen
    // untouched.
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    EXPECT_EQ(h.hooks.refreshes, 0);
    EXPECT_EQ(h.machine.probes[LinkHarness::Com(1)], 1);
    EXPECT_EQ(h.link.StatusOverride(), std::nullopt); // the demo run keeps its status line
}

TEST(SearchHardware, DemoStartedFromTheCommandLineEndsForGoodWhenTheDeviceIsFound) {
    LinkHarness h;
    h.ctx.DemoAtStart = true;
    h.ctx.DemoMode = true;
    h.ctx.DevicePortSetting = 0;
    h.hooks.ApplyPanelLayout(); // start-up in demo mode
    // Demo start-up runs Timer3 at 150 ms; finding the device stops it and ends the demo for good.
    ASSERT_EQ(h.hooks.timer[TimerId::Timer3], 150);
    h.Device(2);

    h.Timer1();

    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_FALSE(h.ctx.DemoMode);
    EXPECT_FALSE(h.ctx.DemoOffered);
    EXPECT_EQ(h.hooks.timer[TimerId::Timer3], 0);
    EXPECT_EQ(h.hooks.timer[TimerId::Timer1], 250);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

TEST(SearchHardware, NoPortChosenSearchesNothingAndEmptiesTheStatus) {
    LinkHarness h;
    h.Device(1);
    // A setting of -1 means no port is chosen: the tick opens nothing, keeps the run state,
    // empties the status and waits 1000 ms.
    h.ctx.DevicePortSetting = -1;
    h.ctx.RunState = RunState::Sfc;

    h.Timer1();

    EXPECT_TRUE(h.devicePort.opens.empty());
    EXPECT_EQ(h.ctx.RunState, RunState::Sfc);
    EXPECT_EQ(h.hooks.labstate, "");
    EXPECT_EQ(h.hooks.timer[TimerId::Timer1], 1000);

    h.ctx.DevicePortSetting = 1; // Combo10 chosen; the next tick searches there
    EXPECT_EQ(h.link.StatusOverride(), std::nullopt);
    h.Timer1();
    EXPECT_TRUE(h.ctx.DeviceConnected);
}

TEST(SearchHardware, SearchesNeverOverlap) {
    LinkHarness h;
    for (int com = 1; com <= 3; ++com)
        h.Silent(com);
    h.ctx.DevicePortSetting = 0;
    int nested = 0;
    // Every event processed inside a wait starts another search; none of them may open anything.
    h.machine.pump.onProcess = [&] {
        ++nested;
        h.link.SearchHardware(); // a click or a tick inside a wait
    };

    h.link.SearchHardware();

    EXPECT_GT(nested, 0);
    // Three silent ports, each opened twice, by the outer search only.
    EXPECT_EQ(h.devicePort.opens.size(), 6u);
    // The search stops Timer1 first and sets it to 1000 ms last.
    EXPECT_EQ(h.hooks.timerCalls.front(), std::make_pair(TimerId::Timer1, 0));
    EXPECT_EQ(h.hooks.timerCalls.back(), std::make_pair(TimerId::Timer1, 1000));
}

TEST(SearchHardware, NoSearchOnceConnected) {
    LinkHarness h;
    h.Device(1);
    h.ctx.DevicePortSetting = 1;
    h.link.SearchHardware();
    ASSERT_TRUE(h.ctx.DeviceConnected);
    const auto opens = h.devicePort.opens.size();

    // A second search on a connected device opens nothing and leaves the port open.
    h.link.SearchHardware();

    EXPECT_EQ(h.devicePort.opens.size(), opens);
    EXPECT_TRUE(h.devicePort.IsOpen());
}

TEST(SearchHardware, PortFailingUnderTestIsPassedOver) {
    LinkHarness h;
    h.Silent(1);
    h.Device(2);
    h.ctx.DevicePortSetting = 0;
    bool lost = false;
    h.machine.pump.onProcess = [&] {
        // The port is lost only once, while COM1 is under test, so the search goes on to COM2 with
        // no lost-port state left behind.
        if (!lost && h.devicePort.IsOpen() && h.devicePort.Path() == LinkHarness::Com(1)) {
            lost = true;
            h.devicePort.Lose();
        }
    };

    h.link.SearchHardware();

    EXPECT_TRUE(lost);
    EXPECT_EQ(h.ctx.CurrentPort, 2);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_FALSE(h.link.DevicePortLost());
}

TEST(SearchHardware, PortLostRightAfterTheAnswerShowsTheErrorAndIsReopened) {
    LinkHarness h;
    h.Device(2);
    h.ctx.DevicePortSetting = 2;
    bool lost = false;
    h.machine.pump.onProcess = [&] {
        // Once the device has answered, the port is lost while the search is still waiting.
        if (!lost && h.ctx.DeviceConnected && h.devicePort.IsOpen()) {
            lost = true;
            h.devicePort.Lose(); // inside the wait for the answer, before the search ends
        }
    };

    h.link.SearchHardware();

    ASSERT_TRUE(lost);
    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_TRUE(h.link.DevicePortLost());
    EXPECT_EQ(h.ctx.RunState, RunState::Err);
    EXPECT_EQ(h.hooks.labstate, "keine Hardware");

    h.machine.pump.onProcess = {};
    h.Device(2);
    // Four ticks give the reopening time; at the end the device is connected again and in Nul.
    for (int i = 0; i < 4; ++i)
        h.Timer1();
    EXPECT_TRUE(h.devicePort.IsOpen());
    EXPECT_FALSE(h.link.DevicePortLost());
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

// A stalled program (a loaded laptop, SIGSTOP) wakes up past the deadline of the reply wait with
// the answer already in the port's buffer, while the event loop serves its timers first.
TEST(SearchHardware, ReplyWaitingInTheBufferAfterAStallStillConnects) {
    LinkHarness h;
    h.Device(4);
    h.ctx.DevicePortSetting = 4;
    h.machine.notifierStarved = true;
    bool stalled = false;
    h.machine.pump.onProcess = [&] {
        if (!stalled && h.machine.probes[LinkHarness::Com(4)] > 0) {
            stalled = true;
            // The stall takes the clock past the deadline of the reply wait before the answer has
            // been handled.
            h.machine.pump.Stall(1.0); // far past the 0.3 s wait; the answer is in the buffer
        }
    };

    h.link.SearchHardware();

    EXPECT_TRUE(stalled);
    EXPECT_GT(h.devicePort.readPendingCalls, 0);
    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_TRUE(h.devicePort.IsOpen());
}

TEST(SearchHardware, EmptyBufferAfterTheWaitStillCountsAsSilent) {
    LinkHarness h;
    h.Silent(4);
    h.ctx.DevicePortSetting = 4;
    // Reading the buffer after the wait must not turn an empty buffer into a connection.
    h.machine.notifierStarved = true;

    h.link.SearchHardware();

    EXPECT_FALSE(h.ctx.DeviceConnected);
    EXPECT_EQ(h.ctx.RunState, RunState::Sfc);
    EXPECT_FALSE(h.devicePort.IsOpen());
}

// The device's first ticks and an early release button come in the same read as its
// identification: they are handled after the connection sequence, in order, none lost.
TEST(SearchHardware, BytesBehindTheIdentificationMeetTheConnectedDevice) {
    LinkHarness h;
    h.Device(2).afterReply = {248, 30, 232, 4, 248, 40};
    h.ctx.DevicePortSetting = 2;
    // Everything the device sends, identification and the bytes behind it, comes in one read.
    h.machine.notifierStarved = true; // all of it arrives in one read

    h.link.SearchHardware();

    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_EQ(h.ctx.HardwareVersion, 17);
    EXPECT_EQ(h.ctx.RunState, RunState::Fre) << "the release button was taken, not refused";
    EXPECT_EQ(h.hooks.beeps, 0);
    // The last tick value is the last of the held bytes, so they were handled in the order they
    // came.
    EXPECT_EQ(h.ctx.LastTickValue, 40);
    const auto sent = h.devicePort.Take(LinkHarness::Com(2));
    // At least the eleven bytes of the connection sequence went out; answers to the held bytes may
    // follow them.
    ASSERT_GE(sent.size(), 11u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 11), (Bytes{255, 240, 0, 241, 0, 232, 1, 238, 1, 233, 0}))
        << "the connection sequence goes out before the held bytes are handled";
}

TEST(DeviceLink, ReconnectAfterAStallTakesTheBufferedReplyAndTheBytesBehindIt) {
    LinkHarness h;
    h.Device(2);
    h.ctx.DevicePortSetting = 2;
    h.link.SearchHardware();
    ASSERT_TRUE(h.ctx.DeviceConnected);
    // Losing the open port of a connected device puts the run into Err.
    h.devicePort.Lose();
    ASSERT_EQ(h.ctx.RunState, RunState::Err);

    h.Device(2).afterReply = {232, 4};
    h.machine.notifierStarved = true;
    bool stalled = false;
    h.machine.pump.onProcess = [&] {
        // The stall hits while the reopened port is waiting for its reply, so the buffered reply
        // and the bytes behind it must all be read afterwards.
        if (!stalled && h.devicePort.IsOpen()) {
            stalled = true;
            h.machine.pump.Stall(1.0);
        }
    };
    for (int i = 0; i < 4; ++i)
        h.Timer1();

    EXPECT_TRUE(stalled);
    EXPECT_FALSE(h.link.DevicePortLost());
    // The held bytes are handled after the reconnection: the run ends in Fre and nothing beeps.
    EXPECT_EQ(h.ctx.RunState, RunState::Fre);
    EXPECT_EQ(h.hooks.beeps, 0);
}

} // namespace
} // namespace qrt::test_device
