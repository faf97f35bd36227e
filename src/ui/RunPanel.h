#pragma once
// PicA, the run panel: the seven-segment time display, the status line with its small info lines,
// the run buttons, the entry box Text1, the window's own "_" and "X", "&Konfig" and "&Hilfe" (they
// stay reachable while the window is folded), and the port chooser Picture7 over the display area.
//
// It renders what a refresh computed and forwards every click to Program. A press on the display
// surfaces (PicA, Labstate, Label9, Label7, lblerr, Label2, dig4, Picture7) drags the window with
// the left button and opens the information dialog with the right one.

#include <optional>

#include <QHash>
#include <QString>
#include <QWidget>

#include "ui/FormPart.h"
#include "ui/SegmentDisplay.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qrt::ui {

class RunPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    RunPanel(Form1& form, QWidget* parent);

    void ShowRefresh(const RefreshOutput& out) override;
    void ShowIndicators(const IndicatorOutput& out) override;
    void ShowForm(const FormState& form) override;

    // The digit wipe of a reset hides one digit position (2 also hides the colon).
    void HideDigitPosition(int position);
    // The entry box turns light orange: the result is on the disk.
    void ShowResultSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildStatus();
    void BuildButtons();
    void BuildPortChooser();
    QPushButton* Button(ButtonId id, std::string_view caption, int left, int top, int width, int height);
    // Marks a widget as a display surface; `focusText1` says whether a press first puts the focus
    // into Text1.
    void Surface(QWidget* widget, bool focusText1);
    void PressSurface(QWidget* surface, Qt::MouseButton button);
    void SetStatus(std::string_view status);
    void SetText1Colour(TextEntryColour colour);

    Form1& form_;
    SegmentDisplay digits_;
    QLabel* labstate_ = nullptr;
    QLabel* label9_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* lblerr_ = nullptr;
    QLabel* lbler2_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPushButton* command8_ = nullptr;
    QPushButton* command10_ = nullptr;
    QWidget* picture7_ = nullptr;
    QComboBox* combo10_ = nullptr;
    QHash<QObject*, bool> surfaces_; // surface -> focus into Text1 first
    std::optional<TextEntryColour> text1Colour_;
    std::string status_;
};

} // namespace qrt::ui
