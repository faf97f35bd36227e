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
// PicB's row starts at a check box's height until it is placed.
constexpr int kRowHeight = 225;
// Form2's line: its buttons' size, the status text on the rest of the width.
constexpr int kInfoButtonWidth = 1095;
constexpr int kInfoGap = 120;

struct StatusColours {
    QColor Fine, Waiting, Problem, Fill;
};
// In PicB: the window's own white for a link that works, orange while results wait, the warning red
// where the operator must act. In Form2 the same on its light grey: black, a darker orange, its red.
const StatusColours kPanelColours{{255, 255, 255}, {255, 128, 0}, {255, 64, 64}, kWindowGrey};
const StatusColours kInfoColours{{0, 0, 0}, {192, 96, 0}, {255, 0, 0}, {224, 224, 224}};

} // namespace

MqttGroup::MqttGroup(QWidget* parent) : QWidget(parent), info_(false) {
    setObjectName(QString::fromLatin1(kName));
    button_ = MakeButton(this, kButtonName, "MQTT...", 0, 0, kButtonWidth, kRowHeight);
    status_ = MakeLabel(this, kStatusName, "", kButtonWidth + kGap, 0, 0, kRowHeight);
    status_->setFont(WindowFont(7.5, false)); // a few words in little room
    connect(button_, &QPushButton::clicked, this, [this] { OpenDialog(); });
    hide();
    ShowStatus();
}

MqttGroup::MqttGroup(mqtt::MqttService& service, int widthTwips, QWidget* parent)
    : QWidget(parent), info_(true) {
    setObjectName(QString::fromLatin1(kInfoName));
    resize(TwipsSize(widthTwips, kInfoHeightTwips));
    const int statusWidth = widthTwips - kInfoButtonWidth - kInfoGap;
    status_ = MakeLabel(this, kInfoStatusName, "", 0, 0, statusWidth, kInfoHeightTwips);
    button_ = MakeButton(this, kInfoButtonName, "MQTT...", widthTwips - kInfoButtonWidth, 0, kInfoButtonWidth,
                         kInfoHeightTwips);
    // White, as the dialog's own buttons; Enter in the dialog does not press it.
    QPalette p = button_->palette();
    p.setColor(QPalette::Button, QColor(255, 255, 255));
    button_->setPalette(p);
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, [this] { OpenDialog(); });
    Attach(service);
}

void MqttGroup::Attach(mqtt::MqttService& service) {
    if (service_)
        disconnect(service_, nullptr, this, nullptr);
    service_ = &service;
    connect(&service, &mqtt::MqttService::StatusChanged, this, [this] { ShowStatus(); });
    ShowStatus();
}

void MqttGroup::Place(int left, int top, int width, int height, bool room) {
    const QRect place = TwipsRect(left, top, width, height);
    if (geometry() != place) {
        setGeometry(place);
        button_->setGeometry(TwipsRect(0, 0, kButtonWidth, height));
        status_->setGeometry(TwipsRect(kButtonWidth + kGap, 0, width - kButtonWidth - kGap, height));
        ShowStatus(); // shortened to the new width
    }
    setVisible(room);
}

void MqttGroup::ShowStatus() {
    const mqtt::MqttStatus status = service_ ? service_->Status() : mqtt::MqttStatus{};
    const QString full = QString::fromStdString(mqtt::StatusText(status));
    // PicB has room for a few words beside "MQTT...", Form2 for the whole text; the tooltip has it
    // whole in both.
    const QString words = info_ ? full : QString::fromStdString(mqtt::ShortStatusText(status));
    ShowText(status_, QFontMetrics(status_->font()).elidedText(words, Qt::ElideRight, status_->width()));
    status_->setToolTip(full);
    const StatusColours& colours = info_ ? kInfoColours : kPanelColours;
    const QColor colour = mqtt::NeedsOperator(status.Phase) ? colours.Problem
                          : status.Phase != mqtt::LinkPhase::Connected && status.Phase != mqtt::LinkPhase::Off
                              ? colours.Waiting
                              : colours.Fine;
    ShowColours(status_, colour, colours.Fill);
}

bool MqttGroup::OpenDialog() {
    if (!service_)
        return false;
    MqttDialog dialog(service_->StoredConfig(), QString::fromStdString(service_->Station()),
                      service_->StatusText(), this);
    auto live = connect(service_, &mqtt::MqttService::StatusChanged, &dialog, &MqttDialog::SetStatus);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    disconnect(live);
    if (!accepted || !service_)
        return false;
    if (!service_->Apply(dialog.Config()))
        QMessageBox::warning(this, QStringLiteral("QRT701"),
                             QStringLiteral("Die MQTT-Einstellungen konnten nicht gespeichert werden."));
    return true;
}

} // namespace qrt::ui
