/*
 * Builds PicJ, the display settings panel, and mirrors FormState into it. The constructor fills
 * Combo9 and Combo12 from InitControls and makes the option pairs Option2 and Option3, the latter
 * inside Picture8 beside Combo12. Each user choice goes to Program as a row or option index.
 * ShowForm sets those controls from the form while PicJ is shown. ShowRefresh shows Label3 while
 * the display port is unavailable.
 */
#include "ui/DisplaysPanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

#include "config/ControlLists.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/PanelWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

constexpr int kLeft = 60;
constexpr int kOptionWidth = 3450;
constexpr int kOptionHeight = 255;

// Two option buttons that exclude each other and report the user's choice.
std::array<QRadioButton*, 2> MakeOptionPair(QWidget* parent, Form1& form, OptionId id,
                                            const std::array<const char*, 2>& captions,
                                            const std::array<QRect, 2>& places) {
    // The group belongs to the parent widget, so Qt deletes it with the buttons. It makes the pair
    // exclusive, with ids 0 and 1.
    auto* group = new QButtonGroup(parent);
    std::array<QRadioButton*, 2> pair{};
    for (int i = 0; i < 2; ++i) {
        // The object name is the option's control name with _0 or _1 appended.
        const std::string name = std::string(ControlName(id)) + "_" + std::to_string(i);
        const QRect& r = places[static_cast<std::size_t>(i)];
        auto* option = MakeOption(parent, name, captions[static_cast<std::size_t>(i)], r.x(), r.y(),
                                  r.width(), r.height());
        group->addButton(option, i);
        // clicked, unlike toggled, is not emitted by setChecked, so only the user's choice reaches
        // Program. The lambda keeps a reference to form, which must outlive the buttons.
        QObject::connect(option, &QRadioButton::clicked, parent,
                         [&form, id, i] { form.Prog().SelectOption(id, i); });
        pair[static_cast<std::size_t>(i)] = option;
    }
    return pair;
}

} // namespace

DisplaysPanel::DisplaysPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicJ"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);
    const ControlLists lists = InitControls();

    MakeLabel(this, "Label1_18", "Displays:", kLeft, 60, 840, 300);
    combo9_ = MakeCombo(this, "Combo9", kLeft + 840, 60, 780, 300);
    FillCombo(combo9_, lists.Combo9);
    // activated is emitted only for a choice made by the user, so setting the row in ShowForm does
    // not report back to Program.
    connect(combo9_, &QComboBox::activated, this,
            [this](int row) { form_.Prog().SelectRow(ListId::Combo9, row); });

    // Rectangles hold twips here; MakeOption converts.
    option2_ = MakeOptionPair(
        this, form_, OptionId::Option2,
        {"Gleiche Schnittstelle (QRT7 Standard)", "Sepatate  Schnittstelle (QRT7 USB)"},
        {QRect(kLeft, 450, kOptionWidth, kOptionHeight), QRect(kLeft, 735, kOptionWidth, kOptionHeight)});

    picture8_ = new QFrame(this);
    picture8_->setObjectName(QStringLiteral("Picture8"));
    // Picture8 holds Combo12 and the baud options. It stays hidden until the form's Picture8 flag
    // shows it.
    picture8_->setGeometry(TwipsRect(kLeft, 1065, kOptionWidth, 705));
    picture8_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MakeLabel(picture8_, "LabCom12", "Com-Nummer:", 90, 75, 1170, 300);
    combo12_ = MakeCombo(picture8_, "Combo12", 1260, 75, 1050, 300);
    FillCombo(combo12_, lists.Combo12);
    connect(combo12_, &QComboBox::activated, this,
            [this](int row) { form_.Prog().SelectRow(ListId::Combo12, row); });
    option3_ = MakeOptionPair(picture8_, form_, OptionId::Option3, {"19200 BD", "57600 BD"},
                              {QRect(90, 405, 1170, kOptionHeight), QRect(1260, 405, 1170, kOptionHeight)});
    picture8_->hide();

    // Placed right of the option column. Its left edge is 60 + 3450 + 120 = 3630 twips, and its
    // right edge stops 60 twips short of the panel's right side.
    label3_ = MakeLabel(this, "Label3", "Schnittstelle nicht verfügbar", kLeft + kOptionWidth + 120, 1140,
                        kPanelWidth - kLeft - kOptionWidth - 180, 255);
    SetTextColour(label3_, ToQColor(ColourRed));
    label3_->hide();

    // Right-aligned: its right edge stops 60 twips short of the panel's right side.
    auto* close = MakeButton(this, "Command28", "Schließen", kPanelWidth - 60 - 1050, 1455, 1050, 315);
    connect(close, &QPushButton::clicked, this, [this] { form_.Prog().ClickButton(ButtonId::Command28); });
    hide();
}

void DisplaysPanel::ShowForm(const FormState& form) {
    ShowPanel(this, form.PicJ);
    if (!form.PicJ)
        return;
    SetComboRow(combo9_, form.Row(ListId::Combo9));
    SetComboRow(combo12_, form.Row(ListId::Combo12));
    // Each option index checks the button with the same index. For example, Option2 at 1 checks
    // the separate-interface button and unchecks the standard one.
    const int port = form.Option(OptionId::Option2);
    const int baud = form.Option(OptionId::Option3);
    for (int i = 0; i < 2; ++i) {
        SetCheckedIfChanged(option2_[static_cast<std::size_t>(i)], port == i);
        SetCheckedIfChanged(option3_[static_cast<std::size_t>(i)], baud == i);
    }
    // Only Picture8's visibility is changed here. Combo12 and the baud options inside it are set
    // in any case, so they are current when it appears.
    SetVisibleIfChanged(picture8_, form.Picture8);
}

void DisplaysPanel::ShowRefresh(const RefreshOutput& out) {
    // Driven by the refresh output rather than by ShowForm, so the warning can change between form
    // updates.
    SetVisibleIfChanged(label3_, out.DisplayPortUnavailable);
}

} // namespace qrt::ui
