#include "ui/RunPanel.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

RunPanel::RunPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicA"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);
}

void RunPanel::HideDigitPosition(int) {}

void RunPanel::ShowResultSaved() {}
} // namespace qrt::ui
