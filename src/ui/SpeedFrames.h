#pragma once
// The speed meter's frames: FrameSF2a " Geschwindigk." in the upper row with the measuring distance
// (picsf2, hidden while the distance comes from a remote link), the unit, the measured section and
// the second monitor; FrameSF2b in the lower row with the section and the speed of the finished run.

#include <QGroupBox>

#include "ui/FormPart.h"
#include "ui/FrameWidgets.h"

namespace qrt::ui {

class SpeedFrames final : public QObject, public FormPart {
    Q_OBJECT
public:
    SpeedFrames(Form1& form, QWidget* window);

    void ShowRefresh(const RefreshOutput& out) override;
    void ShowForm(const FormState& form) override;

private:
    void ShowTexts();

    Form1& form_;
    FrameControls controls_;
    QGroupBox* upper_ = nullptr; // FrameSF2a
    QGroupBox* lower_ = nullptr; // FrameSF2b
    QWidget* picsf2_ = nullptr;
    QLabel* distance_ = nullptr;     // LabSF21
    QLabel* speed_ = nullptr;        // LabSF22
    QLabel* sectionStart_ = nullptr; // LabSF24
    QLabel* sectionEnd_ = nullptr;   // LabSF25
};

} // namespace qrt::ui
