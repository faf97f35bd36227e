#pragma once
// Wire format between the PC, the timing device and the display modules.
// Every message is a command byte (128..255), optionally followed by one data byte (0..127).
// The numbers are fixed by the device firmware: append, never renumber.

#include <cstdint>

namespace qrt::wire {

// Device -> PC
inline constexpr std::uint8_t kTickReport = 248;     // + tenths counter x 10 (0, 10, ..., 90)
inline constexpr std::uint8_t kBarrierReportA = 250; // + tick value plus hundredths (0..99)
inline constexpr std::uint8_t kBarrierReportB = 251;
inline constexpr std::uint8_t kBarrierReportC = 252;
inline constexpr std::uint8_t kBarrierWarning = 243; // + barrier 0 = A, 1 = B, 2 = C
inline constexpr std::uint8_t kBarrierAlarm = 253;   // no data byte
inline constexpr std::uint8_t kButtonReport = 232;   // + 1 Break, 2 Cont., 4 Freigabe
inline constexpr std::uint8_t kRoleReport = 233;     // + bits 2-3 barrier, bits 0-1 role
inline constexpr std::uint8_t kIdentReport = 255;    // + hardware version

// PC -> device
inline constexpr std::uint8_t kProbeCommand = 255;
inline constexpr std::uint8_t kSetTimeCommand = 240;     // + index 0..20 (x 25 ms)
inline constexpr std::uint8_t kReleaseTimeCommand = 241; // + index 0..50 (x 100 ms)
inline constexpr std::uint8_t kStateCommand = 232;       // + 0, 1, 2 or 4
inline constexpr std::uint8_t kLightCommand = 238;       // + dim level + 1 or + 2
inline constexpr std::uint8_t kRolesCommand = 233;       // + role bits & 63
inline constexpr std::uint8_t kDisplayFrameLead = 239;   // only on the device port
inline constexpr std::uint8_t kFrameStart = 2;
inline constexpr std::uint8_t kFrameEnd = 3;

// Marker bytes inside display frame content.
inline constexpr std::uint8_t kMarkerPoint = 239;
inline constexpr std::uint8_t kMarkerColon = 159;

// StateCommand values
inline constexpr std::uint8_t kStateReleasedOrFinished = 0;
inline constexpr std::uint8_t kStateReset = 1;
inline constexpr std::uint8_t kStateRunning = 2;
inline constexpr std::uint8_t kStatePaused = 4;

// LightCommand offsets added to the dim level
inline constexpr std::uint8_t kLightNotReleased = 1;
inline constexpr std::uint8_t kLightReleased = 2;

inline constexpr bool IsCommandByte(std::uint8_t b) {
    return b >= 128;
}

} // namespace qrt::wire
