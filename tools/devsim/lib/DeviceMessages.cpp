/*
 * Builds the one- and two-byte messages the simulated device sends, and turns raw bytes back into
 * readable text for the log. A two-byte message is a command byte followed by a value masked with
 * wire::kDataMask; the alarm is the one single-byte message. DescribeDeviceMessage reverses the
 * encoders and falls back to a list of decimal bytes for anything it does not recognise.
 * TickCounter steps its value 0, 10, … 90 and back to 0, and a barrier report adds a clamped 0..9
 * digit to the last tick value.
 */
#include "lib/DeviceMessages.h"

#include "lib/DeviceWire.h"

namespace qrt::devsim {
namespace {

// Size 2 means both bytes go out; the mask keeps the data byte from reading as a command.
DeviceMessage Pair(std::uint8_t command, int value) {
    return DeviceMessage{{command, static_cast<std::uint8_t>(value & wire::kDataMask)}, 2};
}

const char* BarrierName(int barrier) {
    switch (barrier) {
    case 0:
        return "LS-A";
    case 1:
        return "LS-B";
    case 2:
        return "LS-C";
    default:
        return "LS-?";
    }
}

// Decimal values separated by spaces, e.g. {3, 200} becomes "3 200".
std::string BytesText(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(b);
    }
    return text;
}

} // namespace

DeviceMessage TickReport(int tickValue) {
    return Pair(wire::kTick, tickValue);
}

DeviceMessage BarrierReport(int barrier, int value) {
    // Out-of-range barriers are clamped: -1 reports as LS-A and 5 as LS-C. The command is
    // kBarrierA plus the index, as in DescribeDeviceMessage.
    const int index = barrier < 0 ? 0 : (barrier > 2 ? 2 : barrier);
    return Pair(static_cast<std::uint8_t>(wire::kBarrierA + index), value);
}

DeviceMessage BarrierWarning(int barrier) {
    return Pair(wire::kWarning, barrier);
}
// No data byte: Size 1, so the second array byte is never sent.
DeviceMessage BarrierAlarm() {
    return DeviceMessage{{wire::kAlarm, 0}, 1};
}
DeviceMessage ButtonReport(int button) {
    return Pair(wire::kButton, button);
}
DeviceMessage RoleReport(int roleByte) {
    return Pair(wire::kRoleSet, roleByte);
}
DeviceMessage IdentReport(int version) {
    return Pair(wire::kIdent, version);
}

std::string DescribeDeviceMessage(std::span<const std::uint8_t> bytes) {
    if (bytes.size() == 1 && bytes[0] == wire::kAlarm) {
        return "BarrierAlarm";
    }
    // Any length other than two, or a second byte that is itself a command, is shown as raw bytes.
    if (bytes.size() != 2 || wire::IsCommand(bytes[1])) {
        return "bytes " + BytesText(bytes);
    }
    const int value = bytes[1];
    const std::string v = std::to_string(value);
    switch (bytes[0]) {
    case wire::kTick:
        return "TickReport " + v;
    case wire::kBarrierA:
    case wire::kBarrierB:
    case wire::kBarrierC:
        return std::string("BarrierReport ") + BarrierName(bytes[0] - wire::kBarrierA) + " " + v;
    case wire::kWarning:
        // Values above 2 get no barrier name, only the number.
        return "BarrierWarning " + v + (value <= 2 ? std::string(" (") + BarrierName(value) + ")" : "");
    case wire::kButton:
        return "ButtonReport " + v +
               (value == 1   ? " (Break)"
                : value == 2 ? " (Cont.)"
                : value == 4 ? " (Freigabe)"
                             : "");
    case wire::kRoleSet: {
        static constexpr const char* kRoles[] = {"none", "start", "stop", "-"};
        // Bits 2–3 pick the barrier, with 3 meaning none, and bits 0–1 index kRoles. For example,
        // 6 is 0b0110, giving barrier 1 and role 2: "RoleReport 6 (LS-B stop)".
        const int barrier = (value >> 2) & 3;
        return "RoleReport " + v + " (" + (barrier == 3 ? "no barrier" : BarrierName(barrier)) + " " +
               kRoles[value & 3] + ")";
    }
    case wire::kIdent:
        return "IdentReport " + v;
    default:
        return "bytes " + BytesText(bytes);
    }
}

DeviceMessage TickCounter::NextTick() {
    lastTick_ = nextTick_;
    // The first call reports 0, then 10, 20, … 90, and the tenth wraps back to 0.
    nextTick_ = (nextTick_ + 10) % 100;
    return TickReport(lastTick_);
}

DeviceMessage TickCounter::Barrier(int barrier, int hundredths) const {
    // For example, a last tick of 40 and 3 hundredths gives 43; 12 hundredths is clamped to 9,
    // giving 49.
    const int digit = hundredths < 0 ? 0 : (hundredths > 9 ? 9 : hundredths);
    return BarrierReport(barrier, lastTick_ + digit);
}

} // namespace qrt::devsim
