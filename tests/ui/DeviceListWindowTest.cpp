// The device list window of "Gerätemanager": the serial devices with their COM numbers, and the
// note about a chosen port that does not exist, shown without stopping anything.

#include "ui/DeviceListWindow.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>

#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

namespace fs = std::filesystem;

// A path that exists, standing in for a device the environment names (QRT701_COM<n>).
struct DevicePath {
    fs::path path = fs::temp_directory_path() / ("qrt701-device-" + std::to_string(::getpid()));
    DevicePath() { std::ofstream(path) << ""; }
    ~DevicePath() {
        std::error_code ec;
        fs::remove(path, ec);
    }
};

TEST(DeviceListWindow, ListsADeviceNamedInTheEnvironmentWithItsComNumber) {
    App();
    DevicePath device;
    const std::string path = device.path.string();
    const PortTable table(PortPlatform::Linux, [&](const std::string& name) -> std::optional<std::string> {
        if (name == "QRT701_COM11")
            return path;
        return std::nullopt;
    });

    QWidget parent;
    QWidget* window = ui::OpenDeviceManager(table, &parent);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ui::OpenDeviceManager(table, &parent), window); // one window, raised again

    auto* list = window->findChild<QTableWidget*>(QStringLiteral("DeviceTable"));
    ASSERT_NE(list, nullptr);
    bool found = false;
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->item(r, 0)->text() == QString::fromStdString(path)) {
            found = true;
            EXPECT_EQ(list->item(r, 4)->text(), QStringLiteral("COM 11"));
            EXPECT_EQ(list->item(r, 1)->text(), QStringLiteral("QRT701_COM11"));
        }
    }
    EXPECT_TRUE(found);
}

// The note about a chosen port that does not exist: in the list window, above the devices that do,
// shown without a modal box and without taking the focus from the main window.
TEST(DeviceListWindow, NotesAMissingChosenPortWithoutStoppingAnything) {
    App();
    DevicePath device;
    const std::string present = device.path.string();
    const std::string missing = "/nonexistent/qrt701-adapter";
    const PortTable table(PortPlatform::Linux, [&](const std::string& name) -> std::optional<std::string> {
        if (name == "QRT701_COM5")
            return missing;
        if (name == "QRT701_COM11")
            return present;
        return std::nullopt;
    });

    QWidget parent;
    QWidget* window = ui::ShowMissingPortNotice(table, 5, &parent);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* notice = window->findChild<QLabel*>(QStringLiteral("PortNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isHidden());
    const QString text = notice->text();
    EXPECT_TRUE(text.startsWith(
        QString::fromStdString("Die Schnittstelle COM5 (" + missing + ") ist nicht vorhanden.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString("COM11 (" + present + ")"))) << text.toStdString();
    EXPECT_EQ(ui::ShowMissingPortNotice(table, 5, &parent), window); // one window
    EXPECT_EQ(ui::OpenDeviceManager(table, &parent), window);        // the same one the button opens

    EXPECT_EQ(ui::ShowMissingPortNotice(table, 0, &parent), window); // the port is there now
    EXPECT_TRUE(notice->isHidden());
}

} // namespace
} // namespace qrt::test_ui
