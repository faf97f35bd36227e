#pragma once
// PicJ: the display modules and their port, opened by "Displays" in PicB: the number of displays
// (Combo9 "Displays:"), the display port (Option2: the device's port or a separate one), the
// separate port's settings in Picture8 (Combo12 "Com-Nummer:", Option3 baud), the red warning
// Label3 "Schnittstelle nicht verfügbar" and "Schließen". The display previews Label5 live in the
// demo frame's hint pages, where they are shown per display count.

#include <array>

#include <QWidget>

#include "ui/FormPart.h"

class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;

namespace qrt::ui {

class DisplaysPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    DisplaysPanel(Form1& form, QWidget* parent);
    void ShowForm(const FormState& form) override;
    void ShowRefresh(const RefreshOutput& out) override;

private:
    Form1& form_;
    QComboBox* combo9_ = nullptr;
    QComboBox* combo12_ = nullptr;
    std::array<QRadioButton*, 2> option2_{};
    std::array<QRadioButton*, 2> option3_{};
    QFrame* picture8_ = nullptr;
    QLabel* label3_ = nullptr;
};

} // namespace qrt::ui
