#pragma once
// PicC: the sound panel opened by "Sound  cfg.".

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class SoundPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    SoundPanel(Form1& form, QWidget* parent);

private:
    Form1& form_;
};

} // namespace qrt::ui
