/*
 * Lays out a two-line row in twips: a caption with a clickable QR link at its right, and the
 * service's address under them. All text is read once at construction, with no link to later
 * changes. The event filter turns a left-button release on the link into QrRequested.
 */
#include "ui/WebAddressRow.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/Twips.h"
#include "ui/UiStyle.h"
#include "web/qt/WebService.h"

namespace qrt::ui {

WebAddressRow::WebAddressRow(const web::WebService& web, int widthTwips, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WebAddressRow"));
    // The row is 600 twips high, which is 40 pixels. The caption takes the top 17 pixels, and the
    // address starts at 20.
    resize(TwipsSize(widthTwips, kHeightTwips));
    const QColor black(0, 0, 0);
    const QColor blue(0, 0, 255);
    QLabel* caption = MakeLabel(this, "LabWebCaption", "Anzeige im Browser:", 0, 0, 2400, 255);
    SetTextColour(caption, black);
    const QString url = web.Url();
    // One line: an address with its token fits the dialog's width in the small font.
    QLabel* address = MakeLabel(this, "LabWebAddress", "", 0, 300, widthTwips, 255);
    address->setFont(WindowFont(8.25, false));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without an address, the problem text is shown in red, and the QR link below is hidden.
    address->setText(url.isEmpty() ? QStringLiteral("keine (%1)").arg(web.Problem()) : url);
    SetTextColour(address, url.isEmpty() ? QColor(255, 0, 0) : black);
    QLabel* qr = MakeLabel(this, "LabWebQrLink", "QR-Code …", widthTwips - 1500, 0, 1500, 255,
                           Qt::AlignRight | Qt::AlignVCenter);
    SetTextColour(qr, blue);
    QFont f = qr->font();
    f.setUnderline(true);
    qr->setFont(f);
    qr->setCursor(Qt::PointingHandCursor);
    qr->installEventFilter(this);
    qr->setVisible(!url.isEmpty());
}

bool WebAddressRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched->objectName() == QLatin1String("LabWebQrLink")) {
        emit QrRequested();
        // The release is consumed so the label does nothing more with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qrt::ui
