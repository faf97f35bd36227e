// The device port after the search: the engine's line, a port that disappears and comes back,
// a device that only falls silent, and the separate display port.

#include "DeviceFakes.h"

namespace qrt::test_device {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts an answering device at COM5, selects port 5 and searches, so every test starts connected;
// Take drops the bytes written during the search, so later expectations see only what the test
// causes.
struct ConnectedHarness : LinkHarness {
    ConnectedHarness() {
        Device(5);
        ctx.DevicePortSetting = 5;
        link.SearchHardware();
        EXPECT_TRUE(ctx.DeviceConnected);
        devicePort.Take(Com(5));
    }
};

TEST(DeviceLine, EngineWritesOnlyWhileTheDevicePortIsOpen) {
    LinkHarness h;
    h.Device(1);
    h.ctx.RunState = RunState::Nul;
    h.engine.ResetRun(); // port closed: nothing to send, nothing fails
    EXPECT_TRUE(h.devicePort.written.empty());

    h.ctx.DevicePortSetting = 1;
    h.link.SearchHardware();
    h.devicePort.Take(LinkHarness::Com(1));
    h.engine.ResetRun();
    EXPECT_EQ(h.devicePort.Take(LinkHarness::Com(1)), (Bytes{232, 1, 238, 1, 233, 0}));
}

TEST(DeviceLine, ReceivedBytesReachTheEngineInOrder) {
    ConnectedHarness h;
    h.ctx.BarrierRoles[0].Start = true;
    h.engine.ToggleBarrierRole(Barrier::A, kRoleRepaint);
    h.Tick(40);
    h.engine.ReleaseStart();
    // All six bytes come in one Receive call, so the expected state and RunTime depend on the link
    // passing them to the engine in the order received.
    h.devicePort.Receive({250, 43, 248, 50, 248, 60});
    EXPECT_EQ(h.ctx.RunState, RunState::Run);
    EXPECT_EQ(h.ctx.RunTime, 17);
}

TEST(PortLoss, LostPortGivesErrThenIsReopenedAndReconnected) {
    ConnectedHarness h;
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Tick(10);
    // A tick, the release and a second tick bring the engine to Fre; Lose then closes the port,
    // marks COM5 absent and calls OnPortLost.
    ASSERT_EQ(h.ctx.RunState, RunState::Fre);
    h.devicePort.Take(LinkHarness::Com(5));

    h.devicePort.Lose();

    EXPECT_FALSE(h.devicePort.IsOpen());
    EXPECT_TRUE(h.link.DevicePortLost());
    EXPECT_EQ(h.ctx.RunState, RunState::Err);
    EXPECT_EQ(h.hooks.labstate, "keine Hardware");

    // Adapter still out: one reopen attempt per four ticks, all failing, "err" all along.
    const auto opensBefore = h.devicePort.opens.size();
    for (int i = 0; i < 8; ++i) {
        h.Timer1();
        EXPECT_EQ(h.ctx.RunState, RunState::Err) << "tick " << i;
    }
    // FakeSerialPort records an open only when it succeeds, so the count stays the same even
    // though reopening is attempted while COM5 is absent.
    EXPECT_EQ(h.devicePort.opens.size(), opensBefore);

    // Plugged in again, the device restarted: probe, settings again, back to "nul".
    h.Device(5);
    // Four ticks reach the next reopen attempt; the probe's answer arrives while the pump waits,
    // 0.02 s after the 255 is written.
    for (int i = 0; i < 4; ++i)
        h.Timer1();

    EXPECT_TRUE(h.devicePort.IsOpen());
    EXPECT_FALSE(h.link.DevicePortLost());
    EXPECT_EQ(h.devicePort.Take(LinkHarness::Com(5)), (Bytes{255, 240, 0, 241, 0, 232, 1, 238, 1, 233, 0}));
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    EXPECT_EQ(h.hooks.labstate, "Warten auf Freigabe");
    EXPECT_EQ(h.hooks.timer[TimerId::Timer1], 250);

    // And the link is supervised as before.
    h.Tick(20);
    // A tick followed by Timer1 keeps Nul, so the silence check runs again on the reopened port.
    h.Timer1();
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

struct UnansweredReopenCase {
    const char* name;
    bool ticksWhileOpen; // the device ticks but its answer to the probe does not come
};

class UnansweredReopen : public ::testing::TestWithParam<UnansweredReopenCase> {};

TEST_P(UnansweredReopen, PortIsClosedAgainAndTheErrorStateStays) {
    ConnectedHarness h;
    h.devicePort.Lose();
    h.Silent(5); // the adapter is back, the device behind it does not answer
    if (GetParam().ticksWhileOpen) {
        // On every pump step a tick byte comes in while the port is open, so bytes arrive but none
        // is the identification.
        h.machine.pump.onProcess = [&] {
            if (h.devicePort.IsOpen())
                h.Tick(30);
        };
    }

    for (int i = 0; i < 4; ++i)
        h.Timer1();

    // Exactly two probes reach COM5 in four ticks, and tick bytes do not count as an answer, so
    // the port ends closed and lost.
    EXPECT_EQ(h.machine.probes[LinkHarness::Com(5)], 2);
    EXPECT_FALSE(h.devicePort.IsOpen());
    EXPECT_TRUE(h.link.DevicePortLost());
    EXPECT_EQ(h.ctx.RunState, RunState::Err);
    EXPECT_EQ(h.hooks.labstate, "keine Hardware");
}

INSTANTIATE_TEST_SUITE_P(PortLoss, UnansweredReopen,
                         ::testing::Values(UnansweredReopenCase{"DeviceOff", false},
                                           UnansweredReopenCase{"TicksButNoAnswer", true}),
                         ByName{});

TEST(PortLoss, SilenceAloneNeverReopensThePort) {
    ConnectedHarness h;
    h.Tick(0);
    h.Timer1();
    const auto opens = h.devicePort.opens.size();

    // Three silent ticks keep Nul and the fourth gives Err; the port stays open, so the later
    // ticks never reopen it, and one tick byte brings back Nul.
    for (int i = 0; i < 3; ++i)
        h.Timer1();
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
    h.Timer1();
    EXPECT_EQ(h.ctx.RunState, RunState::Err);
    for (int i = 0; i < 8; ++i)
        h.Timer1();

    EXPECT_EQ(h.devicePort.opens.size(), opens);
    EXPECT_TRUE(h.devicePort.IsOpen());
    EXPECT_FALSE(h.link.DevicePortLost());

    h.Tick(10);
    h.Timer1();
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

TEST(PortLoss, ByteJustBeforeTheLossDoesNotEndTheErrorState) {
    ConnectedHarness h;
    // The byte received just before the loss must not count as a sign of life at the next Timer1.
    h.Tick(0); // ByteReceived set
    h.devicePort.Lose();
    h.Timer1();
    EXPECT_EQ(h.ctx.RunState, RunState::Err);
}

struct FrameCase {
    const char* name;
    // Mode 0 sends frames over the device port and mode 1 over a separate port; baud 0 gives 19200
    // and 1 gives 57600 in the cases below, and an expectedBaud of 0 skips the baud check.
    int mode;
    int number;
    int baud;
    bool displayPresent;
    Bytes onDevicePort;
    Bytes onDisplayPort;
    bool label3;
    int expectedBaud;
};

class DisplayFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DisplayFrames, GoWhereTheSettingsSay) {
    const auto& c = GetParam();
    ConnectedHarness h;
    if (c.displayPresent)
        h.Silent(9);
    h.ctx.DisplayPortMode = c.mode;
    h.ctx.DisplayPortNumber = c.number;
    h.ctx.DisplayPortBaud = c.baud;

    h.link.ConfigureDisplayPort();
    // The 239 and 159 in the content pass through unchanged; shared mode wraps the content as 239,
    // 2, content, 3 on the device port, and separate mode sends 2, content, 3 on the display port.
    const Bytes content{'1', 239, '2', 159, '3'};
    h.link.SendDisplayFrame(content);

    EXPECT_EQ(h.link.Label3Visible(), c.label3);
    EXPECT_EQ(h.devicePort.Take(LinkHarness::Com(5)), c.onDevicePort);
    EXPECT_EQ(h.displayPort.Take(LinkHarness::Com(9)), c.onDisplayPort);
    if (c.expectedBaud != 0) {
        EXPECT_EQ(h.displayPort.Baud(), c.expectedBaud);
    }
}

// A missing separate port, or one equal to the device port, shows Label3 and sends nothing; number
// 0 sends nothing and shows no warning.
INSTANTIATE_TEST_SUITE_P(
    DisplayPort, DisplayFrames,
    ::testing::Values(
        FrameCase{"SharedPort", 0, 9, 0, true, {239, 2, '1', 239, '2', 159, '3', 3}, {}, false, 0},
        FrameCase{"Separate19200", 1, 9, 0, true, {}, {2, '1', 239, '2', 159, '3', 3}, false, 19200},
        FrameCase{"Separate57600", 1, 9, 1, true, {}, {2, '1', 239, '2', 159, '3', 3}, false, 57600},
        FrameCase{"SeparateMissing", 1, 9, 0, false, {}, {}, true, 0},
        FrameCase{"SeparateNotChosen", 1, 0, 0, true, {}, {}, false, 0},
        FrameCase{"SeparateIsTheDevicePort", 1, 5, 0, true, {}, {}, true, 0}),
    ByName{});

// A missing port 10 shows the warning, plugging it in and reconfiguring opens it and clears it,
// and shared mode then closes it with the warning still hidden.
TEST(DisplayPort, ReconfiguringClosesTheOldPortAndSharedModeClearsTheWarning) {
    ConnectedHarness h;
    h.ctx.DisplayPortMode = 1;
    h.ctx.DisplayPortNumber = 10; // missing
    h.link.ConfigureDisplayPort();
    ASSERT_TRUE(h.link.Label3Visible());

    h.Silent(10);
    h.link.ConfigureDisplayPort();
    EXPECT_FALSE(h.link.Label3Visible());
    EXPECT_TRUE(h.displayPort.IsOpen());

    h.ctx.DisplayPortMode = 0;
    h.link.ConfigureDisplayPort();
    EXPECT_FALSE(h.displayPort.IsOpen());
    EXPECT_FALSE(h.link.Label3Visible());
}

TEST(DisplayPort, LostDisplayPortShowsTheWarningAndStopsFrames) {
    ConnectedHarness h;
    h.Silent(9);
    h.ctx.DisplayPortMode = 1;
    h.ctx.DisplayPortNumber = 9;
    h.link.ConfigureDisplayPort();

    // Losing the display port raises the warning and one DisplayPortStateChanged; frames are then
    // dropped, not moved to the device port.
    h.displayPort.Lose();

    EXPECT_TRUE(h.link.Label3Visible());
    EXPECT_EQ(h.hooks.displayPortChanges, 1);
    const Bytes content{'8'};
    h.link.SendDisplayFrame(content);
    EXPECT_TRUE(h.devicePort.Take(LinkHarness::Com(5)).empty());
    EXPECT_TRUE(h.link.IsOpen()); // the device port is not affected
    EXPECT_EQ(h.ctx.RunState, RunState::Nul);
}

TEST(DisplayPort, MarqueeStaysOnTheDevicePortWithTheSeparatePortChosen) {
    ConnectedHarness h;
    h.Silent(9);
    h.ctx.DisplayPortMode = 1;
    h.ctx.DisplayPortNumber = 9;
    h.link.ConfigureDisplayPort();
    h.ctx.MarqueeText = "        abcdefgh";
    h.engine.Timer2Tick();
    // The marquee keeps using the device port: this Timer2Tick writes two frames of six spaces
    // each, and the display port gets nothing.
    EXPECT_EQ(h.devicePort.Take(LinkHarness::Com(5)),
              (Bytes{239, 2, 32, 32, 32, 32, 32, 32, 3, 239, 2, 32, 32, 32, 32, 32, 32, 3}));
    EXPECT_TRUE(h.displayPort.Take(LinkHarness::Com(9)).empty());
}

} // namespace
} // namespace qrt::test_device
