#include "ui/SplashWindow.h"

#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form5"));
    resize(TwipsSize(7245, 4650));
    SetBackground(this, QColor(192, 192, 192));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("Bar1"));
    bar_->setGeometry(TwipsRect(4020, 3060, 3015, 255));
    bar_->setRange(0, 300);
    bar_->setTextVisible(false);
}

void SplashWindow::SetProgress(int value) {
    bar_->setValue(value);
    bar_->repaint(); // nothing else is handled during the hold
}

} // namespace qrt::ui
