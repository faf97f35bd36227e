#pragma once
// The broker publisher's controls: "MQTT..." opens the settings dialog, the label beside it shows
// the publisher's status and follows it. Two looks:
// - PicB's row (`MqttGroup`, `CmdMqtt`, `LblMqtt`): a few words ("verbunden", "getrennt (3)",
//   "Passwort falsch") in the window's manner, the whole text ("MQTT: getrennt (3 Ergebnisse
//   warten)") in its tooltip and in the dialog. It takes the row PicB leaves it (Place) and hides
//   where none is free.
// - The line in the information dialog Form2 (`MqttInfo`, `CmdMqttInfo`, `LblMqttInfo`): the whole
//   text in the dialog's colours, so the broker's state is one right press away whatever PicB
//   shows. Unlike the dialog's own rows it follows the publisher, so that the outcome of "MQTT..."
//   shows at once.
// Without a service attached (the window's tests) the label says "aus" and the button does nothing.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qrt::mqtt {
class MqttService;
}

namespace qrt::ui {

class MqttDialog;

class MqttGroup final : public QWidget {
    Q_OBJECT
public:
    // PicB's row; hidden until Place gives it a row.
    explicit MqttGroup(QWidget* parent);
    // Form2's line, `widthTwips` wide, showing `service`.
    MqttGroup(mqtt::MqttService& service, int widthTwips, QWidget* parent);

    void Attach(mqtt::MqttService& service);
    // PicB's row at its place (twips); without `room` it stays hidden (Form2 has the same controls).
    void Place(int left, int top, int width, int height, bool room = true);
    // Opens the settings dialog (modal); true when the operator confirmed it.
    bool OpenDialog();

    static constexpr const char* kName = "MqttGroup";
    static constexpr const char* kButtonName = "CmdMqtt";
    static constexpr const char* kStatusName = "LblMqtt";
    static constexpr const char* kInfoName = "MqttInfo";
    static constexpr const char* kInfoButtonName = "CmdMqttInfo";
    static constexpr const char* kInfoStatusName = "LblMqttInfo";
    static constexpr int kInfoHeightTwips = 375;

private:
    void ShowStatus();

    const bool info_; // Form2's line
    QPointer<mqtt::MqttService> service_;
    QPushButton* button_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace qrt::ui
