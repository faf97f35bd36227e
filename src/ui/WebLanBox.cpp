/*
 * Keeps a check box in step with an attached scoreboard service. Clicks switch the network
 * setting, and each Changed signal re-syncs the tick and the enabled state. The box is visible
 * only with both a service and room from Place. After the user switches the network on, the
 * address callback fires once, when the service first reports that it is listening.
 */
#include "ui/WebLanBox.h"

#include "ui/PanelWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"
#include "web/qt/WebService.h"

namespace qrt::ui {

WebLanBox::WebLanBox(std::function<void()> showAddress, QWidget* parent)
    : QCheckBox(Q(kCaption), parent), showAddress_(std::move(showAddress)) {
    setObjectName(QString::fromLatin1(kName));
    setFocusPolicy(Qt::TabFocus);
    DarkIndicator(this);
    hide();
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (!web_)
            return;
        showWhenListening_ = on;
        web_->SetLan(on);
        Show();
    });
}

void WebLanBox::Attach(web::WebService& web) {
    if (web_)
        disconnect(web_, nullptr, this, nullptr);
    web_ = &web;
    connect(&web, &web::WebService::Changed, this, [this] { Show(); });
    setVisible(room_);
    Show();
    emit ServiceAttached();
}

void WebLanBox::Place(int left, int top, int width, int height, bool room) {
    const QRect place = TwipsRect(left, top, width, height);
    // setGeometry is skipped when the place is unchanged.
    if (geometry() != place)
        setGeometry(place);
    room_ = room;
    setVisible(web_ && room_);
}

void WebLanBox::Show() {
    if (!web_)
        return;
    SetCheckedIfChanged(this, web_->Lan());
    setEnabled(web_->Enabled());
    // Once the server listens on the network, the spectators need its address.
    if (showWhenListening_ && web_->Lan() && web_->Listening()) {
        showWhenListening_ = false;
        if (showAddress_)
            showAddress_();
    }
}

} // namespace qrt::ui
