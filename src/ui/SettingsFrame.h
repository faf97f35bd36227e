#pragma once
// FrameB: the lower frame with the everyday options: the barrier roles with their indicators, the
// light of the start release, the run-option lists, the automatic options, the time formats,
// "Vordergrund", "Auto Save", demo mode or the add-on list, and the boxes that open the panels.
// Everything of it stands above kFrameBReservedTop; the groups below belong to the remote links
// and the second monitor.

#include <array>

#include <QWidget>

#include "ui/FormPart.h"
#include "ui/FrameWidgets.h"

namespace qrt::ui {

class SettingsFrame final : public QWidget, public FormPart {
    Q_OBJECT
public:
    SettingsFrame(Form1& form, QWidget* parent);

    void ShowRefresh(const RefreshOutput& out) override;
    void ShowIndicators(const IndicatorOutput& out) override;
    void ShowForm(const FormState& form) override;

private:
    void BuildRoles();
    void BuildOptions();
    void ShowRoles(const std::array<BarrierRole, 3>& roles, bool restart);

    Form1& form_;
    FrameControls controls_;
    std::array<BarrierLed*, 3> leds_{};
    // LabLS_A/B/C, index 1..3 of each array (start, stop, split) at 0..2 here.
    std::array<std::array<FrameLabel*, 3>, 3> roles_{};
    std::array<BarrierRole, 3> shownRoles_{};
    bool shownRestart_ = false;
    bool rolesShown_ = false;
    bool check04Allowed_ = true; // Indicators.Ui.Check04Enabled
};

} // namespace qrt::ui
