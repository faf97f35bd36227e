#pragma once
// A part of the main window (the run panel, the settings frame, a panel, the add-on frames): it
// renders what Program computed and forwards the operator's clicks and keys to Program. Parts hold
// no rules; Form1 hands every output to every part.

#include <QWidget>

#include "app/Program.h"
#include "app/ProgramPorts.h"

namespace qrt::ui {

class Form1;

class FormPart {
public:
    virtual ~FormPart() = default;
    virtual void ShowRefresh(const RefreshOutput&) {}
    virtual void ShowIndicators(const IndicatorOutput&) {}
    virtual void ShowForm(const FormState&) {}
};

// While a part writes a value into a control, the control's signal must not come back as a click.
// Parts connect the user-only signals (clicked, activated, textEdited) and still block around
// programmatic changes, so nothing can loop.

} // namespace qrt::ui
