/*
 * Collects the serial ports Qt reports now and turns them into list rows. A path counts as
 * existing when a file is there, so overridden entries the system does not report still appear.
 */
#include "device/qt/SystemDevices.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace qrt {

std::vector<DeviceListRow> CurrentDeviceListRows(const PortTable& table) {
    std::vector<SerialDeviceInfo> devices;
    for (const auto& info : QSerialPortInfo::availablePorts()) {
        devices.push_back({info.systemLocation().toStdString(), info.description().toStdString(),
                           info.manufacturer().toStdString(), info.serialNumber().toStdString()});
    }
    return BuildDeviceListRows(devices, table, [](const std::string& path) {
        return QFileInfo::exists(QString::fromStdString(path));
    });
}

} // namespace qrt
