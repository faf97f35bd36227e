/*
 * Builds FrameB's widgets once in the constructor and then repaints them from the program's state.
 * BuildRoles makes three role columns, each with a heading, a light and three clickable labels
 * whose clicks go straight to Form1's program, and BuildOptions binds the lists and check boxes
 * into FrameControls, which later shows them from a FormState. ShowRefresh and ShowIndicators feed
 * indicator output to the lights and role labels, and ShowForm repaints the controls and the roles
 * from the run context. ShowRoles keeps the last roles and restart flag, so a call with unchanged
 * values touches no widget.
 */
#include "ui/SettingsFrame.h"

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// Three columns above kFrameBReservedTop (twips within FrameB): the role columns with the light
// and the demo box, the run-option lists with the automatic options, and a column of boxes. The
// boxes of all columns share the rows of the right column.
constexpr int kRowHeight = 285;
// Rows step by kRowHeight: 60, 345, 630, 915, 1200, 1485. Row 0 holds the headings and lights,
// rows 1..3 the start, stop and split labels, rows 4 and 5 the lower options; the last row ends at
// 1485 + 285 = 1770, which the static_assert checks against kFrameBReservedTop.
constexpr std::array<int, 6> kRows = {60, 345, 630, 915, 1200, 1485};

constexpr int kRolesLeft = 90;
constexpr int kRoleColumnPitch = 855;
constexpr int kRoleWidth = 810;
constexpr int kRoleHeight = 255;
constexpr int kHeadingWidth = 495;
constexpr int kLedSize = 180;

constexpr int kListLabelLeft = 2790;
constexpr int kListLabelWidth = 945;
constexpr int kListLeft = 3795;
constexpr int kListWidth = 990;
constexpr int kListHeight = 330;
// The three lists step by 390, their height of 330 plus a gap of 60.
constexpr std::array<int, 3> kListRows = {60, 450, 840};

constexpr int kBoxesLeft = 4875;
constexpr int kBoxesWidth = 1440;

static_assert(kRows.back() + kRowHeight <= kFrameBReservedTop,
              "FrameB's options stay above the reserved groups");

const std::array<const char*, 3> kHeadingNames = {"Label1_14", "Label1_15", "Label1_16"};
const std::array<const char*, 3> kHeadings = {"LS-A:", "LS-B:", "LS-C:"};
const std::array<const char*, 3> kLedNames = {"ledA", "ledB", "ledC"};
const std::array<const char*, 3> kRoleArrays = {"LabLS_A_", "LabLS_B_", "LabLS_C_"};

// Caption of the first label of each role column.
QString StartCaption(bool restart) {
    return restart ? QStringLiteral("Re-Start") : QStringLiteral("Start");
}

} // namespace

SettingsFrame::SettingsFrame(Form1& form, QWidget* parent) : QWidget(parent), form_(form), controls_(form) {
    setObjectName(QStringLiteral("FrameB"));
    setGeometry(TwipsRect(0, kFrameBTop, 6410, kFrameBHeight));
    SetBackground(this, kWindowGrey);
    BuildRoles();
    BuildOptions();
}

void SettingsFrame::BuildRoles() {
    for (int b = 0; b < 3; ++b) {
        const auto i = static_cast<std::size_t>(b);
        // Column b starts at 90, 945 and 1800.
        const int left = kRolesLeft + b * kRoleColumnPitch;
        MakeLabel(this, kHeadingNames[i], kHeadings[i], left, kRows[0], kHeadingWidth, kRowHeight);
        // The light stands 30 twips right of the heading and is centred in row 0: 60 + (285 - 180)
        // / 2 = 112 with integer division.
        leds_[i] = new BarrierLed(this, kLedNames[i], left + kHeadingWidth + 30,
                                  kRows[0] + (kRowHeight - kLedSize) / 2, kLedSize);
        const std::array<const char*, 3> captions = {"Start", "Stopp", "Zw-Zeit"};
        for (int r = 0; r < 3; ++r) {
            const auto j = static_cast<std::size_t>(r);
            // Names run LabLS_A_1 .. LabLS_C_3, so the 1-based suffix matches the index passed to
            // ClickRoleLabel.
            const std::string name = std::string(kRoleArrays[i]) + std::to_string(r + 1);
            auto* label =
                new FrameLabel(this, name, captions[j], left, kRows[j + 1], kRoleWidth, kRoleHeight);
            // Starting look of a role that is off; ShowRoles swaps the two colours for a role that
            // is on.
            ShowColours(label, ToQColor(ColourYellow), ToQColor(ColourDarkGrey));
            roles_[i][j] = label;
            const auto barrier = static_cast<Barrier>(b);
            // barrier and r are captured by value, as the loop variables change after the lambda
            // is made.
            connect(label, &FrameLabel::Clicked, this,
                    [this, barrier, r] { form_.Prog().ClickRoleLabel(barrier, r + 1); });
            // Only column C reacts to a press, and only to the right button; any other button's
            // press is ignored.
            if (barrier == Barrier::C) {
                connect(label, &FrameLabel::Pressed, this, [this](Qt::MouseButton button) {
                    if (button == Qt::RightButton)
                        form_.Prog().RightPressRoleLabelC();
                });
            }
        }
    }
    // The light of the start release, right under LS-B and LS-C.
    const int buttonTop = kRows[4] - 15;
    // Bind ties each button to its ButtonId, so FrameControls carries its click to the program.
    controls_.Bind(MakeButton(this, "Command20_0", "A+", 1485, buttonTop, 555, 300), ButtonId::Command20_0);
    controls_.Bind(MakeButton(this, "Command20_1", "A-", 2100, buttonTop, 555, 300), ButtonId::Command20_1);
}

void SettingsFrame::BuildOptions() {
    // Places a box in kRows[row], kRowHeight tall, and returns Bind's result, which the DEMO box
    // below keeps to recolour it.
    auto check = [this](CheckId id, const char* caption, int left, int row, int width) {
        return controls_.Bind(new FrameCheckBox(this, ControlName(id), caption, left,
                                                kRows[static_cast<std::size_t>(row)], width, kRowHeight),
                              id);
    };
    // Puts the caption label and the combo on the same kListRows row: the label spans 2790..3735,
    // the combo starts 60 twips later at 3795.
    auto list = [this](ListId id, const char* labelName, const char* caption, int row,
                       const std::vector<ListEntry>& entries) {
        const int top = kListRows[static_cast<std::size_t>(row)];
        MakeLabel(this, labelName, caption, kListLabelLeft, top, kListLabelWidth, kListHeight);
        controls_.Bind(MakeCombo(this, ControlName(id), kListLeft, top, kListWidth, kListHeight), id,
                       entries);
    };

    // Row 4 of the left column, the row of the A+ and A- buttons.
    check(CheckId::Check07, "RE-Start", kRolesLeft, 4, 1080);
    // "DEMO" while demo mode is offered, the add-on list otherwise: one place for both.
    QCheckBox* demo = check(CheckId::CheckSP, "DEMO", kRolesLeft, 5, 1800);
    // The palette is copied and changed, so only the DEMO box gets green text.
    QPalette green = demo->palette();
    green.setColor(QPalette::WindowText, ToQColor(ColourGreen));
    demo->setPalette(green);
    // Takes the same rectangle as CheckSP.
    check(CheckId::CheckSD, "Software Module", kRolesLeft, 5, 1800);

    list(ListId::Combo1, "Label1_0", "CD-Zeit:", 0, CountdownList());
    list(ListId::Combo3, "Label1_2", "StSpVerzg.:", 1, LockTimeList());
    list(ListId::Combo4, "Label1_1", "Auto-Zeit:", 2, AutoTimeList());
    // The automatic options reach 2790 + 1965 = 4755, left of the box column at 4875.
    check(CheckId::Check02, "Auto Reset", kListLabelLeft, 4, 1965);
    check(CheckId::Check03, "Auto Freig.", kListLabelLeft, 5, 1965);

    // The right column fills all six kRows, one box each.
    check(CheckId::Check04, "Anz: 99:59.99", kBoxesLeft, 0, kBoxesWidth);
    check(CheckId::Check05, "Anz: 9999.99", kBoxesLeft, 1, kBoxesWidth);
    check(CheckId::Check01, "Vordergrund", kBoxesLeft, 2, kBoxesWidth);
    check(CheckId::Check06, "Auto Save", kBoxesLeft, 3, kBoxesWidth);
    check(CheckId::Check71, "Erweitert", kBoxesLeft, 4, kBoxesWidth);
    check(CheckId::Check70, "Sound  cfg.", kBoxesLeft, 5, kBoxesWidth);
}

void SettingsFrame::ShowRoles(const std::array<BarrierRole, 3>& roles, bool restart) {
    // rolesShown_ starts false, so the first call always paints even when the roles equal the
    // default shownRoles_.
    if (rolesShown_ && roles == shownRoles_ && restart == shownRestart_)
        return;
    const QColor yellow = ToQColor(ColourYellow), grey = ToQColor(ColourDarkGrey);
    for (std::size_t b = 0; b < 3; ++b) {
        const std::array<bool, 3> on = {roles[b].Start, roles[b].Stop, roles[b].Split};
        for (std::size_t r = 0; r < 3; ++r)
            ShowColours(roles_[b][r], on[r] ? grey : yellow, on[r] ? yellow : grey); // inverted while on
        // The Start caption is rewritten in every column whenever anything here changes, not just
        // when restart changes.
        ShowText(roles_[b][0], StartCaption(restart));
    }
    // The cache is updated only after all nine labels are painted.
    shownRoles_ = roles;
    shownRestart_ = restart;
    rolesShown_ = true;
}

void SettingsFrame::ShowIndicators(const IndicatorOutput& out) {
    for (std::size_t b = 0; b < 3; ++b)
        leds_[b]->SetLit(out.Ui.Led[b]);
    ShowRoles(out.Roles, out.RestartEnabled);
    // Only a change of Check04's permission restricts or frees the box, then repaints the form's
    // controls so the box shows the new state at once.
    if (out.Ui.Check04Enabled != check04Allowed_) {
        check04Allowed_ = out.Ui.Check04Enabled;
        controls_.Restrict(CheckId::Check04, check04Allowed_);
        controls_.ShowForm(form_.Prog().Form());
    }
}

void SettingsFrame::ShowRefresh(const RefreshOutput& out) {
    // A refresh carries nothing else this frame needs.
    ShowIndicators(out.Indicators);
}

void SettingsFrame::ShowForm(const FormState& form) {
    controls_.ShowForm(form);
    // The roles come from the run context rather than from the FormState; the cache in ShowRoles
    // keeps this cheap when they are unchanged.
    const RunContext& ctx = form_.Prog().Context();
    ShowRoles(ctx.BarrierRoles, ctx.RestartEnabled);
}

} // namespace qrt::ui
