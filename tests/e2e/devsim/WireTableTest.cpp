// The simulator keeps its own table of the wire format; here the two tables must agree.

#include <gtest/gtest.h>

#include "lib/DeviceMessages.h"
#include "lib/DeviceWire.h"
#include "protocol/WireBytes.h"

namespace qrt::devsim {
namespace {

// Checks that the simulator's own wire constants and command test in devsim::wire match the
// program's protocol constants in qrt::wire: constant by constant, across every byte value for the
// command range, and through the first byte of each encoded device message. A mismatch fails at
// the constant or byte named in the failed expectation.
TEST(WireTables, DeviceMessagesAgree) {
    EXPECT_EQ(wire::kTick, qrt::wire::kTickReport);
    EXPECT_EQ(wire::kBarrierA, qrt::wire::kBarrierReportA);
    EXPECT_EQ(wire::kBarrierB, qrt::wire::kBarrierReportB);
    EXPECT_EQ(wire::kBarrierC, qrt::wire::kBarrierReportC);
    EXPECT_EQ(wire::kWarning, qrt::wire::kBarrierWarning);
    EXPECT_EQ(wire::kAlarm, qrt::wire::kBarrierAlarm);
    EXPECT_EQ(wire::kButton, qrt::wire::kButtonReport);
    EXPECT_EQ(wire::kRoleSet, qrt::wire::kRoleReport);
    EXPECT_EQ(wire::kIdent, qrt::wire::kIdentReport);
}

TEST(WireTables, PcMessagesAgree) {
    EXPECT_EQ(wire::kProbe, qrt::wire::kProbeCommand);
    EXPECT_EQ(wire::kSetTime, qrt::wire::kSetTimeCommand);
    EXPECT_EQ(wire::kReleaseTime, qrt::wire::kReleaseTimeCommand);
    EXPECT_EQ(wire::kState, qrt::wire::kStateCommand);
    EXPECT_EQ(wire::kLight, qrt::wire::kLightCommand);
    EXPECT_EQ(wire::kRoles, qrt::wire::kRolesCommand);
    EXPECT_EQ(wire::kFrameLead, qrt::wire::kDisplayFrameLead);
    EXPECT_EQ(wire::kFrameStart, qrt::wire::kFrameStart);
    EXPECT_EQ(wire::kFrameEnd, qrt::wire::kFrameEnd);
    EXPECT_EQ(wire::kPointMarker, qrt::wire::kMarkerPoint);
    EXPECT_EQ(wire::kColonMarker, qrt::wire::kMarkerColon);
}

TEST(WireTables, CommandByteRangeAgrees) {
    // All 256 byte values are tried, so a range that differs at either end shows up with the byte
    // value in the failure message.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(wire::IsCommand(byte), qrt::wire::IsCommandByte(byte)) << b;
    }
}

TEST(WireTables, EncodedDeviceMessagesUseTheProgramsCommandBytes) {
    // The encoders' arguments do not matter here; only the command byte at index 0 is compared.
    EXPECT_EQ(TickReport(40).Bytes[0], qrt::wire::kTickReport);
    EXPECT_EQ(BarrierReport(1, 43).Bytes[0], qrt::wire::kBarrierReportB);
    EXPECT_EQ(BarrierWarning(0).Bytes[0], qrt::wire::kBarrierWarning);
    EXPECT_EQ(BarrierAlarm().Bytes[0], qrt::wire::kBarrierAlarm);
    EXPECT_EQ(ButtonReport(1).Bytes[0], qrt::wire::kButtonReport);
    EXPECT_EQ(RoleReport(4).Bytes[0], qrt::wire::kRoleReport);
    EXPECT_EQ(IdentReport(1).Bytes[0], qrt::wire::kIdentReport);
}

} // namespace
} // namespace qrt::devsim
