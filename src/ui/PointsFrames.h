#pragma once
// The points frames: FrameSF3a "Punkte:" in the upper row with the points of the run and the
// buttons "Pkt. +" / "Pkt. -"; FrameSF3b in the lower row with the step and the second monitor.

#include <QGroupBox>

#include "ui/FormPart.h"
#include "ui/FrameWidgets.h"

namespace qrt::ui {

class PointsFrames final : public QObject, public FormPart {
    Q_OBJECT
public:
    PointsFrames(Form1& form, QWidget* window);

    void ShowRefresh(const RefreshOutput& out) override;
    void ShowForm(const FormState& form) override;

private:
    Form1& form_;
    FrameControls controls_;
    QGroupBox* upper_ = nullptr; // FrameSF3a
    QGroupBox* lower_ = nullptr; // FrameSF3b
    QLabel* points_ = nullptr;   // Label19
};

} // namespace qrt::ui
