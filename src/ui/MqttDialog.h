#pragma once
// The broker settings: host, port, station, user, password file and CA file, with German labels.
// "OK" hands the values back; the caller stores them in [Settings] and restarts the publisher. The
// password itself is never entered here: only the file that holds it (mode 0600).

#include <QDialog>

#include "mqtt/MqttConfig.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace qrt::ui {

class MqttDialog final : public QDialog {
    Q_OBJECT
public:
    MqttDialog(const mqtt::MqttConfig& config, const QString& station, const QString& status, QWidget* parent);
    mqtt::MqttConfig Config() const;
    void SetStatus(const QString& text);

    static constexpr const char* kTitle = "MQTT-Broker";

private:
    QLineEdit* Line(const char* name, const QString& text);
    void Browse(QLineEdit* edit, const QString& title);

    mqtt::MqttConfig config_;
    QLineEdit* host_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* station_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* passwordFile_ = nullptr;
    QLineEdit* caFile_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace qrt::ui
