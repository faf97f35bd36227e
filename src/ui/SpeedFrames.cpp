/*
 * Builds the speed meter's two group boxes on the main window, with their distance lists and check
 * boxes bound through FrameControls, and fills four labels from Program::Speed(). The constructor
 * leaves both frames hidden; ShowForm places both at form.Frames.SpeedLeft, shows or hides picsf2
 * per the form state, repaints the bound controls and the texts. ShowRefresh only rewrites the
 * texts, so a measurement in progress updates without touching the controls.
 */
#include "ui/SpeedFrames.h"

#include <array>
#include <utility>

#include "config/ControlLists.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {
// Within the frames: a margin of three pixels, rows of 16 pixels.
constexpr int kLeft = 45;
constexpr int kWidth = 1665;
constexpr int kCheckHeight = 240;
} // namespace

SpeedFrames::SpeedFrames(Form1& form, QWidget* window) : QObject(window), form_(form), controls_(form) {
    // Supplies the entries of the two distance lists.
    const ControlLists lists = InitControls();

    upper_ = MakeFrame(window, "FrameSF2a", " Geschwindigk.", 0, kAddonUpperTop, kSpeedFrameWidth,
                       kAddonUpperHeight);
    // picsf2 holds both distance lists and their unit labels, so hiding it hides the whole
    // distance entry.
    picsf2_ = MakeBox(upper_, "picsf2", kLeft, 225, kWidth, 540, kWindowGrey);
    MakeLabel(picsf2_, "Label1_3", "Distanz:", 0, 0, 900, 195);
    // The km list spans 0..585 and the m list 855..1515, each with its unit label right after it.
    controls_.Bind(MakeCombo(picsf2_, "Cmbsf21", 0, 225, 585, 315), ListId::Cmbsf21, lists.Cmbsf21);
    MakeLabel(picsf2_, "LabSF2km", "km", 600, 225, 240, 315);
    controls_.Bind(MakeCombo(picsf2_, "Cmbsf22", 855, 225, 660, 315), ListId::Cmbsf22, lists.Cmbsf22);
    MakeLabel(picsf2_, "LabSF2m", "m", 1515, 225, 150, 315);

    distance_ = MakeLabel(upper_, "LabSF21", "", kLeft, 810, 900, kCheckHeight);
    controls_.Bind(new FrameCheckBox(upper_, "Chksf203", "m/s", 990, 810, 720, kCheckHeight),
                   CheckId::Chksf203);
    const std::array<std::pair<CheckId, const char*>, 3> modes = {{{CheckId::Chksf201, "Sta <> Stp"},
                                                                   {CheckId::Chksf202, "Zwz <> Stp"},
                                                                   {CheckId::Chksf204, "auf 2. Monitor"}}};
    // The three mode boxes stack downward by 240: 1050, 1290 and 1530.
    int top = 1050;
    for (const auto& [id, caption] : modes) {
        controls_.Bind(new FrameCheckBox(upper_, ControlName(id), caption, kLeft, top, kWidth, kCheckHeight),
                       id);
        top += kCheckHeight;
    }

    lower_ = MakeFrame(window, "FrameSF2b", "", 0, kAddonLowerTop, kSpeedFrameWidth, kAddonLowerHeight);
    MakeLabel(lower_, "LabSF2head", "Geschwindigkeit:", kLeft, 450, kWidth, 225, Qt::AlignCenter);
    speed_ = MakeLabel(lower_, "LabSF22", "", kLeft, 720, kWidth, 420, Qt::AlignCenter);
    speed_->setFont(WindowFont(12));
    // The section start is right-aligned to end at 690, where the arrow begins, and the end starts
    // at 1065, where the arrow ends; together they span 45..1710, the full kLeft + kWidth.
    sectionStart_ =
        MakeLabel(lower_, "LabSF24", "", kLeft, 1320, 645, 225, Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(lower_, "LabSF2arrow", "<=>", 690, 1320, 375, 225, Qt::AlignCenter);
    sectionEnd_ = MakeLabel(lower_, "LabSF25", "", 1065, 1320, 645, 225);

    upper_->hide();
    lower_->hide();
}

void SpeedFrames::ShowTexts() {
    const SpeedPanel& panel = form_.Prog().Speed();
    ShowText(distance_, Q(panel.LabSF21));
    ShowText(speed_, Q(panel.LabSF22));
    ShowText(sectionStart_, Q(panel.LabSF24));
    ShowText(sectionEnd_, Q(panel.LabSF25));
}

// The refresh output itself is unused; the texts come from Program.
void SpeedFrames::ShowRefresh(const RefreshOutput&) {
    ShowTexts();
}

void SpeedFrames::ShowForm(const FormState& form) {
    // Both frames share one left edge; the flag picks the upper or the lower row.
    PlaceAddonFrame(upper_, form.Frames.SpeedLeft, true, kSpeedFrameWidth);
    PlaceAddonFrame(lower_, form.Frames.SpeedLeft, false, kSpeedFrameWidth);
    ShowVisible(picsf2_, form.picsf2);
    controls_.ShowForm(form);
    ShowTexts();
}

} // namespace qrt::ui
