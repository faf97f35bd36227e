#pragma once
// Small widgets the panels over the run panel share: list rows that report clicks, list boxes that
// take the keys and the mouse, the volume knob's shape, and setters that touch a widget only when
// its value really changes (ShowForm runs after every reaction).

#include <functional>
#include <vector>

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QString>

#include "engine/RunOptionLists.h"

class QAbstractButton;
class QComboBox;

namespace qrt::ui {

// One row cell of a list (tabev, tabwv, tabvo, tabwave, Labrgnam): a label that reports a left
// click (on release, as a click) and a double-click. Other buttons pass to the list box.
class RowLabel final : public QLabel {
    Q_OBJECT
public:
    RowLabel(QWidget* parent, const QString& name, int row);
    int Row() const { return row_; }
    // Normal rows: dark text on light yellow; the selected row in the highlight colours.
    void SetSelected(bool selected);
    // Shows the whole text, or where the row is too narrow for it, the text shortened in the middle
    // ("zwisch…eit.wav") with the whole of it as tooltip.
    void ShowText(const QString& text);
    const QString& FullText() const { return full_; }

signals:
    void Clicked(int row);
    void DoubleClicked(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    int row_;
    QString full_;
    int selected_ = -1; // -1: colours not set yet
    bool pressed_ = false;
    bool afterDoubleClick_ = false;
};

// A list box (Picture2, Picture3, Picture5): takes the focus and the keys, and keeps mouse presses
// from travelling on to the panel (which would move the window).
class ListBox final : public QFrame {
    Q_OBJECT
public:
    ListBox(QWidget* parent, const QString& name, const QRect& geometry);
    std::function<bool(int key)> OnKey; // true when the key was taken

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The knob's shape sh1: a rounded rectangle in the system's highlight colour.
class KnobShape final : public QWidget {
    Q_OBJECT
public:
    explicit KnobShape(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Background of the list rows (&HC0FFFF).
inline const QColor kListRowBackground{255, 255, 192};

void SetTextIfChanged(QLabel* label, const QString& text);
void SetCheckedIfChanged(QAbstractButton* button, bool checked); // without a click
void SetEnabledIfChanged(QWidget* widget, bool enabled);
void FillCombo(QComboBox* combo, const std::vector<ListEntry>& entries);
void SetComboRow(QComboBox* combo, int row); // -1: no row, an empty field
void SetVisibleIfChanged(QWidget* widget, bool visible);
// Shows a panel in front of its siblings, or hides it.
void ShowPanel(QWidget* panel, bool shown);

} // namespace qrt::ui
