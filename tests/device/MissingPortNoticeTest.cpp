// The note about a chosen port whose path does not exist ("+c05" with no adapter plugged in): its
// text, said once while the path stays missing, not at every search round, and again only after the
// path existed and vanished.

#include "device/MissingPortNotice.h"

#include "DeviceFakes.h"

namespace qrt::test_device {
namespace {

constexpr const char* kAdapter = "/dev/serial/by-id/usb-QRT7-if00";

// The device link on a port table whose COM5 is an adapter's path, wired as the program wires it.
struct MissingHarness {
    FakeMachine machine;
    RunContext ctx;
    FakeSerialPort devicePort{machine};
    FakeSerialPort displayPort{machine};
    PortTable table{PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
                        if (name == "QRT701_COM5")
                            return std::string(kAdapter);
                        return std::nullopt;
                    }};
    std::vector<int> told;
    MissingPortNotice notice{[this](int com) { told.push_back(com); }};
    Hooks hooks;
    DeviceLink link{ctx, devicePort, displayPort, table, machine.pump, hooks, hooks};
    TimingEngine engine{ctx, link, machine.pump, hooks};

    MissingHarness() {
        hooks.ctx = &ctx;
        hooks.link = &link;
        hooks.chosenPortTried = [this](int com, bool missing) { notice.Tried(com, missing); };
        link.AttachEngine(engine);
    }
    // One search as Timer1 makes it, once a second while nothing is found.
    void Rounds(int n) {
        for (int i = 0; i < n; ++i)
            link.SearchHardware();
    }
    void PlugIn(bool answers) { machine.devices[kAdapter] = FakeDevice{true, answers, 0.02, 17, {}, false}; }
    void Unplug() { machine.devices[kAdapter].present = false; }
};

TEST(MissingPortNotice, SaidOnceWhileTheChosenPathStaysMissing) {
    MissingHarness h;
    h.ctx.DevicePortSetting = 5;

    h.Rounds(4);

    EXPECT_EQ(h.told, std::vector<int>{5});
    EXPECT_EQ(h.ctx.RunState, RunState::Sfc); // the search goes on as before
    EXPECT_EQ(h.hooks.statusShown.back(), "Suche Hardware");
    EXPECT_EQ(h.hooks.timer[TimerId::Timer1], 1000);
}

TEST(MissingPortNotice, SaidAgainOnlyAfterThePathExistedAndVanished) {
    MissingHarness h;
    h.ctx.DevicePortSetting = 5;
    h.Rounds(2);
    ASSERT_EQ(h.told, std::vector<int>{5});

    h.PlugIn(false); // there, but the device does not answer yet: the note is taken back
    h.Rounds(2);
    EXPECT_EQ(h.told, (std::vector<int>{5, 0}));

    h.Unplug();
    h.Rounds(3);
    EXPECT_EQ(h.told, (std::vector<int>{5, 0, 5}));

    h.PlugIn(true);
    h.Rounds(1);
    EXPECT_EQ(h.told, (std::vector<int>{5, 0, 5, 0}));
    EXPECT_TRUE(h.ctx.DeviceConnected);
    EXPECT_EQ(h.ctx.CurrentPort, 5);
}

TEST(MissingPortNotice, AnotherChosenPortIsNamedAndTheSearchOfAllPortsSaysNothing) {
    MissingHarness h;
    h.ctx.DevicePortSetting = 5;
    h.Rounds(2);
    h.ctx.DevicePortSetting = 6; // Combo10: another port that is not there either
    h.Rounds(2);
    EXPECT_EQ(h.told, (std::vector<int>{5, 6}));

    h.ctx.DevicePortSetting = 0; // every port tried: missing ones are simply skipped
    h.Rounds(2);
    EXPECT_EQ(h.told, (std::vector<int>{5, 6}));
}

TEST(MissingPortNotice, ABusyOrForbiddenPathIsThere) {
    MissingHarness h;
    h.ctx.DevicePortSetting = 5;
    h.Rounds(1);
    h.PlugIn(true);
    h.machine.devices[kAdapter].denied = true;
    h.Rounds(1);
    EXPECT_EQ(h.told, (std::vector<int>{5, 0}));
}

TEST(MissingPortNotice, TextNamesThePortAndTheDevicesThatExist) {
    const std::vector<DeviceListRow> devices{
        {{"/dev/ttyACM0", "QRT7 USB", "", ""}, 9, "COM 9"},
        {{"/dev/ttyS4", "", "", ""}, 0, "-"},
    };
    const std::string goesOn = ". Die Suche läuft weiter und verbindet, sobald der Adapter eingesteckt ist.";
    EXPECT_EQ(MissingPortNotice::Text(5, "/dev/ttyUSB0", devices),
              "Die Schnittstelle COM5 (/dev/ttyUSB0) ist nicht vorhanden. Vorhandene serielle Geräte: "
              "COM9 (/dev/ttyACM0), /dev/ttyS4" +
                  goesOn);
    EXPECT_EQ(MissingPortNotice::Text(5, "COM5", {}),
              "Die Schnittstelle COM5 ist nicht vorhanden. Vorhandene serielle Geräte: keine" + goesOn);
}

} // namespace
} // namespace qrt::test_device
