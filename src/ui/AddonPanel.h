#pragma once
// PicD: the add-on list opened by "Software Module": the list area Picture5 with the head
// "Funktion:", the rows Labrgnam_0..7 and the scroll bar Scr3, and ComFunc "Aktivieren" /
// "Deaktivieren" at the upper right (hidden for "2.Monitor" and "Sounds"). What the rows show comes
// from ShowAddonList(form); a row click and ComFunc go to Program.

#include <array>

#include <QWidget>

#include "app/FormState.h"
#include "ui/FormPart.h"

class QPushButton;
class QScrollBar;

namespace qrt::ui {

class RowLabel;
class ListBox;

class AddonPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    AddonPanel(Form1& form, QWidget* parent);
    void ShowForm(const FormState& form) override;

protected:
    // Left and middle button move the window; the right button does nothing here.
    void mousePressEvent(QMouseEvent* event) override;

private:
    Form1& form_;
    ListBox* picture5_ = nullptr;
    std::array<RowLabel*, kAddonListRows> rows_{};
    QScrollBar* scr3_ = nullptr;
    QPushButton* comFunc_ = nullptr;
};

} // namespace qrt::ui
