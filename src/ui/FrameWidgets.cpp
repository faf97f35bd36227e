/*
 * Builds the small widgets and write helpers that the settings and add-on frames are made of,
 * placed in twips, and binds their boxes, lists and buttons to the program that Form1 holds.
 * Operator input leaves through the lambdas set up by Bind, which call ClickCheck, SelectRow or
 * ClickButton on Prog(). The program's form state comes back through ShowForm, which writes each
 * bound control with the Show* helpers. Those helpers compare before they write, and the ones that
 * change a value block the control's signals, so a write by the program never reaches the bound
 * lambdas again. Restrict adds a per-box enabled condition that ShowForm combines with the form's
 * own flag.
 */
#include "ui/FrameWidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

// --- FrameLabel -----------------------------------------------------------------------------------

FrameLabel::FrameLabel(QWidget* parent, std::string_view name, std::string_view text, int left, int top,
                       int width, int height)
    : QLabel(Q(text), parent) {
    setObjectName(Q(name));
    setGeometry(TwipsRect(left, top, width, height));
    setAlignment(Qt::AlignCenter);
}

// Accepting the press keeps it at this label instead of letting it propagate to the parent widget.
void FrameLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        leftDown_ = true;
    // leftDown_ is set before the signal goes out, so a release that arrives while a handler runs
    // a nested event loop still finds the press recorded.
    emit Pressed(event->button()); // may re-enter the event loop
}

void FrameLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // A click needs both the press and the release on this label. Pressing here, dragging off and
    // releasing outside rect() gives no Clicked.
    const bool click = leftDown_ && rect().contains(event->position().toPoint());
    // Cleared on every left release, so a later release without a fresh press on the label is not
    // taken as a click.
    leftDown_ = false;
    if (click)
        emit Clicked();
}

// --- BarrierLed -----------------------------------------------------------------------------------

BarrierLed::BarrierLed(QWidget* parent, std::string_view name, int left, int top, int size)
    : QWidget(parent) {
    setObjectName(Q(name));
    setGeometry(TwipsRect(left, top, size, size));
    setAttribute(Qt::WA_TransparentForMouseEvents); // a press reaches the frame below
}

void BarrierLed::SetLit(bool lit) {
    // An unchanged state returns early and schedules no repaint.
    if (lit == lit_)
        return;
    lit_ = lit;
    update();
}

void BarrierLed::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0), 1.0));
    p.setBrush(lit_ ? QBrush(ToQColor(ColourRed)) : QBrush(Qt::NoBrush));
    // Pulling the ellipse in by half a pixel keeps the 1-pixel pen stroke inside the widget, so
    // its edges are not clipped.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// --- FrameCheckBox --------------------------------------------------------------------------------

FrameCheckBox::FrameCheckBox(QWidget* parent, std::string_view name, std::string_view caption, int left,
                             int top, int width, int height, bool wrap)
    : QCheckBox(Q(caption), parent), wrap_(wrap) {
    setObjectName(Q(name));
    setGeometry(TwipsRect(left, top, width, height));
    setFocusPolicy(Qt::TabFocus);
    DarkIndicator(this);
}

// Without wrap the stock painting is used. With wrap, only the indicator is drawn through the
// style, and the caption is drawn by hand with word wrap in the rest of the rectangle.
void FrameCheckBox::paintEvent(QPaintEvent* event) {
    if (!wrap_) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    option.rect = indicator;
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    // The caption starts 5 pixels right of the indicator and uses the full height, vertically
    // centred, so two lines fit.
    const QRect textRect = rect().adjusted(indicator.right() + 5, 0, 0, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
}

bool FrameCheckBox::hitButton(const QPoint& pos) const {
    // Any point inside the widget counts as a hit, including the wrapped caption that the style's
    // own hit area would not cover.
    return rect().contains(pos);
}

// --- CaptionFrame ---------------------------------------------------------------------------------

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const QString caption = title();
    // The top line runs at half the font height, through the middle of the caption. With no
    // caption the rectangle starts at the top edge.
    const int lineTop = caption.isEmpty() ? 0 : metrics.height() / 2;
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, lineTop, width() - 1, height() - 1 - lineTop));
    if (caption.isEmpty())
        return;
    // The caption box starts 6 pixels in and is 4 pixels wider than the text. Filling it with the
    // window colour erases the frame line behind the caption.
    const QRect captionRect(6, 0, metrics.horizontalAdvance(caption) + 4, metrics.height());
    p.fillRect(captionRect, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(captionRect, Qt::AlignCenter, caption);
}

// --- Helpers --------------------------------------------------------------------------------------

QGroupBox* MakeFrame(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                     int width, int height) {
    auto* frame = new CaptionFrame(Q(caption), parent);
    frame->setObjectName(Q(name));
    frame->setGeometry(TwipsRect(left, top, width, height));
    SetBackground(frame, kWindowGrey);
    return frame;
}

// A left edge of 0 or less hides the frame without touching its geometry. Otherwise the geometry
// is set only when it differs, which avoids a relayout on every refresh.
void PlaceAddonFrame(QWidget* frame, std::int32_t left, bool upperRow, int width) {
    if (left > 0) {
        const QRect place = upperRow ? TwipsRect(left, kAddonUpperTop, width, kAddonUpperHeight)
                                     : TwipsRect(left, kAddonLowerTop, width, kAddonLowerHeight);
        if (frame->geometry() != place)
            frame->setGeometry(place);
    }
    ShowVisible(frame, left > 0);
}

void ShowText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

void ShowVisible(QWidget* widget, bool visible) {
    // isHidden() equal to visible means the widget is in the other state. For example, a hidden
    // widget asked to be visible gets setVisible(true).
    if (widget->isHidden() == visible)
        widget->setVisible(visible);
}

void ShowEnabled(QWidget* widget, bool enabled) {
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

void ShowChecked(QAbstractButton* box, bool checked) {
    if (box->isChecked() == checked)
        return;
    // The blocker silences all of the box's signals until the end of the scope, toggled included,
    // not only clicked.
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void ShowRow(QComboBox* list, int row) {
    // A row past the end becomes -1, no selection. For example, with 3 entries, row 5 clears the
    // list.
    if (row >= list->count())
        row = -1;
    if (list->currentIndex() == row)
        return;
    const QSignalBlocker block(list);
    list->setCurrentIndex(row);
}

void ShowColours(QLabel* label, const QColor& text, const QColor& fill) {
    QPalette p = label->palette();
    // This returns early only when the fill is already on and both colours match, so the first
    // call on a label always sets the palette.
    if (label->autoFillBackground() && p.color(QPalette::WindowText) == text &&
        p.color(QPalette::Window) == fill)
        return;
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, fill);
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

// --- FrameControls --------------------------------------------------------------------------------

QCheckBox* FrameControls::Bind(QCheckBox* box, CheckId id) {
    // The pair is kept so that ShowForm can write this box from the form state.
    checks_.emplace_back(id, box);
    // clicked comes only from the operator (and from the keyboard), never from setChecked.
    QObject::connect(box, &QCheckBox::clicked, box, [this, id](bool checked) {
        form_.Prog().ClickCheck(id, checked); // may re-enter
        ShowForm(form_.Prog().Form());
    });
    return box;
}

QComboBox* FrameControls::Bind(QComboBox* list, ListId id, const std::vector<ListEntry>& entries) {
    lists_.emplace_back(id, list);
    {
        // The entries are added with signals blocked. Index -1 leaves no row chosen until the
        // first ShowForm writes one.
        const QSignalBlocker block(list);
        for (const ListEntry& entry : entries)
            list->addItem(Q(entry.Text), entry.Value);
        list->setCurrentIndex(-1);
    }
    QObject::connect(list, &QComboBox::activated, list, [this, id](int row) {
        form_.Prog().SelectRow(id, row); // may re-enter
        ShowForm(form_.Prog().Form());
    });
    return list;
}

QPushButton* FrameControls::Bind(QPushButton* button, ButtonId id) {
    // Buttons hold no state, so no ShowForm follows the click.
    QObject::connect(button, &QPushButton::clicked, button, [this, id] {
        form_.Prog().ClickButton(id); // may re-enter
    });
    return button;
}

// Each id keeps one entry, so a later call for the same id replaces the earlier value instead of
// adding a second condition.
void FrameControls::Restrict(CheckId id, bool enabled) {
    for (auto& [restrictedId, on] : restricted_) {
        if (restrictedId == id) {
            on = enabled;
            return;
        }
    }
    restricted_.emplace_back(id, enabled);
}

void FrameControls::ShowForm(const FormState& form) {
    for (auto [id, box] : checks_) {
        const CheckBoxState& state = form.Check(id);
        bool enabled = state.Enabled;
        // A box is enabled only when the form and every restriction for it allow it. For example,
        // form enabled true with Restrict(id, false) gives a disabled box.
        for (auto [restrictedId, on] : restricted_)
            if (restrictedId == id)
                enabled = enabled && on;
        ShowChecked(box, state.Value);
        ShowEnabled(box, enabled);
        ShowVisible(box, state.Visible);
    }
    for (auto [id, list] : lists_)
        ShowRow(list, form.Row(id));
}

} // namespace qrt::ui
