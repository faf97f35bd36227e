#pragma once
// The demo frames right of the base area while demo mode runs: FrameDEMa with the explanation and
// "Weiter", FrameDEMb at the same place with the simulated barriers "LS - A" .. "LS - C", and
// FrameDEMc below with the operating hints (PicInf0) or the display hints with the previews of the
// display modules (PicInf1).

#include <array>

#include <QGroupBox>

#include "ui/FormPart.h"
#include "ui/FrameWidgets.h"

namespace qrt::ui {

inline constexpr int kHintLabels = 7; // LabinfA, LabinfB: one page each

class DemoFrames final : public QObject, public FormPart {
    Q_OBJECT
public:
    DemoFrames(Form1& form, QWidget* window);
    // A simulated barrier button pressed: yellow while pressed, green otherwise. Painted at once,
    // since the program busy-waits with the button lit.
    void Highlight(int barrier, bool on);

    void ShowRefresh(const RefreshOutput& out) override;
    void ShowIndicators(const IndicatorOutput& out) override;
    void ShowForm(const FormState& form) override;

private:
    void BuildUpper(QWidget* window);
    void BuildLower(QWidget* window);

    Form1& form_;
    FrameControls controls_;
    QGroupBox* upperA_ = nullptr; // FrameDEMa
    QGroupBox* upperB_ = nullptr; // FrameDEMb
    QGroupBox* lower_ = nullptr;  // FrameDEMc
    std::array<FrameLabel*, 3> barriers_{};
    std::array<bool, 3> highlighted_{};
    QWidget* picInf0_ = nullptr;
    QWidget* picInf1_ = nullptr;
    std::array<QLabel*, kHintLabels> hintsA_{};
    std::array<QLabel*, kHintLabels> hintsB_{};
    std::array<QLabel*, 3> previews_{}; // Label5(0..2)
};

} // namespace qrt::ui
