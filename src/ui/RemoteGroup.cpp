/*
 * Builds the two remote-link switches with their status labels and shows the program's state in
 * them. The group goes into the settings frame named "FrameB", or into the window itself when no
 * such frame is found. A click goes straight to the program as a check click. ShowForm then writes
 * back each box's value, enablement and visibility, plus the link status text, from the form
 * state.
 */
#include "ui/RemoteGroup.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/FrameWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

RemoteGroup::RemoteGroup(Form1& form) : QObject(&form), form_(form) {
    // The settings frame keeps this place free for the group.
    auto* frameB = form_.findChild<QWidget*>(QStringLiteral("FrameB"));
    auto* group = new QWidget(frameB != nullptr ? frameB : &form_);
    group->setObjectName(QStringLiteral("RemoteGroup"));
    // Without the frame the group hangs on the window, so kFrameBTop is added to its top to keep
    // it where it would stand inside the frame.
    group->setGeometry(TwipsRect(kRemoteGroup.Left, kRemoteGroup.Top + (frameB != nullptr ? 0 : kFrameBTop),
                                 kRemoteGroup.Width, kRemoteGroup.Height));
    check73_ = MakeCheck(group, "Check73", "Textzeilen Remote", 0, 0, 2040, 240);
    status1_ = MakeLabel(group, "lblremstat1", "", 2100, 0, 900, 240);
    check75_ = MakeCheck(group, "Check75", "Display Remote", 0, 240, 2040, 240);
    status2_ = MakeLabel(group, "lblremstat2", "", 2100, 240, 900, 240);
    connect(check73_, &QCheckBox::clicked, this,
            [this](bool on) { form_.Prog().ClickCheck(CheckId::Check73, on); });
    connect(check75_, &QCheckBox::clicked, this,
            [this](bool on) { form_.Prog().ClickCheck(CheckId::Check75, on); });
}

void RemoteGroup::ShowForm(const FormState& form) {
    const std::array<QCheckBox*, 2> boxes{check73_, check75_};
    const std::array<CheckId, 2> ids{CheckId::Check73, CheckId::Check75};
    const std::array<QLabel*, 2> labels{status1_, status2_};
    // Index i ties the i-th box, id and label together, so LinkStatus[0] belongs to Check73 and
    // LinkStatus[1] to Check75.
    for (std::size_t i = 0; i < 2; ++i) {
        const CheckBoxState& state = form.Check(ids[i]);
        ShowChecked(boxes[i], state.Value);
        ShowEnabled(boxes[i], state.Enabled);
        ShowVisible(boxes[i], state.Visible);
        const auto& status = form.LinkStatus[i];
        ShowText(labels[i], Q(status.Text));
        // Colours are set only when the status asks for them; an uncoloured status leaves the
        // label's colours as this call found them.
        if (status.Coloured)
            ShowColours(labels[i], ToQColor(status.TextColour), kWindowGrey);
    }
}

} // namespace qrt::ui
