/*
 * Implements the device list window and the two entry points that open it. At most one window per
 * parent is reused; it is found by its object name among the parent's direct children. A newly
 * created window deletes itself on close. OpenDeviceManager starts the system tool on Windows and
 * shows the list elsewhere. ShowMissingPortNotice fills the list and the note for a missing COM
 * port, or clears the note when com is 0 or less.
 */
#include "ui/DeviceListWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "device/MissingPortNotice.h"
#include "device/qt/SystemDevices.h"

namespace qrt::ui {

namespace {
constexpr const char* kWindowName = "DeviceListWindow";

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

DeviceListWindow* FindListWindow(QWidget* parent) {
    // Only direct children with the name set in the constructor are found. A null parent finds
    // none, so every call with a null parent builds a new window.
    return parent ? parent->findChild<DeviceListWindow*>(kWindowName, Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

DeviceListWindow::DeviceListWindow(const PortTable& table, QWidget* parent)
    : QWidget(parent, Qt::Window), table_(table) {
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Gerätemanager"));

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("PortNotice"));
    notice_->setWordWrap(true);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice_->hide();

    // Five columns, in the order ShowRows fills its cells.
    list_ = new QTableWidget(0, 5, this);
    list_->setObjectName(QStringLiteral("DeviceTable"));
    list_->setHorizontalHeaderLabels({QStringLiteral("Gerät"), QStringLiteral("Beschreibung"),
                                      QStringLiteral("Hersteller"), QStringLiteral("Seriennummer"),
                                      QStringLiteral("Schnittstelle")});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);

    auto* refresh = new QPushButton(QStringLiteral("Aktualisieren"), this);
    refresh->setObjectName(QStringLiteral("RefreshButton"));
    connect(refresh, &QPushButton::clicked, this, &DeviceListWindow::Refresh);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice_);
    layout->addWidget(list_);
    layout->addWidget(refresh);
    resize(640, 260);
    // Filled at once, so a newly opened window lists the devices without a click on Aktualisieren.
    Refresh();
}

void DeviceListWindow::Refresh() {
    ShowRows(CurrentDeviceListRows(table_));
}

void DeviceListWindow::ShowRows(const std::vector<DeviceListRow>& rows) {
    // Setting the row count first drops rows beyond the new list. setItem then replaces each
    // cell's item, and the table takes ownership of it.
    list_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        const QString cells[] = {Text(row.Device.Path), Text(row.Device.Description),
                                 Text(row.Device.Manufacturer), Text(row.Device.SerialNumber),
                                 Text(row.ComText)};
        for (int c = 0; c < 5; ++c)
            list_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    list_->resizeColumnsToContents();
}

void DeviceListWindow::SetNotice(const QString& text) {
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

QWidget* ShowMissingPortNotice(const PortTable& table, int com, QWidget* parent) {
    DeviceListWindow* window = FindListWindow(parent);
    // Com 0 or below creates no window. It only takes the note back from an open window and lists
    // the devices again.
    if (com <= 0) {
        if (window != nullptr) {
            window->SetNotice({});
            window->Refresh();
        }
        return window;
    }
    if (window == nullptr) {
        window = new DeviceListWindow(table, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The same rows feed the table and the note text, so both show one snapshot of the devices.
    const auto rows = CurrentDeviceListRows(table);
    window->ShowRows(rows);
    window->SetNotice(Text(MissingPortNotice::Text(com, table.PathFor(com), rows)));
    // Only a hidden window gets the flag and is shown. A window already open keeps its place and
    // is not activated.
    if (!window->isVisible()) {
        // Seen, but the operator's typing and clicks stay with the main window.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->show();
    }
    return window;
}

QWidget* OpenDeviceManager(const PortTable& table, QWidget* parent) {
#ifdef Q_OS_WIN
    Q_UNUSED(table);
    Q_UNUSED(parent);
    // When mmc.exe cannot be started, the console file is handed to the desktop's file association
    // instead.
    if (!QProcess::startDetached(QStringLiteral("mmc.exe"), {QStringLiteral("devmgmt.msc")}))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QStringLiteral("devmgmt.msc")));
    return nullptr;
#else
    DeviceListWindow* window = FindListWindow(parent);
    if (window == nullptr) {
        window = new DeviceListWindow(table, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        // An existing window lists the devices again and is then raised and activated like a new
        // one.
        window->Refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
#endif
}

} // namespace qrt::ui
