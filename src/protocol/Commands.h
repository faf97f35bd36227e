#pragma once
// Encoders for every byte sequence the PC sends. Values are masked to the data-byte range
// so that a command never puts a second command byte on the wire.

#include <cstdint>
#include <span>

#include "protocol/ByteBuffer.h"
#include "protocol/WireBytes.h"

namespace qrt::wire {

inline std::uint8_t DataByte(int value) {
    return static_cast<std::uint8_t>(value & 0x7F);
}

inline Command ProbeCommand() {
    return Command{kProbeCommand};
}
inline Command SetTimeCommand(int index) {
    return Command{kSetTimeCommand, DataByte(index)};
}
inline Command ReleaseTimeCommand(int index) {
    return Command{kReleaseTimeCommand, DataByte(index)};
}
inline Command StateCommand(int state) {
    return Command{kStateCommand, DataByte(state)};
}
inline Command LightCommand(int value) {
    return Command{kLightCommand, DataByte(value)};
}
inline Command RolesCommand(std::uint8_t roleBits) {
    return Command{kRolesCommand, static_cast<std::uint8_t>(roleBits & 63)};
}

// After the device has identified itself: barrier times, reset state, full light, roles.
ByteBuffer<10> ConnectionSequence(int setTimeIndex, int releaseTimeIndex, std::uint8_t roleBits);
// Sent by a reset while the device port is open.
ByteBuffer<6> ResetSequence(int lightDimLevel, std::uint8_t roleBits);

// Display frame envelopes. Content bytes may be anything but the end mark 3.
inline constexpr std::size_t kMaxFrameContent = 64;
using Frame = ByteBuffer<kMaxFrameContent + 3>;
Frame DisplayFrameForDevicePort(std::span<const std::uint8_t> content);  // 239, 2, content, 3
Frame DisplayFrameForDisplayPort(std::span<const std::uint8_t> content); // 2, content, 3

} // namespace qrt::wire
