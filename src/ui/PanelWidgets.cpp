/*
 * Implements the widgets shared by the panels over the run panel. RowLabel keeps the whole text in
 * full_ and fits it to its width again after each text change and each resize; its press, release
 * and double-click handlers share two flags so that only a plain left click emits Clicked. ListBox
 * takes the focus and gives keys to OnKey first. The free setters read the widget's current value
 * first and change it only on a difference, and the check box and combo setters block the widget's
 * signals so a program update does not look like the operator's input.
 */
#include "ui/PanelWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace qrt::ui {

RowLabel::RowLabel(QWidget* parent, const QString& name, int row) : QLabel(parent), row_(row) {
    setObjectName(name);
    setAutoFillBackground(true);
    setIndent(2);
    SetSelected(false);
}

// selected_ starts at -1, so the constructor's SetSelected(false) still sets the colours once;
// later calls with an unchanged state return early.
void RowLabel::SetSelected(bool selected) {
    if (selected_ == (selected ? 1 : 0))
        return;
    selected_ = selected ? 1 : 0;
    const QPalette app = QApplication::palette();
    QPalette p = palette();
    p.setColor(QPalette::Window, selected ? app.color(QPalette::Highlight) : kListRowBackground);
    p.setColor(QPalette::WindowText,
               selected ? app.color(QPalette::HighlightedText) : app.color(QPalette::WindowText));
    setPalette(p);
}

void RowLabel::ShowText(const QString& text) {
    if (text == full_)
        return;
    full_ = text;
    Fit();
}

// Runs after each ShowText and each resize, so the shortening follows the label's current width;
// the early checks keep text and tooltip from being set again when they are unchanged.
void RowLabel::Fit() {
    // The text starts after the indent; the rest of the contents is its room.
    const int room = contentsRect().width() - indent();
    const QString shown = fontMetrics().horizontalAdvance(full_) <= room
                              ? full_
                              : fontMetrics().elidedText(full_, Qt::ElideMiddle, room);
    if (text() != shown)
        setText(shown);
    // The tooltip is cleared once the whole text fits, so it appears only on a shortened row.
    const QString tip = shown == full_ ? QString() : full_;
    if (toolTip() != tip)
        setToolTip(tip);
}

void RowLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void RowLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore(); // to the list box
        return;
    }
    pressed_ = true;
    event->accept();
}

void RowLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A click needs a left press on this label and a release inside it. Dragging off before
    // release cancels it, and so does the release that follows a double-click.
    const bool click = pressed_ && !afterDoubleClick_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    afterDoubleClick_ = false;
    event->accept();
    if (click)
        emit Clicked(row_);
}

void RowLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The first click of the pair has selected the row already; its second release is no click.
    afterDoubleClick_ = true;
    event->accept();
    emit DoubleClicked(row_);
}

ListBox::ListBox(QWidget* parent, const QString& name, const QRect& geometry) : QFrame(parent) {
    setObjectName(name);
    setGeometry(geometry);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kListRowBackground);
    setPalette(p);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    // An unset OnKey, or one that returns false, leaves the key to QFrame's default handling.
    if (OnKey && OnKey(event->key())) {
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    // Accepting the press stops it reaching the panel underneath; taking the focus here lets the
    // following keys reach OnKey.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

KnobShape::KnobShape(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sh1"));
    setAttribute(Qt::WA_TransparentForMouseEvents); // lb2 on top of it takes the mouse
}

void KnobShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.setBrush(highlight);
    // The half-pixel inset keeps the one-pixel border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(QPen(highlight.darker(160), 1)); // the grip line
    const int y = height() / 2;
    painter.drawLine(4, y, width() - 5, y);
}

void SetTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

void SetCheckedIfChanged(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked)
        return;
    // The blocker keeps toggled and clicked from firing, so a program update is not taken as the
    // operator's click.
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

void SetEnabledIfChanged(QWidget* widget, bool enabled) {
    if (widget->isEnabled() != enabled)
        widget->setEnabled(enabled);
}

void FillCombo(QComboBox* combo, const std::vector<ListEntry>& entries) {
    // Signals stay blocked while refilling, and the combo ends with no row selected (an empty
    // field).
    const QSignalBlocker block(combo);
    combo->clear();
    for (const ListEntry& e : entries)
        combo->addItem(QString::fromStdString(e.Text));
    combo->setCurrentIndex(-1);
}

void SetComboRow(QComboBox* combo, int row) {
    // A row outside the list, such as 5 in a three-item combo, becomes -1 and clears the field.
    const int index = row >= 0 && row < combo->count() ? row : -1;
    if (combo->currentIndex() == index)
        return;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

void SetVisibleIfChanged(QWidget* widget, bool visible) {
    // isVisibleTo the parent reads the widget's own shown or hidden state, even while the parent
    // window itself is hidden.
    if (widget->isVisibleTo(widget->parentWidget()) != visible)
        widget->setVisible(visible);
}

void ShowPanel(QWidget* panel, bool shown) {
    if (shown == panel->isVisibleTo(panel->parentWidget()))
        return;
    // Raised before it is shown, so it appears in front of its siblings.
    if (shown)
        panel->raise();
    panel->setVisible(shown);
}

} // namespace qrt::ui
