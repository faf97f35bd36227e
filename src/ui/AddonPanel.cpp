/*
 * Builds PicD, the add-on list panel, and mirrors FormState into it. The constructor lays out the
 * head, the list Picture5 with kAddonListRows row labels, the scroll bar Scr3 and the hidden
 * ComFunc button. Row clicks, scrolling and ComFunc each go straight to Program. ShowForm only
 * hides the panel while PicD is off. Otherwise it copies the rows, the selected row, the scroll
 * position and the button caption and visibility from ShowAddonList.
 */
#include "ui/AddonPanel.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/PanelWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// Twips within PicD, in the rhythm of the sound panel's lists.
constexpr int kListLeft = 45;
constexpr int kListTop = 225;
constexpr int kBorder = 15;
constexpr int kRowHeight = 195;
constexpr int kRowWidth = 1800;
constexpr int kScrollWidth = 240;
// The rows and the scroll bar with a border on each side: 2*15 + 1800 + 240 = 2070 twips.
constexpr int kListWidth = 2 * kBorder + kRowWidth + kScrollWidth;
// The rows stacked plus a border above and below. With eight rows this is 2*15 + 8*195 = 1590
// twips.
constexpr int kListHeight = 2 * kBorder + kAddonListRows * kRowHeight;
constexpr int kComFuncWidth = 1260;

} // namespace

AddonPanel::AddonPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicD"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPicDHeight));
    SetBackground(this, kWindowGrey);

    MakeLabel(this, "HeadFunktion", "Funktion:", kListLeft + kBorder, 30, kRowWidth, 195,
              Qt::AlignLeft | Qt::AlignBottom);
    picture5_ = new ListBox(this, QStringLiteral("Picture5"),
                            TwipsRect(kListLeft, kListTop, kListWidth, kListHeight));
    for (int i = 0; i < kAddonListRows; ++i) {
        auto* row = new RowLabel(picture5_, QStringLiteral("Labrgnam_%1").arg(i), i);
        row->setGeometry(TwipsRect(kBorder, kBorder + i * kRowHeight, kRowWidth, kRowHeight));
        // Each row reports its own index, fixed at construction, so Program gets the visible row
        // number 0..kAddonListRows-1.
        connect(row, &RowLabel::Clicked, this, [this](int r) { form_.Prog().ClickAddonRow(r); });
        rows_[static_cast<std::size_t>(i)] = row;
    }
    scr3_ = new QScrollBar(Qt::Vertical, picture5_);
    scr3_->setObjectName(QStringLiteral("Scr3"));
    scr3_->setGeometry(TwipsRect(kBorder + kRowWidth, kBorder, kScrollWidth, kAddonListRows * kRowHeight));
    scr3_->setFocusPolicy(Qt::NoFocus);
    scr3_->setRange(0, 0); // four add-ons fit the eight rows
    connect(scr3_, &QScrollBar::valueChanged, this, [this](int v) { form_.Prog().ScrollAddonList(v); });

    comFunc_ = MakeButton(this, "ComFunc", "Aktivieren", kPanelWidth - 45 - kComFuncWidth, kListTop,
                          kComFuncWidth, 345);
    comFunc_->hide();
    connect(comFunc_, &QPushButton::clicked, this, [this] { form_.Prog().ClickButton(ButtonId::ComFunc); });
    hide();
}

void AddonPanel::ShowForm(const FormState& form) {
    ShowPanel(this, form.PicD);
    if (!form.PicD)
        return;
    // Rows and SelectedRow are read for every index of rows_. A SelectedRow outside that range
    // leaves every row unselected.
    const AddonListView list = ShowAddonList(form);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->ShowText(Q(list.Rows[i]));
        rows_[i]->SetSelected(static_cast<int>(i) == list.SelectedRow);
    }
    // The blocker keeps setValue from emitting valueChanged, so showing the stored position does
    // not call ScrollAddonList back into Program.
    if (scr3_->value() != form.Scr3) {
        const QSignalBlocker block(scr3_);
        scr3_->setValue(form.Scr3);
    }
    // Compared first, so an unchanged caption is not set again on each form update.
    if (comFunc_->text() != Q(list.ComFuncCaption))
        comFunc_->setText(Q(list.ComFuncCaption));
    SetVisibleIfChanged(comFunc_, list.ComFuncVisible);
}

void AddonPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        form_.DragWindow();
    // Accepting the event keeps the press from reaching the parent widget for any button.
    event->accept(); // the right button does nothing here
}

} // namespace qrt::ui
