// The message about a serial port the user may not open: its text, once per port and run, and a
// search that goes on past such a port.

#include "device/PortPermissionNotice.h"

#include "DeviceFakes.h"

namespace qrt::test_device {
namespace {

// The device link on fake ports wrapped as the program wraps its real ones.
struct NoticeHarness {
    FakeMachine machine;
    RunContext ctx;
    FakeSerialPort deviceRaw{machine};
    FakeSerialPort displayRaw{machine};
    PortTable table{PortPlatform::Linux, {}};
    std::vector<std::string> messages;
    PortPermissionNotice notice{table, [this](std::string_view text) { messages.emplace_back(text); }};
    PermissionWatchedPort devicePort{deviceRaw, notice};
    PermissionWatchedPort displayPort{displayRaw, notice};
    Hooks hooks;
    DeviceLink link{ctx, devicePort, displayPort, table, machine.pump, hooks, hooks};
    TimingEngine engine{ctx, link, machine.pump, hooks};

    NoticeHarness() {
        hooks.ctx = &ctx;
        hooks.link = &link;
        link.AttachEngine(engine);
    }
    static std::string Com(int n) { return LinkHarness::Com(n); }
    FakeDevice& Denied(int com) {
        auto& d = machine.devices[Com(com)] = FakeDevice{true, true, 0.02, 17, {}, false};
        d.denied = true;
        return d;
    }
    FakeDevice& Device(int com) { return machine.devices[Com(com)] = FakeDevice{true, true, 0.02, 17, {}, false}; }
};

TEST(PortPermissionNotice, TextNamesThePortAndTheWayToAccess) {
    const struct {
        int com;
        const char* path;
        const char* port;
    } cases[] = {
        {5, "/dev/ttyUSB0", "COM5 (/dev/ttyUSB0)"},
        {1, "/tmp/qrt701-device", "COM1 (/tmp/qrt701-device)"},
        {5, "COM5", "COM5"},               // Windows: the path is the name
        {0, "/dev/ttyXYZ", "/dev/ttyXYZ"}, // no COM number stands for it
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortPermissionNotice::Text(c.com, c.path),
                  std::string("Keine Berechtigung für die Schnittstelle ") + c.port +
                      ". Bitte den Benutzer in die Gruppe 'dialout' aufnehmen und neu anmelden.");
}

TEST(PortPermissionNotice, SearchModeTellsOnceAndGoesOnToTheDevice) {
    NoticeHarness h;
    h.Denied(5);
    h.Device(6);
    h.ctx.DevicePortSetting = 0;

    h.link.SearchHardware();

    EXPECT_EQ(h.messages, (std::vector<std::string>{PortPermissionNotice::Text(5, "/dev/ttyUSB0")}));
    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_EQ(h.ctx.CurrentPort, 6);
}

TEST(PortPermissionNotice, EachForbiddenPortOncePerRunAcrossRepeatedSearches) {
    NoticeHarness h;
    h.Denied(1);
    h.Denied(9);
    h.ctx.DevicePortSetting = 0;

    for (int search = 0; search < 3; ++search)
        h.link.SearchHardware();

    EXPECT_EQ(h.messages, (std::vector<std::string>{PortPermissionNotice::Text(1, "/dev/ttyS0"),
                                                    PortPermissionNotice::Text(9, "/dev/ttyACM0")}));
    // A port the user may not open is no available port: the search ends as with none at all.
    EXPECT_FALSE(h.ctx.PortAvailable);
    EXPECT_EQ(h.ctx.RunState, RunState::Noc);
}

TEST(PortPermissionNotice, FixedPortTellsOnceAndKeepsTrying) {
    NoticeHarness h;
    h.Denied(3);
    h.ctx.DevicePortSetting = 3;

    h.link.SearchHardware();
    h.link.SearchHardware();

    EXPECT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.ctx.RunState, RunState::Sfc);
    // Access granted later (the user logged in again): the next search connects.
    h.machine.devices[NoticeHarness::Com(3)].denied = false;
    h.link.SearchHardware();
    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_EQ(h.messages.size(), 1u);
}

TEST(PortPermissionNotice, MissingAndBusyPortsAreNoMatterOfPermission) {
    NoticeHarness h;
    h.Device(2);
    FakeSerialPort other(h.machine); // another program holds COM2
    ASSERT_TRUE(other.Open(NoticeHarness::Com(2), kDeviceBaud));
    h.ctx.DevicePortSetting = 0;

    h.link.SearchHardware();

    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.deviceRaw.LastOpenFailure(), OpenFailure::Missing); // COM16, the last one tried
    EXPECT_FALSE(h.ctx.DeviceConnected);
}

TEST(PortPermissionNotice, SeparateDisplayPortTellsToo) {
    NoticeHarness h;
    h.Denied(7);
    h.ctx.DisplayPortMode = 1;
    h.ctx.DisplayPortNumber = 7;

    h.link.ConfigureDisplayPort();
    h.link.ConfigureDisplayPort();

    EXPECT_EQ(h.messages, (std::vector<std::string>{PortPermissionNotice::Text(7, "/dev/ttyUSB2")}));
    EXPECT_TRUE(h.link.Label3Visible());
}

// A modal message box lets events run; a search started inside it says nothing more about the port.
TEST(PortPermissionNotice, NestedSearchWhileTheMessageIsShownStaysSilent) {
    FakeMachine machine;
    PortTable table{PortPlatform::Linux, {}};
    FakeSerialPort raw{machine};
    machine.devices["/dev/ttyS0"] = FakeDevice{};
    machine.devices["/dev/ttyS0"].denied = true;
    int shown = 0;
    PermissionWatchedPort* watched = nullptr;
    PortPermissionNotice notice(table, [&](std::string_view) {
        ++shown;
        watched->Open("/dev/ttyS0", kDeviceBaud);
    });
    PermissionWatchedPort port(raw, notice);
    watched = &port;

    EXPECT_FALSE(port.Open("/dev/ttyS0", kDeviceBaud));

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::NoPermission);
}

TEST(PermissionWatchedPort, PassesEverythingThrough) {
    FakeMachine machine;
    PortTable table{PortPlatform::Linux, {}};
    FakeSerialPort raw{machine};
    machine.devices["/dev/ttyS1"] = FakeDevice{};
    PortPermissionNotice notice(table, {});
    PermissionWatchedPort port(raw, notice);

    ASSERT_TRUE(port.Open("/dev/ttyS1", kFastDisplayBaud));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(raw.Baud(), kFastDisplayBaud);
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::None);
    EXPECT_TRUE(port.Write(std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(raw.Take("/dev/ttyS1"), (std::vector<std::uint8_t>{1, 2}));
    port.Close();
    EXPECT_FALSE(raw.IsOpen());
    EXPECT_FALSE(port.Open("/dev/ttyS9", kDeviceBaud));
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::Missing);
}

} // namespace
} // namespace qrt::test_device
