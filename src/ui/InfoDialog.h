#pragma once
// Form2 "Programm Information": program, version and the connection state as they stood when it
// opened. Modeless and on top; Esc and "Sch&ließen" close it.

#include <QDialog>

#include "app/ProgramPorts.h"

namespace qrt::ui {

class InfoDialog final : public QDialog {
    Q_OBJECT
public:
    InfoDialog(const ProgramInfo& info, QWidget* parent);
};

} // namespace qrt::ui
