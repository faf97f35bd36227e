#pragma once
// PicH: the quick help shown while a control is pressed with the right button.

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class QuickHelpPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    QuickHelpPanel(Form1& form, QWidget* parent);

private:
    Form1& form_;
};

} // namespace qrt::ui
