/*
 * Builds a white window of stacked labels, a network switch and a close button, then refreshes
 * them from the service through Show on each Changed signal. The switch only asks the service for
 * the change; its tick follows the service's state on the next Show. The QR image is rebuilt only
 * when the text to encode changes, and it exists only while the service is on the network with an
 * address.
 */
#include "ui/WebShareWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "ui/QrCodeImage.h"
#include "ui/UiStyle.h"
#include "web/qt/WebService.h"

namespace qrt::ui {

namespace {

// Each QR module is drawn as an 8 x 8 pixel square.
constexpr int kQrModulePixels = 8;

QLabel* Text(QWidget* parent, const char* name, double pointSize, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(WindowFont(pointSize, bold));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The overlay's address: the page /overlay with the same token.
QString OverlayUrl(const QString& url) {
    // setPath replaces only the path, keeping the scheme, host, port and query.
    QUrl u(url);
    u.setPath(QStringLiteral("/overlay"));
    return u.toString();
}

} // namespace

WebShareWindow::WebShareWindow(web::WebService& web, QWidget* parent)
    : QWidget(parent, Qt::Window), web_(&web) {
    setObjectName(QStringLiteral("FormWeb"));
    setWindowTitle(QString::fromUtf8(kTitle));
    // Closing deletes the window. web_ is a QPointer, so Show finds it null if the service goes
    // away first.
    setAttribute(Qt::WA_DeleteOnClose);
    // Black on white: the QR code needs its light surround, and it reads from a distance.
    SetBackground(this, QColor(255, 255, 255));
    SetTextColour(this, QColor(0, 0, 0));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(Text(this, "LabWebTitle", 16, true));
    // The title label is item 0, the first widget added to the layout.
    qobject_cast<QLabel*>(layout->itemAt(0)->widget())->setText(QString::fromUtf8(kTitle));
    qr_ = new QLabel(this);
    qr_->setObjectName(QStringLiteral("LabWebQr"));
    qr_->setAlignment(Qt::AlignCenter);
    // With stretch 1, the QR label takes any extra height.
    layout->addWidget(qr_, 1);
    url_ = Text(this, "LabWebUrl", 12, true);
    layout->addWidget(url_);
    overlay_ = Text(this, "LabWebOverlay", 9, false);
    layout->addWidget(overlay_);
    hint_ = Text(this, "LabWebHint", 10, false);
    layout->addWidget(hint_);
    clients_ = Text(this, "LabWebClients", 9, false);
    layout->addWidget(clients_);
    lan_ = new QCheckBox(QStringLiteral("Anzeige im Netz"), this);
    lan_->setObjectName(QStringLiteral("CheckWebShare"));
    lan_->setFont(WindowFont(9.75, true));
    connect(lan_, &QCheckBox::clicked, this, [this](bool on) {
        if (web_)
            web_->SetLan(on);
    });
    layout->addWidget(lan_, 0, Qt::AlignHCenter);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("CommandWebClose"));
    close->setFont(WindowFont(9.75, true));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignHCenter);

    connect(&web, &web::WebService::Changed, this, [this] { Show(); });
    Show();
    // The window is at least 520 x 300 pixels, and larger if its content asks for more.
    resize(sizeHint().expandedTo(QSize(520, 300)));
}

void WebShareWindow::Show() {
    if (!web_)
        return;
    const QString url = web_->Url();
    // Network mode counts only with an address. An empty address shows the problem text instead of
    // an address.
    const bool lan = web_->Lan() && !url.isEmpty();
    url_->setText(url.isEmpty() ? QStringLiteral("Keine Anzeige: %1").arg(web_->Problem()) : url);
    overlay_->setText(url.isEmpty() ? QString()
                                    : QStringLiteral("Overlay für Streaming-Programme: %1").arg(OverlayUrl(url)));
    hint_->setText(lan ? QStringLiteral("Mit der Kamera des Handys scannen oder die Adresse im Browser öffnen.")
                       : QStringLiteral("Nur auf diesem Computer erreichbar. Für Handys, Tablets und Fernseher "
                                        "im Netz: „Anzeige im Netz“ einschalten."));
    if (lan_->isChecked() != web_->Lan())
        lan_->setChecked(web_->Lan());
    lan_->setEnabled(web_->Enabled());
    const int count = web_->Clients();
    clients_->setText(count == 1 ? QStringLiteral("1 Browser verbunden")
                                 : QStringLiteral("%1 Browser verbunden").arg(count));
    const QString qrText = lan ? url : QString();
    // shownQr_ holds what the label currently encodes. Repeated Changed signals with the same
    // address therefore neither regenerate the image nor resize the window.
    if (qrText != shownQr_) {
        shownQr_ = qrText;
        qr_->setPixmap(qrText.isEmpty() ? QPixmap() : QPixmap::fromImage(QrCodeImage(qrText, kQrModulePixels)));
        qr_->setVisible(!qrText.isEmpty());
        // The window shrinks or grows as the QR image appears or vanishes.
        adjustSize();
    }
}

} // namespace qrt::ui
