#pragma once
// The "Gerätemanager" button (Command32). On Windows it opens the system's device manager; on
// Linux, which has none, a small window lists the serial devices with the COM number each one has
// in the port table, so the operator knows what to choose in Combo10.

#include <vector>

#include <QWidget>

#include "device/DeviceList.h"
#include "device/PortTable.h"

class QTableWidget;

namespace qrt {

// Serial devices the system reports now, plus existing paths set by QRT701_COM<n>.
std::vector<DeviceListRow> CurrentDeviceListRows(const PortTable& table);

class DeviceListWindow final : public QWidget {
    Q_OBJECT
public:
    explicit DeviceListWindow(const PortTable& table, QWidget* parent = nullptr);

    // Lists the devices again.
    void Refresh();
    // Shows these rows (Refresh uses the system's list).
    void ShowRows(const std::vector<DeviceListRow>& rows);

private:
    const PortTable& table_;
    QTableWidget* list_ = nullptr;
};

// Click of Command32. Returns the list window on Linux (one per parent, raised when open again),
// nullptr where the system's own device manager was started.
QWidget* OpenDeviceManager(const PortTable& table, QWidget* parent);

} // namespace qrt
