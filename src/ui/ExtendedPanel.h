#pragma once
// PicB: the extended settings panel opened by "Erweitert".

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class ExtendedPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    ExtendedPanel(Form1& form, QWidget* parent);

private:
    Form1& form_;
};

} // namespace qrt::ui
