#include "ui/MqttGroup.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "mqtt/qt/MqttService.h"
#include "ui/FrameWidgets.h"
#include "ui/MqttDialog.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

constexpr int kButtonWidth = 675;
constexpr int kGap = 15;
// The label's colours: the window's own for a link that works, orange while results wait, the
// warning red where the operator must act.
const QColor kStatusFine{255, 255, 255};
const QColor kStatusWaiting{255, 128, 0};
const QColor kStatusProblem{255, 64, 64};

} // namespace

MqttGroup::MqttGroup(QWidget* parent, int left, int top, int width, int height) : QWidget(parent) {
    setObjectName(QStringLiteral("MqttGroup"));
    setGeometry(TwipsRect(left, top, width, height));
    button_ = MakeButton(this, kButtonName, "MQTT...", 0, 0, kButtonWidth, height);
    status_ = MakeLabel(this, kStatusName, "", kButtonWidth + kGap, 0, width - kButtonWidth - kGap, height);
    status_->setFont(WindowFont(7.5, false)); // a few words in little room
    connect(button_, &QPushButton::clicked, this, [this] { OpenDialog(); });
    ShowStatus();
}

void MqttGroup::Attach(mqtt::MqttService& service) {
    service_ = &service;
    connect(&service, &mqtt::MqttService::StatusChanged, this, [this] { ShowStatus(); });
    ShowStatus();
}

void MqttGroup::ShowStatus() {
    const mqtt::MqttStatus status = service_ != nullptr ? service_->Status() : mqtt::MqttStatus{};
    const QString full = QString::fromStdString(mqtt::StatusText(status));
    // A few words beside "MQTT...", the whole text in the tooltip.
    const QString shown = QFontMetrics(status_->font())
                              .elidedText(QString::fromStdString(mqtt::ShortStatusText(status)), Qt::ElideRight,
                                          status_->width());
    ShowText(status_, shown);
    status_->setToolTip(full);
    const QColor colour = mqtt::NeedsOperator(status.Phase) ? kStatusProblem
                          : status.Phase != mqtt::LinkPhase::Connected && status.Phase != mqtt::LinkPhase::Off
                              ? kStatusWaiting
                              : kStatusFine;
    ShowColours(status_, colour, kWindowGrey);
}

bool MqttGroup::OpenDialog() {
    if (service_ == nullptr)
        return false;
    MqttDialog dialog(service_->StoredConfig(), QString::fromStdString(service_->Station()), service_->StatusText(),
                      this);
    auto live = connect(service_, &mqtt::MqttService::StatusChanged, &dialog, &MqttDialog::SetStatus);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    disconnect(live);
    if (!accepted)
        return false;
    if (!service_->Apply(dialog.Config()))
        QMessageBox::warning(this, QStringLiteral("QRT701"),
                             QStringLiteral("Die MQTT-Einstellungen konnten nicht gespeichert werden."));
    return true;
}

} // namespace qrt::ui
