#include "ui/SoundPanel.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

SoundPanel::SoundPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicC"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);
    hide();
}

} // namespace qrt::ui
