#pragma once
// PicA: the run panel: time display, status, run buttons, entry box, port chooser.

#include <QWidget>

#include "ui/FormPart.h"

namespace qrt::ui {

class RunPanel final : public QWidget, public FormPart {
    Q_OBJECT
public:
    RunPanel(Form1& form, QWidget* parent);
    // The digit wipe of a reset hides one digit position (2 also hides the colon).
    void HideDigitPosition(int position);
    // The entry box turns light orange: the result is on the disk.
    void ShowResultSaved();

private:
    Form1& form_;
};

} // namespace qrt::ui
