#pragma once
// The device side's own table of the wire format. It is written down here a second time on purpose:
// the simulator must not share its idea of the bytes with the program it tests. A test holds this
// table against the program's table.

#include <cstdint>

namespace qrt::devsim::wire {

// Device -> PC. Every message is a command byte (128..255) and, except for the alarm, one data
// byte (0..127).
inline constexpr std::uint8_t kTick = 248;     // + tenths counter x 10: 0, 10, ..., 90
inline constexpr std::uint8_t kBarrierA = 250; // + last tick value + hundredths digit
inline constexpr std::uint8_t kBarrierB = 251;
inline constexpr std::uint8_t kBarrierC = 252;
inline constexpr std::uint8_t kWarning = 243; // + barrier 0 = A, 1 = B, 2 = C
inline constexpr std::uint8_t kAlarm = 253;   // alone
inline constexpr std::uint8_t kButton = 232;  // + 1 Break, 2 Cont., 4 Freigabe
inline constexpr std::uint8_t kRoleSet = 233; // + bits 2-3 barrier (0, 4, 8), bits 0-1 role
inline constexpr std::uint8_t kIdent = 255;   // + hardware version

// PC -> device.
inline constexpr std::uint8_t kProbe = 255;       // alone; answered by kIdent
inline constexpr std::uint8_t kSetTime = 240;     // + index 0..20, x 25 ms
inline constexpr std::uint8_t kReleaseTime = 241; // + index 0..50, x 100 ms
inline constexpr std::uint8_t kState = 232;       // + 0 released/finished, 1 reset, 2 running, 4 paused
inline constexpr std::uint8_t kLight = 238;       // + dim level (0..28, step 4) + 1 or + 2
inline constexpr std::uint8_t kRoles = 233;       // + two role bits per barrier, A in bits 0-1
inline constexpr std::uint8_t kFrameLead = 239;   // display frame on the device port: 239, 2, ..., 3
inline constexpr std::uint8_t kFrameStart = 2;
inline constexpr std::uint8_t kFrameEnd = 3;

// Marker bytes inside frame content: they take no position and light a sign at the next character.
inline constexpr std::uint8_t kPointMarker = 239;
inline constexpr std::uint8_t kColonMarker = 159;

inline constexpr std::uint8_t kDataMask = 0x7F;
inline constexpr bool IsCommand(std::uint8_t b) {
    return b >= 0x80;
}

// Value ranges the device understands.
inline constexpr int kMaxSetTimeIndex = 20;
inline constexpr int kSetTimeStepMs = 25;
inline constexpr int kMaxReleaseTimeIndex = 50;
inline constexpr int kReleaseTimeStepMs = 100;
inline constexpr int kMaxDimLevel = 28;

} // namespace qrt::devsim::wire
