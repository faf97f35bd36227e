#pragma once
// PicD: the add-on list opened by "Software Module".

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class AddonPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    AddonPanel(Form1& form, QWidget* parent);

private:
    Form1& form_;
};

} // namespace qrt::ui
