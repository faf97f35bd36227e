#include "ui/DisplaysPanel.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

DisplaysPanel::DisplaysPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicJ"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);
    hide();
}

} // namespace qrt::ui
