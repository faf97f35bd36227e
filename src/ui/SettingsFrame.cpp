#include "ui/SettingsFrame.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

SettingsFrame::SettingsFrame(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("FrameB"));
    setGeometry(TwipsRect(0, kFrameBTop, 6410, kFrameBHeight));
    SetBackground(this, kWindowGrey);
}

} // namespace qrt::ui
