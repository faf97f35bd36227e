/*
 * Builds the grey boxes of the add-on groups right of the base area and moves them on each form
 * update. Each constructor makes its boxes at left 0 and hides them. ShowForm then takes the
 * group's left edge from FormState::Frames and passes every box through PlaceFrame, so a left edge
 * of 0 keeps the whole group hidden. The demo group has two upper boxes at one place, and
 * FrameDEMbShown picks which of them is seen.
 */
#include "ui/AddonFrames.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {
// A left edge of 0 or less hides the frame and leaves its geometry as it was. Otherwise the frame
// gets the upper or lower row's top and height with the given width, all in twips.
void PlaceFrame(QWidget* frame, std::int32_t left, bool upper, int width) {
    frame->setVisible(left > 0);
    if (left > 0)
        frame->setGeometry(upper ? TwipsRect(left, kAddonUpperTop, width, kAddonUpperHeight)
                                 : TwipsRect(left, kAddonLowerTop, width, kAddonLowerHeight));
}
} // namespace

DemoFrames::DemoFrames(Form1& form, QWidget* window) : QObject(window), form_(form) {
    upperA_ =
        MakeBox(window, "FrameDEMa", 0, kAddonUpperTop, kDemoFrameWidth, kAddonUpperHeight, kWindowGrey);
    upperB_ =
        MakeBox(window, "FrameDEMb", 0, kAddonUpperTop, kDemoFrameWidth, kAddonUpperHeight, kWindowGrey);
    lower_ = MakeBox(window, "FrameDEMc", 0, kAddonLowerTop, kDemoFrameWidth, kAddonLowerHeight, kWindowGrey);
    upperA_->hide();
    upperB_->hide();
    lower_->hide();
}

// Ignores both arguments: the boxes built here have no barrier buttons to light.
void DemoFrames::Highlight(int, bool) {}

void DemoFrames::ShowForm(const FormState& form) {
    PlaceFrame(upperA_, form.Frames.DemoLeft, true, kDemoFrameWidth);
    PlaceFrame(upperB_, form.Frames.DemoLeft, true, kDemoFrameWidth);
    PlaceFrame(lower_, form.Frames.DemoLeft, false, kDemoFrameWidth);
    // PlaceFrame showed both upper boxes, so these two lines leave one of them visible. For
    // example, DemoLeft 300 with FrameDEMbShown true shows only FrameDEMb, and DemoLeft 0 shows
    // neither.
    upperA_->setVisible(form.Frames.DemoLeft > 0 && !form.FrameDEMbShown);
    upperB_->setVisible(form.Frames.DemoLeft > 0 && form.FrameDEMbShown);
}

SpeedFrames::SpeedFrames(Form1& form, QWidget* window) : QObject(window), form_(form) {
    upper_ =
        MakeBox(window, "FrameSF2a", 0, kAddonUpperTop, kSpeedFrameWidth, kAddonUpperHeight, kWindowGrey);
    lower_ =
        MakeBox(window, "FrameSF2b", 0, kAddonLowerTop, kSpeedFrameWidth, kAddonLowerHeight, kWindowGrey);
    upper_->hide();
    lower_->hide();
}

void SpeedFrames::ShowForm(const FormState& form) {
    PlaceFrame(upper_, form.Frames.SpeedLeft, true, kSpeedFrameWidth);
    PlaceFrame(lower_, form.Frames.SpeedLeft, false, kSpeedFrameWidth);
}

PointsFrames::PointsFrames(Form1& form, QWidget* window) : QObject(window), form_(form) {
    upper_ =
        MakeBox(window, "FrameSF3a", 0, kAddonUpperTop, kPointsFrameWidth, kAddonUpperHeight, kWindowGrey);
    lower_ =
        MakeBox(window, "FrameSF3b", 0, kAddonLowerTop, kPointsFrameWidth, kAddonLowerHeight, kWindowGrey);
    upper_->hide();
    lower_->hide();
}

void PointsFrames::ShowForm(const FormState& form) {
    PlaceFrame(upper_, form.Frames.PointsLeft, true, kPointsFrameWidth);
    PlaceFrame(lower_, form.Frames.PointsLeft, false, kPointsFrameWidth);
}

} // namespace qrt::ui
