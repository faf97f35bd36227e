#include "ui/WebLanBox.h"

#include "ui/PanelWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"
#include "web/qt/WebService.h"

namespace qrt::ui {

WebLanBox::WebLanBox(web::WebService* web, std::function<void()> showAddress, QWidget* parent)
    : QCheckBox(Q(kCaption), parent), web_(web), showAddress_(std::move(showAddress)) {
    setObjectName(QString::fromLatin1(kName));
    setFocusPolicy(Qt::TabFocus);
    DarkIndicator(this);
    if (!web) {
        hide();
        return;
    }
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        if (!web_)
            return;
        showWhenListening_ = on;
        web_->SetLan(on);
        Show();
    });
    connect(web, &web::WebService::Changed, this, [this] { Show(); });
    Show();
}

void WebLanBox::Place(int left, int top, int width, int height) {
    const QRect place = TwipsRect(left, top, width, height);
    if (geometry() != place)
        setGeometry(place);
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
