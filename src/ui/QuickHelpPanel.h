#pragma once
// PicH: the quick help. While the right button is held on an operating element of Form1 that has a
// help tag, PicH covers the run panel with what the element does ("Funktion:"), when it can be used
// ("Betätigung:") and a miniature of the element; the release hides it. "&Hilfe" (Command13)
// explains this with the left button too, and then stays until "Schließen" (Command24).
//
// The panel watches the whole application for mouse presses (an event filter) and swallows the
// right press and release on elements with a tag, so the right button never operates them. The
// tags and texts come from Program::QuickHelp (help/QuickHelp.h).

#include <string>

#include <QWidget>

#include "ui/FormPart.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qrt::ui {

class QuickHelpPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    QuickHelpPanel(Form1& form, QWidget* parent);
    ~QuickHelpPanel() override;

    // ShowQuickHelp: shows the page of `tag` for the pressed `element` (its miniature is copied from
    // it), or hides the panel for "off".
    void ShowQuickHelp(const std::string& tag, QWidget* element);
    // A panel opened while the help stays (after "&Hilfe") does not cover it.
    void ShowForm(const FormState& form) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMiniatures();
    // Places a miniature of `width` x `height` twips in the middle of the miniature area.
    void PlaceMiniature(QWidget* miniature, int width, int height);

    Form1& form_;
    QLabel* function_ = nullptr;  // lblhlp1
    QLabel* usageHead_ = nullptr; // Label14_15
    QLabel* usage_ = nullptr;     // lblhlp2
    QWidget* picture6_ = nullptr;
    QPushButton* unicmd_ = nullptr;
    QCheckBox* unichk_ = nullptr;
    QRadioButton* uniopt_ = nullptr;
    QComboBox* unicmb_ = nullptr;
    QWidget* unipic_ = nullptr;
    QPushButton* command24_ = nullptr;
};

} // namespace qrt::ui
