#include "ui/AddonPanel.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

AddonPanel::AddonPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicD"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPicDHeight));
    SetBackground(this, kWindowGrey);
    hide();
}

} // namespace qrt::ui
