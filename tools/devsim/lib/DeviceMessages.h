#pragma once
// Encoders for what the device sends, and the device's tenths counter.
// A message is kept whole from here to the port so that no tick can come between a command byte
// and its data byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qrt::devsim {

struct DeviceMessage {
    std::array<std::uint8_t, 2> Bytes{};
    std::size_t Size = 0;

    std::span<const std::uint8_t> View() const { return {Bytes.data(), Size}; }
    friend bool operator==(const DeviceMessage&, const DeviceMessage&) = default;
};

// Data values are masked to 0..127: a data byte must never look like a command byte.
DeviceMessage TickReport(int tickValue);
DeviceMessage BarrierReport(int barrier, int value); // barrier 0 = LS-A, 1 = LS-B, 2 = LS-C
DeviceMessage BarrierWarning(int barrier);
DeviceMessage BarrierAlarm();
DeviceMessage ButtonReport(int button);
DeviceMessage RoleReport(int roleByte);
DeviceMessage IdentReport(int version);

// "TickReport 40", "BarrierReport LS-A 43", ...; anything else is shown as its bytes.
std::string DescribeDeviceMessage(std::span<const std::uint8_t> bytes);

// The device's tenths counter. The first tick reports 0; before it, barrier times count from 0.
class TickCounter {
public:
    DeviceMessage NextTick();
    int LastTick() const { return lastTick_; }
    // An interruption `hundredths` (0..9) after the last tick: last tick value + hundredths.
    DeviceMessage Barrier(int barrier, int hundredths) const;

private:
    int nextTick_ = 0;
    int lastTick_ = 0;
};

} // namespace qrt::devsim
