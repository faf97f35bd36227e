#pragma once
// The "Gerätemanager" button (Command32). On Windows it opens the system's device manager; on
// Linux, which has none, a small window lists the serial devices with the COM number each one has
// in the port table, so the operator knows what to choose in Combo10. The same window carries the
// note about a chosen port that does not exist, above the devices that do.

#include <vector>

#include <QWidget>

#include "device/DeviceList.h"
#include "device/PortTable.h"

class QLabel;
class QTableWidget;

namespace qrt::ui {

class DeviceListWindow final : public QWidget {
    Q_OBJECT
public:
    explicit DeviceListWindow(const PortTable& table, QWidget* parent = nullptr);

    // Lists the devices again.
    void Refresh();
    // Shows these rows (Refresh uses the system's list).
    void ShowRows(const std::vector<DeviceListRow>& rows);
    // The note above the list (PortNotice); hidden when empty.
    void SetNotice(const QString& text);

private:
    const PortTable& table_;
    QLabel* notice_ = nullptr;
    QTableWidget* list_ = nullptr;
};

// Click of Command32. Returns the list window on Linux (one per parent, raised when open again),
// nullptr where the system's own device manager was started.
QWidget* OpenDeviceManager(const PortTable& table, QWidget* parent);

// The chosen port COM<com> does not exist: the list window (the one of OpenDeviceManager) shows the
// note above the current devices. It appears without taking the focus and stops nothing; the search
// goes on behind it. Com 0 takes the note back where the window is open. Returns the window, or
// nullptr when none is open.
QWidget* ShowMissingPortNotice(const PortTable& table, int com, QWidget* parent);

} // namespace qrt::ui
