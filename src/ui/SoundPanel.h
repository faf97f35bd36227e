#pragma once
// PicC: the sound panel opened by "Sound  cfg.": the event table (Picture2 with tabev, tabwv, tabvo
// and scr1), the sound files (Picture3 with tabwave and scr2), the volume slider (Picture1 with the
// groove lb1, the knob sh1/lb2 and Labvol), "Setzen", "Löschen", "Klänge aktiv", the notice of a
// sound that could not be played, and "Schließen". Everything it shows comes from Program::Sounds();
// every mouse press and key goes to Program.

#include <array>

#include <QWidget>

#include "sound/SoundState.h"
#include "ui/FormPart.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace qrt::ui {

class RowLabel;
class ListBox;
class KnobShape;

class SoundPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    SoundPanel(Form1& form, QWidget* parent);
    void ShowForm(const FormState& form) override;

protected:
    // Left and middle button move the window; the right button does nothing here.
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildEventTable();
    void BuildSoundList();
    void BuildSlider();
    void BuildButtons();
    bool EventKey(int key);
    bool FileKey(int key);

    Form1& form_;
    ListBox* picture2_ = nullptr;
    ListBox* picture3_ = nullptr;
    std::array<RowLabel*, kVisibleSoundRows> tabev_{};
    std::array<RowLabel*, kVisibleSoundRows> tabwv_{};
    std::array<RowLabel*, kVisibleSoundRows> tabvo_{};
    std::array<RowLabel*, kVisibleSoundRows> tabwave_{};
    QScrollBar* scr1_ = nullptr;
    QScrollBar* scr2_ = nullptr;
    QWidget* picture1_ = nullptr;
    KnobShape* sh1_ = nullptr;
    QLabel* lb2_ = nullptr;
    QLabel* labvol_ = nullptr;
    QPushButton* setzen_ = nullptr;
    QPushButton* loeschen_ = nullptr;
    QCheckBox* check08_ = nullptr;
    QLabel* notice_ = nullptr;
    int knobTop_ = -1;
};

} // namespace qrt::ui
