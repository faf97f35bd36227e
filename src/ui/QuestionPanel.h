#pragma once
// PicR, the light red question panel that covers the run panel before a result is lost or saved
// without a text. While it waits for "JA" or "NEIN" the whole program keeps running: timers, the
// device and the other controls go on being served. The program keeps questions from nesting.

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "results/ResultPorts.h"
#include "ui/FormPart.h"

namespace qrt::ui {

class QuestionPanel final : public QWidget, public FormPart, public WarningPanel {
    Q_OBJECT
public:
    QuestionPanel(Form1& form, QWidget* parent);

    void ShowForm(const FormState& form) override;

    // WarningPanel: shows the question and runs a nested loop until a button answers (or the
    // program ends, which answers nothing: the caller gets an empty code).
    std::string Ask(int kind) override;
    void ShowWarningTicks(bool check74, bool check76) override;

private:
    void Answer(bool yes);
    void SetCheck76(bool ticked);

    Form1& form_;
    QLabel* question_ = nullptr;   // Lblreq
    QCheckBox* check76_ = nullptr; // "Meldung NICHT wieder anzeigen !"
    QPointer<QEventLoop> loop_;
    std::string answer_; // lblans
};

} // namespace qrt::ui
