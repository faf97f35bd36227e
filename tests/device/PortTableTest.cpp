// COM numbers to device paths, and the rows of the serial-device list.

#include "device/PortTable.h"

#include <gtest/gtest.h>
#include <map>

#include "device/DeviceList.h"

namespace qrt {
namespace {

// Builds an environment lookup from a fixed map, moved into the lambda; a name not in the map
// gives std::nullopt, the same as an unset variable.
EnvironmentLookup Env(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

TEST(PortTable, LinuxTableIsFixed) {
    const PortTable table(PortPlatform::Linux, {});
    // The table runs in blocks of four: COM1–4 are ttyS0–3, COM5–8 ttyUSB0–3, COM9–12 ttyACM0–3
    // and COM13–16 ttyUSB4–7; only each block's ends are checked, in both directions.
    const std::map<int, std::string> expected = {
        {1, "/dev/ttyS0"},   {4, "/dev/ttyS3"},    {5, "/dev/ttyUSB0"},  {8, "/dev/ttyUSB3"},
        {9, "/dev/ttyACM0"}, {12, "/dev/ttyACM3"}, {13, "/dev/ttyUSB4"}, {16, "/dev/ttyUSB7"}};
    for (const auto& [com, path] : expected) {
        EXPECT_EQ(table.PathFor(com), path) << "COM" << com;
        EXPECT_EQ(table.ComNumberFor(path), com);
    }
}

TEST(PortTable, WindowsUsesComNames) {
    const PortTable table(PortPlatform::Windows, {});
    EXPECT_EQ(table.PathFor(1), "COM1");
    EXPECT_EQ(table.PathFor(16), "COM16");
}

TEST(PortTable, NumbersOutsideTheTableHaveNoPath) {
    const PortTable table(PortPlatform::Linux, {});
    // Only COM1 to COM16 have a path; anything else gives an empty string.
    for (int com : {-1, 0, 17, 1000})
        EXPECT_EQ(table.PathFor(com), "") << com;
    EXPECT_EQ(table.ComNumberFor("/dev/pts/3"), 0);
}

TEST(PortTable, EnvironmentReplacesSingleEntries) {
    const PortTable table(PortPlatform::Linux,
                          Env({{"QRT701_COM5", "/dev/pts/7"}, {"QRT701_COM2", ""}, {"QRT701_COM17", "x"}}));
    EXPECT_EQ(table.PathFor(5), "/dev/pts/7");
    EXPECT_TRUE(table.IsOverridden(5));
    EXPECT_EQ(table.ComNumberFor("/dev/pts/7"), 5);
    // Once COM5 is overridden, its default path no longer maps back to any COM number.
    EXPECT_EQ(table.ComNumberFor("/dev/ttyUSB0"), 0);
    EXPECT_EQ(table.PathFor(2), "/dev/ttyS1"); // empty value: not set
    EXPECT_FALSE(table.IsOverridden(2));
    EXPECT_EQ(table.PathFor(6), "/dev/ttyUSB1");
}

TEST(DeviceList, RowsCarryTheComNumberAndAddOverriddenPaths) {
    const PortTable table(PortPlatform::Linux,
                          Env({{"QRT701_COM3", "/dev/pts/4"}, {"QRT701_COM4", "/dev/pts/9"}}));
    const std::vector<SerialDeviceInfo> listed = {
        {"/dev/ttyUSB9", "other", "", ""},
        {"/dev/ttyUSB1", "FT232R USB UART", "FTDI", "A1B2"},
        {"/dev/ttyS0", "", "", ""},
    };
    // The predicate says which overridden paths exist: /dev/pts/4 is added as a row, /dev/pts/9
    // (COM4) is not.
    const auto rows =
        BuildDeviceListRows(listed, table, [](const std::string& p) { return p == "/dev/pts/4"; });

    // Three listed devices plus the one existing override make four rows, ordered by COM number,
    // with the unnumbered device last.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Device.Path, "/dev/ttyS0");
    EXPECT_EQ(rows[0].ComText, "COM 1");
    EXPECT_EQ(rows[1].Device.Path, "/dev/pts/4");
    // An added row is described by the name of the environment variable that set its path.
    EXPECT_EQ(rows[1].Device.Description, "QRT701_COM3");
    EXPECT_EQ(rows[1].Com, 3);
    EXPECT_EQ(rows[2].Device.Path, "/dev/ttyUSB1");
    EXPECT_EQ(rows[2].ComText, "COM 6");
    EXPECT_EQ(rows[2].Device.Manufacturer, "FTDI");
    EXPECT_EQ(rows[2].Device.SerialNumber, "A1B2");
    EXPECT_EQ(rows[3].Device.Path, "/dev/ttyUSB9");
    EXPECT_EQ(rows[3].Com, 0);
    EXPECT_EQ(rows[3].ComText, "-");
}

} // namespace
} // namespace qrt
