#pragma once
// PicR, the light red question panel that slides over the run panel before a result is lost or
// saved without a text. While it waits for "JA" or "NEIN" the whole program keeps running.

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

    // WarningPanel: shows the question and runs a nested loop until a button answers.
    std::string Ask(int kind) override;
    void ShowWarningTicks(bool check74, bool check76) override;

private:
    void Answer(bool yes);

    Form1& form_;
    QLabel* question_ = nullptr;   // Lblreq
    QCheckBox* check76_ = nullptr; // "Meldung NICHT wieder anzeigen !"
    QPointer<QEventLoop> loop_;
    std::string answer_; // lblans
};

} // namespace qrt::ui
