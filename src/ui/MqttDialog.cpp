/*
 * Builds the broker form from a stored configuration and reads the edited values back. The
 * constructor gives each setting its own field, the two file fields with a button that picks a
 * file. Config starts from the stored configuration, so settings the form lacks keep their values,
 * and overwrites the others with the trimmed texts of the fields. SetStatus lets the caller keep
 * the status line current while the dialog is open.
 */
#include "ui/MqttDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/UiStyle.h"

namespace qrt::ui {

MqttDialog::MqttDialog(const mqtt::MqttConfig& config, const QString& station, const QString& status,
                       QWidget* parent)
    : QDialog(parent), config_(config) {
    setObjectName(QStringLiteral("MqttDialog"));
    setWindowTitle(QString::fromUtf8(kTitle));
    auto* form = new QFormLayout;
    host_ = Line("MqttHost", Q(config.Host));
    host_->setPlaceholderText(QStringLiteral("leer: aus"));
    form->addRow(QStringLiteral("Broker (Rechner):"), host_);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("MqttPort"));
    // A stored port outside 1 to 65535 is clamped by the spin box when set.
    port_->setRange(1, 65535);
    port_->setValue(config.Port);
    form->addRow(QStringLiteral("Port:"), port_);
    station_ = Line("MqttStation", Q(config.Station));
    // The station passed in shows only as a grey hint while the field is empty; Config never reads
    // it.
    station_->setPlaceholderText(station);
    form->addRow(QStringLiteral("Station:"), station_);
    user_ = Line("MqttUser", Q(config.User));
    form->addRow(QStringLiteral("Benutzer:"), user_);
    passwordFile_ = Line("MqttPasswordFile", Q(config.PasswordFile));
    passwordFile_->setPlaceholderText(QStringLiteral("Datei mit dem Passwort (chmod 600)"));
    caFile_ = Line("MqttCaFile", Q(config.CaFile));
    caFile_->setPlaceholderText(QStringLiteral("leer: ohne TLS"));
    // Both file fields get the same row: the edit and a "..." button named after it, as
    // MqttCaFileBrowse.
    for (auto [edit, label, title] :
         {std::tuple{passwordFile_, "Passwortdatei:", "Passwortdatei auswählen"},
          std::tuple{caFile_, "CA-Datei (TLS):", "CA-Zertifikat auswählen"}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        browse->setObjectName(edit->objectName() + QStringLiteral("Browse"));
        browse->setFixedWidth(30);
        // The edit and the button are both the dialog's children, so the captured pointer lives as
        // long as the connection can fire.
        connect(browse, &QPushButton::clicked, this, [this, e = edit, t = QString::fromUtf8(title)] { Browse(e, t); });
        row->addWidget(browse);
        form->addRow(QString::fromUtf8(label), row);
    }
    status_ = new QLabel(status, this);
    status_->setObjectName(QStringLiteral("MqttDialogStatus"));
    status_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Set explicitly so the buttons read in German whatever translation Qt loads.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

QLineEdit* MqttDialog::Line(const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

void MqttDialog::Browse(QLineEdit* edit, const QString& title) {
    // Starts at the field's current path; a cancelled file dialog returns an empty name and the
    // field stays as it was.
    const QString file = QFileDialog::getOpenFileName(this, title, edit->text());
    if (!file.isEmpty())
        edit->setText(file);
}

void MqttDialog::SetStatus(const QString& text) {
    status_->setText(text);
}

mqtt::MqttConfig MqttDialog::Config() const {
    mqtt::MqttConfig c = config_; // what the dialog does not show (the timeout) stays
    // Trimmed, so a field of spaces alone becomes empty.
    c.Host = host_->text().trimmed().toStdString();
    c.Port = port_->value();
    c.Station = station_->text().trimmed().toStdString();
    c.User = user_->text().trimmed().toStdString();
    c.PasswordFile = passwordFile_->text().trimmed().toStdString();
    c.CaFile = caFile_->text().trimmed().toStdString();
    return c;
}

} // namespace qrt::ui
