#pragma once
// The serial devices the system reports now, with the COM number each one has in the port table,
// plus the existing paths set by QRT701_COM<n> (a simulator's pty). The device list window and the
// console's "geraete" show them; the note about a missing chosen port names them.

#include <vector>

#include "device/DeviceList.h"
#include "device/PortTable.h"

namespace qrt {

std::vector<DeviceListRow> CurrentDeviceListRows(const PortTable& table);

} // namespace qrt
