#pragma once
// Small pieces the settings frame and the add-on frames are built from: labels that take the mouse
// (role labels, simulated barriers), the round barrier indicator, a check box whose caption wraps
// in a narrow frame, and the binding of boxes, lists and buttons to Program.
//
// Everything a refresh writes goes through the Show* helpers, which touch a widget only when the
// value really changed: refreshes come ten times a second while a time runs, and a label that is
// set to the text it already has still repaints.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/Controls.h"
#include "app/FormState.h"
#include "engine/RunOptionLists.h"

namespace qrt::ui {

class Form1;

// A label that reports mouse presses (any button) and left clicks (press and release on it).
class FrameLabel final : public QLabel {
    Q_OBJECT
public:
    FrameLabel(QWidget* parent, std::string_view name, std::string_view text, int left, int top, int width,
               int height);

signals:
    void Pressed(Qt::MouseButton button);
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftDown_ = false;
};

// The round red indicator of a barrier: filled while lit, a dark ring while off.
class BarrierLed final : public QWidget {
    Q_OBJECT
public:
    BarrierLed(QWidget* parent, std::string_view name, int left, int top, int size);
    void SetLit(bool lit);
    bool Lit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
};

// A check box that takes a click anywhere on its place, as the operator expects of a box with a
// caption; where the frame is too narrow for the caption on one line, it can wrap onto a second.
class FrameCheckBox final : public QCheckBox {
    Q_OBJECT
public:
    FrameCheckBox(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                  int width, int height, bool wrap = false);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool wrap_ = false;
};

// A frame with its caption set into the top line, as the add-on frames are drawn: the caption takes
// only its own height, so the frame's content starts right below it.
class CaptionFrame final : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A caption frame, named and placed in twips.
QGroupBox* MakeFrame(QWidget* parent, std::string_view name, std::string_view caption, int left, int top,
                     int width, int height);

// Places an add-on frame of the upper or the lower row at its left edge (twips), or hides it when
// its left edge is 0 (the add-on is off).
void PlaceAddonFrame(QWidget* frame, std::int32_t left, bool upperRow, int width);

// Writes that leave the widget alone when nothing changed; none of them emits a user signal.
void ShowText(QLabel* label, const QString& text);
void ShowVisible(QWidget* widget, bool visible);
void ShowEnabled(QWidget* widget, bool enabled);
void ShowChecked(QAbstractButton* box, bool checked);
void ShowRow(QComboBox* list, int row);
// Text colour and fill of a label.
void ShowColours(QLabel* label, const QColor& text, const QColor& fill);

// The boxes, lists and buttons of one part, bound to Program: the operator's click goes to Program,
// and what Program's form holds comes back into the controls without echoing as a click. A box the
// program refuses is written back at once, also when no ShowForm follows the refusal.
class FrameControls {
public:
    explicit FrameControls(Form1& form) : form_(form) {}

    QCheckBox* Bind(QCheckBox* box, CheckId id);
    QComboBox* Bind(QComboBox* list, ListId id, const std::vector<ListEntry>& entries);
    QPushButton* Bind(QPushButton* button, ButtonId id);
    // A further condition on a box's enabled state that the form does not hold (Check04 near the
    // overflow of the minutes format).
    void Restrict(CheckId id, bool enabled);

    void ShowForm(const FormState& form);

private:
    Form1& form_;
    std::vector<std::pair<CheckId, QCheckBox*>> checks_;
    std::vector<std::pair<ListId, QComboBox*>> lists_;
    std::vector<std::pair<CheckId, bool>> restricted_;
};

} // namespace qrt::ui
