#pragma once
// FrameB: the lower frame with the everyday options: roles, run options, formats, panels.

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class SettingsFrame final : public QWidget, public FormPart {
    Q_OBJECT
public:
    SettingsFrame(Form1& form, QWidget* parent);

private:
    Form1& form_;
};

} // namespace qrt::ui
