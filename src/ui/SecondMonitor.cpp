#include "ui/SecondMonitor.h"

#include "ui/Form1.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

SecondMonitor::SecondMonitor(Form1& form) : QObject(&form), form_(form) {
    window_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window_->setObjectName(QStringLiteral("Form4"));
    window_->resize(TwipsSize(21600, 13500));
    SetBackground(window_, QColor(0, 0, 0));
}

SecondMonitor::~SecondMonitor() {
    delete window_;
}

} // namespace qrt::ui
