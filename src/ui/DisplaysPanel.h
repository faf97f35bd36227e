#pragma once
// PicJ: the display modules and their port, opened by "Displays" in PicB.

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class DisplaysPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    DisplaysPanel(Form1& form, QWidget* parent);

private:
    Form1& form_;
};

} // namespace qrt::ui
