// The broker publisher's row in PicB: "MQTT..." opens the settings dialog, whose values go to the
// settings when the operator confirms them; the label beside shows the publisher's status; a right
// press explains both.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

#include "mqtt/qt/MqttService.h"
#include "mqtt/MqttTestSupport.h"
#include "ui/PanelFixture.h"

namespace qrt::test_ui {
namespace {

// Each test starts with the extended panel PicB open: the program's click on the "Erweitert" box
// opens it only after the window has shown itself.
struct MqttGroupTest : PanelWindow {
    void SetUp() override {
        StoreDefaults();
        Start("+c05");
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
        program->ClickCheck(CheckId::Check71, true); // "Erweitert"
        ASSERT_TRUE(Visible("PicB"));
    }
    // The settings the service reads and writes are the fixture's own store, so a test sees at
    // once what the dialog stored; the third callable always answers true.
    mqtt::SettingsAccess Access() {
        return {[this](std::string_view k) { return store.Get(k); },
                [this](std::string_view k, std::string_view v) { store.Set(k, v); }, [] { return true; }};
    }
    // Fills the dialog that "MQTT..." opens, then confirms or cancels it.
    void AnswerDialog(const QString& host, int port, const QString& station, bool confirm) {
        // Queued before the click because "MQTT..." runs the dialog modally and the click returns
        // only when the dialog closes; the zero timer fires inside that modal loop, where the
        // dialog is the active modal widget.
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("MqttDialog"));
            dialog->findChild<QLineEdit*>(QStringLiteral("MqttHost"))->setText(host);
            dialog->findChild<QSpinBox*>(QStringLiteral("MqttPort"))->setValue(port);
            dialog->findChild<QLineEdit*>(QStringLiteral("MqttStation"))->setText(station);
            if (confirm)
                dialog->accept();
            else
                dialog->reject();
        });
    }
};

TEST_F(MqttGroupTest, TheDialogStoresTheBrokerAndTheLabelFollowsThePublisher) {
    EXPECT_EQ(Text("CmdMqtt"), QStringLiteral("MQTT..."));
    EXPECT_EQ(Text("LblMqtt"), QStringLiteral("aus"));
    // The service runs on the program's feed with the fixture's store; the label is still "aus"
    // until the window is attached to the service and the dialog has given it a broker.
    mqtt::MqttService service(program->Feed(), Access());
    service.Start((dir / "export").string());
    window->AttachMqtt(service);
    EXPECT_EQ(Text("LblMqtt"), QStringLiteral("aus"));

    // A loopback port nobody listens on makes the publisher's connection fail, so the status turns
    // to "unreachable" instead of "connected".
    const int port = mqtt_test::FreeLoopbackPort(); // nothing listens there
    AnswerDialog(QStringLiteral("127.0.0.1"), port, QStringLiteral("Ziel"), false);
    Click("CmdMqtt");
    // After a cancel the host key still reads as it did after the defaults, so nothing from the
    // dialog reached the store.
    EXPECT_EQ(store.Get("MqttHost"), "") << "cancelled: nothing stored";

    AnswerDialog(QStringLiteral("127.0.0.1"), port, QStringLiteral("Ziel"), true);
    Click("CmdMqtt");
    EXPECT_EQ(store.Get("MqttHost"), "127.0.0.1");
    EXPECT_EQ(store.Get("MqttPort"), std::to_string(port));
    EXPECT_EQ(store.Get("MqttStation"), "Ziel");
    EXPECT_EQ(service.Station(), "Ziel");
    const QString unreachable = QStringLiteral("MQTT: Broker 127.0.0.1:%1 nicht erreichbar").arg(port);
    // The full status goes to the tooltip; the label itself only carries a shortened form, checked
    // below.
    ASSERT_TRUE(WaitFor([&] { return Find("LblMqtt")->toolTip() == unreachable; })) << Text("LblMqtt").toStdString();
    // The label, with its ellipsis character removed, must be a beginning of "nicht erreichbar":
    // the words are cut to fit the width, never replaced.
    EXPECT_TRUE(QStringLiteral("nicht erreichbar").startsWith(Text("LblMqtt").remove(QChar(0x2026))))
        << "a few words, shortened to the label's width: " << Text("LblMqtt").toStdString();
    Screenshot(QStringLiteral("picb-mqtt.png"), Find("PicB"));

    // A right press explains the row.
    Press(Find("CmdMqtt"), Qt::RightButton);
    ASSERT_TRUE(Visible("PicH"));
    EXPECT_TRUE(Text("lblhlp1").startsWith(QStringLiteral("Öffnet die Einstellungen für den MQTT-Broker")));
    Release(Find("CmdMqtt"), Qt::RightButton);

    // An empty host switches it off again.
    AnswerDialog(QString(), 1883, QString(), true);
    Click("CmdMqtt");
    EXPECT_EQ(Text("LblMqtt"), QStringLiteral("aus"));
    EXPECT_EQ(service.Publisher(), nullptr);
}

} // namespace
} // namespace qrt::test_ui
