#include "ui/QuestionPanel.h"

#include "results/UnsavedWarnings.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

QuestionPanel::QuestionPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicR"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, QColor(255, 128, 128));
    SetTextColour(this, QColor(0, 0, 0));
    question_ = MakeLabel(this, "Lblreq", "", 120, 90, kPanelWidth - 240, 600, Qt::AlignCenter);
    question_->setFont(WindowFont(13.5));
    auto* yes = MakeButton(this, "Command26", "JA", 900, 840, 1800, 480);
    auto* no = MakeButton(this, "Command25", "NEIN", 3525, 840, 1800, 480);
    for (auto* b : {yes, no})
        b->setFont(WindowFont(12));
    check76_ = MakeCheck(this, "Check76", "Meldung NICHT wieder anzeigen !", 1500, 1440, 3600, 300);
    connect(yes, &QPushButton::clicked, this, [this] { Answer(true); });
    connect(no, &QPushButton::clicked, this, [this] { Answer(false); });
    hide();
}

std::string QuestionPanel::Ask(int kind) {
    question_->setText(Q(QuestionText(kind)));
    answer_.clear();
    show();
    raise();
    QEventLoop loop; // timers, the device and the other controls go on being served
    loop_ = &loop;
    while (answer_.empty() && !form_.Prog().Ending())
        loop.exec();
    loop_ = nullptr;
    hide();
    return answer_;
}

void QuestionPanel::Answer(bool yes) {
    answer_ = AnswerCodeFor(yes, check76_->isChecked());
    if (loop_)
        loop_->quit();
}

void QuestionPanel::ShowWarningTicks(bool, bool check76) {
    check76_->setChecked(check76);
}

} // namespace qrt::ui
