/*
 * Builds the extended settings panel PicB in three columns and mirrors the program's FormState
 * into it. Each check box, combo and source line edit forwards the user's action straight to
 * form_.Prog(). ShowForm writes the computed state back and touches a widget only where its value
 * differs. The checks_ and combos_ arrays are indexed by CheckId and ListId, so slots for controls
 * that live on other panels stay null and are skipped. The web box and the broker group share the
 * two rows below "Endzeit" with Check12 and Check13. ShowForm records which of those rows are
 * taken, and PlaceOwnRows, also run when a web service attaches, hands out the rest.
 */
#include "ui/ExtendedPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "app/ChosenProgramName.h"
#include "config/ControlLists.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/MqttGroup.h"
#include "ui/PanelWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"
#include "ui/WebLanBox.h"

namespace qrt::ui {

namespace {

// Three columns in twips within PicB: the clipboard group, the run options with the two buttons,
// the remote names.
constexpr int kColumn1 = 60;
constexpr int kColumn1Width = 1770;
constexpr int kColumn2 = 1920;
constexpr int kColumn2LabelWidth = 900;
constexpr int kColumn2ComboWidth = 1050;
constexpr int kColumn3 = 3990;
// 6225 - 60 = 6165, the same 60-twip margin on the right that kColumn1 keeps on the left.
constexpr int kColumn3Right = kPanelWidth - 60;
constexpr int kSourceLabelWidth = 810;
constexpr int kCheckHeight = 225;
constexpr int kComboHeight = 300;
constexpr int kTextHeight = 285;

// The two rows under "Endzeit": Check12's and Check13's while the speed and the points add-on (or
// demo mode) show them. "Anzeige im Netz" and then the broker's row take those they leave free, in
// this order. The lower row reaches to just above "Anzahl:" (1425).
struct AddonRow {
    int Top;
    int Height;
};
// The rows match the tops of Check12 (915) and Check13 (1140). The lower row ends at 1140 + 255 =
// 1395, leaving 30 twips.
constexpr std::array<AddonRow, 2> kAddonRows = {{{915, kCheckHeight}, {1140, 255}}};

} // namespace

// BuildClipboardGroup creates webLan_ before the connect below. Any ServiceAttached emitted by its
// Attach call therefore comes before the connection and never reaches PlaceOwnRows, which
// dereferences mqtt_ while mqtt_ is still null.
ExtendedPanel::ExtendedPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicB"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);
    BuildClipboardGroup();
    BuildRunOptions();
    BuildRemoteGroup();
    mqtt_ = new MqttGroup(this); // the broker publisher: "MQTT..." and its status
    connect(webLan_, &WebLanBox::ServiceAttached, this, [this] { PlaceOwnRows(); });
    // Starts hidden; ShowForm shows it only while form.PicB is set.
    hide();
}

// Registers the box in checks_ at its id's index so ShowForm can mirror FormState.Checks into it.
// QCheckBox::clicked fires for user toggles but not for setChecked, so ShowForm's mirroring is not
// sent back to the program.
QCheckBox* ExtendedPanel::Check(CheckId id, const char* caption, int left, int top, int width) {
    auto* box = MakeCheck(this, ControlName(id), caption, left, top, width, kCheckHeight);
    connect(box, &QCheckBox::clicked, this, [this, id](bool on) { form_.Prog().ClickCheck(id, on); });
    checks_[Index(id)] = box;
    return box;
}

// QComboBox::activated fires only on a user's choice, not on a programmatic index change, so
// SetComboRow in ShowForm does not re-send the row.
QComboBox* ExtendedPanel::Combo(ListId id, int left, int top, int width) {
    auto* combo = MakeCombo(this, ControlName(id), left, top, width, kComboHeight);
    connect(combo, &QComboBox::activated, this, [this, id](int row) { form_.Prog().SelectRow(id, row); });
    combos_[Index(id)] = combo;
    return combo;
}

// The five checks stand 225 twips apart from 240, one check's height each, so Check12 and Check13
// sit exactly on kAddonRows.
void ExtendedPanel::BuildClipboardGroup() {
    MakeLabel(this, "LabClipboard", "Clipboard Inhalt:", kColumn1, 30, kColumn1Width, 195);
    Check(CheckId::Check09, "Eingabetext", kColumn1, 240, kColumn1Width);
    Check(CheckId::Check10, "Zwischenzeit(en)", kColumn1, 465, kColumn1Width);
    Check(CheckId::Check11, "Endzeit", kColumn1, 690, kColumn1Width);
    Check(CheckId::Check12, "Geschwindigk.", kColumn1, 915, kColumn1Width);
    Check(CheckId::Check13, "Strafzeit", kColumn1, 1140, kColumn1Width);
    MakeLabel(this, "Label1_8", "Anzahl:", kColumn1, 1425, 660, kComboHeight);
    FillCombo(Combo(ListId::Combo5, kColumn1 + 660, 1425, 720), InitControls().Combo5);
    // Attaching here covers a web service set before this panel was built; Form1::AttachWeb
    // attaches one that arrives later.
    webLan_ = new WebLanBox([this] { form_.ShowWebShare(); }, this);
    if (form_.Web() != nullptr)
        webLan_->Attach(*form_.Web());
}

void ExtendedPanel::BuildRunOptions() {
    const ControlLists lists = InitControls();
    Check(CheckId::Check74, "Warnungen", kColumn2, 15, kColumn2LabelWidth + kColumn2ComboWidth);
    Check(CheckId::Check77, "Stopp-Taste", kColumn2, 240, kColumn2LabelWidth + kColumn2ComboWidth);
    const int comboLeft = kColumn2 + kColumn2LabelWidth;
    MakeLabel(this, "Label1_7", "ZwZ-Anz.:", kColumn2, 480, kColumn2LabelWidth, kComboHeight);
    FillCombo(Combo(ListId::Combo2, comboLeft, 480, kColumn2ComboWidth), lists.Combo2);
    MakeLabel(this, "Label1_5", "LS-settime:", kColumn2, 795, kColumn2LabelWidth, kComboHeight);
    FillCombo(Combo(ListId::Combo6, comboLeft, 795, kColumn2ComboWidth), lists.Combo6);
    MakeLabel(this, "Label1_6", "LS-reltime:", kColumn2, 1110, kColumn2LabelWidth, kComboHeight);
    FillCombo(Combo(ListId::Combo7, comboLeft, 1110, kColumn2ComboWidth), lists.Combo7);

    // The two buttons share the column's 900 + 1050 = 1950 twips with a 60-twip gap: (1950 - 60) /
    // 2 = 945 each. The second button starts at 1920 + 945 + 60 = 2925 and ends at 3870.
    const int buttonWidth = (kColumn2LabelWidth + kColumn2ComboWidth - 60) / 2;
    auto* displays = MakeButton(this, "Command29", "Displays", kColumn2, 1500, buttonWidth, 315);
    auto* close =
        MakeButton(this, "Command27", "Schließen", kColumn2 + buttonWidth + 60, 1500, buttonWidth, 315);
    // Both buttons only report their id; the program decides what opening the displays panel or
    // closing this one does.
    connect(displays, &QPushButton::clicked, this, [this] { form_.Prog().ClickButton(ButtonId::Command29); });
    connect(close, &QPushButton::clicked, this, [this] { form_.Prog().ClickButton(ButtonId::Command27); });
}

void ExtendedPanel::BuildRemoteGroup() {
    MakeLabel(this, "LabRemote", "Remote durch Programm:", kColumn3, 30, kColumn3Right - kColumn3, 195);
    constexpr int kBrowseWidth = 345;
    // 6165 - 3990 - 345 - 45 = 1785 twips wide, leaving a 45-twip gap before the "..." button at
    // 6165 - 345 = 5820.
    lblsrc1_ =
        MakeLabel(this, "Lblsrc1", "", kColumn3, 270, kColumn3Right - kColumn3 - kBrowseWidth - 45, 270);
    lblsrc1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblsrc1_->setIndent(3);
    auto* browse = MakeButton(this, "Command31", "...", kColumn3Right - kBrowseWidth, 255, kBrowseWidth, 300);
    connect(browse, &QPushButton::clicked, this, [this] { ChooseRemoteProgram(); });

    // Four rows 315 twips apart: tops 600, 915, 1230 and 1545. They get labels
    // Label1_10..Label1_13 and edits Text3..Text6, and i is the index EditRemoteName receives.
    for (int i = 0; i < 4; ++i) {
        const int top = 600 + i * 315;
        const std::string label = "Label1_" + std::to_string(10 + i);
        const std::string caption = "Source " + std::to_string(i + 1) + ": ";
        MakeLabel(this, label, caption, kColumn3, top, kSourceLabelWidth, kTextHeight);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Text%1").arg(3 + i));
        edit->setGeometry(TwipsRect(kColumn3 + kSourceLabelWidth, top,
                                    kColumn3Right - kColumn3 - kSourceLabelWidth, kTextHeight));
        edit->setMaxLength(static_cast<int>(kRemoteNameLength));
        SetTextColour(edit, QColor(0, 0, 0));
        // textEdited fires only for the user's typing, not for setText, so ShowForm's updates are
        // not echoed back.
        connect(edit, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { form_.Prog().EditRemoteName(i, text.toStdString()); });
        sources_[static_cast<std::size_t>(i)] = edit;
    }
}

// The dialog is modal, and the program is always told the outcome: the chosen path, or nullopt
// when the dialog was cancelled or nothing was selected.
void ExtendedPanel::ChooseRemoteProgram() {
    QFileDialog dialog(this, Q(kRemoteDialogTitle));
    dialog.setObjectName(QStringLiteral("RemoteProgramDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
#ifdef Q_OS_WIN
    dialog.setDirectory(QStringLiteral("C:\\"));
    dialog.setNameFilter(QStringLiteral("Programme (*.exe)"));
    dialog.selectFile(QStringLiteral("*.exe"));
#else
    // Any program: executable files, whatever their names.
    dialog.setDirectory(QStringLiteral("/usr/bin"));
    // Executable lists only files with execute permission, and AllDirs keeps every directory
    // listed for navigation regardless of the name filter.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    dialog.setNameFilter(QStringLiteral("Programme (*)"));
#endif
    std::optional<std::string> chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().front().toStdString();
    form_.Prog().ChooseRemoteProgram(chosen);
}

// Rows are given out in kAddonRows order, skipping those rowTaken_ marks, and next moves past each
// row handed out, so the web box and the broker never get the same row. For example, with only
// Check12 visible and a web service present, the web box gets row 1 (1140) and the broker gets
// none. A part without a row is still placed at 915 with false as the last argument.
void ExtendedPanel::PlaceOwnRows() {
    std::size_t next = 0;
    const auto nextFree = [&]() -> const AddonRow* {
        while (next < kAddonRows.size() && rowTaken_[next])
            ++next;
        return next < kAddonRows.size() ? &kAddonRows[next++] : nullptr;
    };
    // "Anzeige im Netz" first (without a row, its switch is in the window "Anzeige im Browser"),
    // then the broker's row (without one, it is in the information dialog Form2).
    if (webLan_->HasService()) {
        const AddonRow* row = nextFree();
        // The web box keeps a check's height even in the 255-high lower row; only the broker takes
        // the row's own height.
        webLan_->Place(kColumn1, row != nullptr ? row->Top : kAddonRows[0].Top, kColumn1Width, kCheckHeight,
                       row != nullptr);
    }
    const AddonRow* row = nextFree();
    mqtt_->Place(kColumn1, row != nullptr ? row->Top : kAddonRows[0].Top, kColumn1Width,
                 row != nullptr ? row->Height : kCheckHeight, row != nullptr);
}

void ExtendedPanel::ShowForm(const FormState& form) {
    // Computed before ShowPanel changes visibility, so this is true only on the call that takes
    // the panel from hidden to shown.
    const bool opening = form.PicB && !isVisibleTo(parentWidget());
    ShowPanel(this, form.PicB);
    // While hidden nothing else is updated; the opening call brings every control up to date.
    if (!form.PicB)
        return;
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        QCheckBox* box = checks_[i];
        if (box == nullptr)
            continue;
        const CheckBoxState& state = form.Checks[i];
        SetCheckedIfChanged(box, state.Value);
        SetEnabledIfChanged(box, state.Enabled);
        SetVisibleIfChanged(box, state.Visible);
    }
    for (std::size_t i = 0; i < combos_.size(); ++i)
        if (combos_[i] != nullptr)
            SetComboRow(combos_[i], form.Rows[i]);
    // Check12's and Check13's visibility decides which rows below "Endzeit" are free this time, so
    // the own rows move as the add-ons come and go.
    rowTaken_ = {form.Checks[Index(CheckId::Check12)].Visible, form.Checks[Index(CheckId::Check13)].Visible};
    PlaceOwnRows();
    SetTextIfChanged(lblsrc1_, Q(form.RemoteNames.TextRemoteApp));
    const std::array<const std::string*, 4> names = {
        &form.RemoteNames.TextRemoteTopic, &form.RemoteNames.TextRemoteItem,
        &form.RemoteNames.DisplayRemoteTopic, &form.RemoteNames.DisplayRemoteItem};
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        const QString text = Q(*names[i]);
        if (sources_[i]->text() != text) // setText would move the cursor of a box being typed in
            sources_[i]->setText(text);
    }
    // The focus goes to Text3 as the panel opens (the program asked before it was shown).
    if (opening)
        sources_[0]->setFocus(Qt::OtherFocusReason);
}

} // namespace qrt::ui
