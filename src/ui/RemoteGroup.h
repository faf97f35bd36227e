#pragma once
// The remote links' switches in FrameB: "Textzeilen Remote" and "Display Remote", each with its
// status label ("suche", "aktiv", "abbruch", "error" in their colours).

#include <QCheckBox>
#include <QLabel>
#include <QObject>

#include "ui/FormPart.h"

namespace qrt::ui {

class RemoteGroup final : public QObject, public FormPart {
    Q_OBJECT
public:
    explicit RemoteGroup(Form1& form);
    void ShowForm(const FormState& form) override;

private:
    Form1& form_;
    QCheckBox* check73_ = nullptr;
    QCheckBox* check75_ = nullptr;
    QLabel* status1_ = nullptr; // lblremstat1
    QLabel* status2_ = nullptr; // lblremstat2
};

} // namespace qrt::ui
