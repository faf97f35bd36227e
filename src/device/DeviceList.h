#pragma once
// The rows of the serial-device list ("Gerätemanager" on Linux): every serial device the system
// reports, with the COM number it has in the port table, so the operator can choose it in Combo10.

#include <functional>
#include <string>
#include <vector>

#include "device/PortTable.h"

namespace qrt {

struct SerialDeviceInfo {
    std::string Path; // /dev/ttyUSB0
    std::string Description;
    std::string Manufacturer;
    std::string SerialNumber;
};

struct DeviceListRow {
    SerialDeviceInfo Device;
    int Com = 0;         // 0: not reachable through COM1..COM16
    std::string ComText; // "COM 5", or "-" when none
};

// Listed devices plus the table entries set by QRT701_COM<n> whose path exists (a pty is never
// listed by the system). Sorted by COM number, devices without one last, then by path.
std::vector<DeviceListRow> BuildDeviceListRows(const std::vector<SerialDeviceInfo>& devices,
                                               const PortTable& table,
                                               const std::function<bool(const std::string&)>& pathExists);

} // namespace qrt
