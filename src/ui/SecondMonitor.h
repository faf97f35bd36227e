#pragma once
// Form4, the audience display on a second monitor.

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class SecondMonitor final : public QObject, public FormPart {
    Q_OBJECT
public:
    explicit SecondMonitor(Form1& form);
    ~SecondMonitor() override;

private:
    Form1& form_;
    QWidget* window_ = nullptr; // Form4
};

} // namespace qrt::ui
