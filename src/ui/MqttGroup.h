#pragma once
// The broker publisher's row in PicB: "MQTT..." opens the settings dialog, the label beside it
// shows the publisher's status in a few words ("verbunden", "getrennt (3)", "Passwort falsch") in
// the window's manner, the whole text ("MQTT: getrennt (3 Ergebnisse warten)") in its tooltip and
// in the dialog. Without a service attached (the window's tests) the label
// says "aus" and the button does nothing.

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
    // Place in twips within the parent (PicB).
    MqttGroup(QWidget* parent, int left, int top, int width, int height);
    void Attach(mqtt::MqttService& service);
    // Opens the settings dialog (modal); true when the operator confirmed it.
    bool OpenDialog();

    static constexpr const char* kButtonName = "CmdMqtt";
    static constexpr const char* kStatusName = "LblMqtt";

private:
    void ShowStatus();

    mqtt::MqttService* service_ = nullptr;
    QPushButton* button_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace qrt::ui
