/*
 * Builds the two points frames with their label, buttons, combo and check box, all hidden at
 * first. ShowForm places both frames from the form state, updates the bound controls and the
 * points text. ShowRefresh updates only the points text.
 */
#include "ui/PointsFrames.h"

#include "config/ControlLists.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

// Each control is handed to controls_ with its id; controls_.ShowForm later brings them up to date
// with the form state.
PointsFrames::PointsFrames(Form1& form, QWidget* window) : QObject(window), form_(form), controls_(form) {
    upper_ =
        MakeFrame(window, "FrameSF3a", "Punkte:", 0, kAddonUpperTop, kPointsFrameWidth, kAddonUpperHeight);
    points_ = MakeLabel(upper_, "Label19", "", 45, 300, 1245, 450, Qt::AlignCenter);
    points_->setFont(WindowFont(14));
    controls_.Bind(MakeButton(upper_, "Command6_0", "Pkt. +", 90, 840, 1155, 360), ButtonId::Command6_0);
    controls_.Bind(MakeButton(upper_, "Command6_1", "Pkt. -", 90, 1275, 1155, 360), ButtonId::Command6_1);

    lower_ = MakeFrame(window, "FrameSF3b", "", 0, kAddonLowerTop, kPointsFrameWidth, kAddonLowerHeight);
    MakeLabel(lower_, "Label1_4", "Punkte:", 90, 300, 1155, 225);
    controls_.Bind(MakeCombo(lower_, "Cmbsf31", 90, 540, 1155, 330), ListId::Cmbsf31, InitControls().Cmbsf31);
    // Too narrow for the caption on one line: it wraps.
    controls_.Bind(new FrameCheckBox(lower_, "Chksf301", "auf 2. Monitor", 90, 960, 1155, 450, true),
                   CheckId::Chksf301);

    // Both stay hidden here; ShowForm places them on every call.
    upper_->hide();
    lower_->hide();
}

void PointsFrames::ShowRefresh(const RefreshOutput&) {
    // A refresh touches only the points label, not the frames' placement or the other controls.
    ShowText(points_, Q(form_.Prog().Speed().Label19));
}

void PointsFrames::ShowForm(const FormState& form) {
    PlaceAddonFrame(upper_, form.Frames.PointsLeft, true, kPointsFrameWidth);
    PlaceAddonFrame(lower_, form.Frames.PointsLeft, false, kPointsFrameWidth);
    controls_.ShowForm(form);
    ShowText(points_, Q(form_.Prog().Speed().Label19));
}

} // namespace qrt::ui
