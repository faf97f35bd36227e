#include "ui/QuestionPanel.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "results/UnsavedWarnings.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {
const QColor kLightRed{255, 128, 128};
constexpr int kButtonWidth = 1800;
constexpr int kButtonGap = 600;
constexpr int kButtonLeft = (kPanelWidth - 2 * kButtonWidth - kButtonGap) / 2;
// How often a waiting question looks whether the program is ending.
constexpr int kEndingCheckMs = 100;
} // namespace

QuestionPanel::QuestionPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicR"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kLightRed);
    SetTextColour(this, QColor(0, 0, 0));
    question_ = MakeLabel(this, "Lblreq", "", 120, 120, kPanelWidth - 240, 510, Qt::AlignCenter);
    question_->setFont(WindowFont(13.5));
    auto* yes = MakeButton(this, "Command26", "JA", kButtonLeft, 780, kButtonWidth, 480);
    auto* no = MakeButton(this, "Command25", "NEIN", kButtonLeft + kButtonWidth + kButtonGap, 780,
                          kButtonWidth, 480);
    for (auto* b : {yes, no})
        b->setFont(WindowFont(12));
    check76_ = MakeCheck(this, "Check76", "Meldung NICHT wieder anzeigen !", (kPanelWidth - 3000) / 2, 1410,
                         3000, 300);
    connect(yes, &QPushButton::clicked, this, [this] { Answer(true); });
    connect(no, &QPushButton::clicked, this, [this] { Answer(false); });
    connect(check76_, &QCheckBox::clicked, this,
            [this](bool checked) { form_.Prog().ClickCheck(CheckId::Check76, checked); });
    hide();
}

void QuestionPanel::ShowForm(const FormState& form) {
    SetCheck76(form.Check(CheckId::Check76).Value);
}

std::string QuestionPanel::Ask(int kind) {
    question_->setText(Q(QuestionText(kind)));
    // "Meldung NICHT wieder anzeigen !" switches off only the questions before a result is lost.
    check76_->setVisible(kind == kResetQuestion || kind == kTextQuestion);
    answer_.clear();
    show();
    raise();
    QEventLoop loop; // timers, the device and the other controls go on being served
    loop_ = &loop;
    // An end of the program (a signal, a broken-off link) leaves the question unanswered.
    QTimer ending;
    connect(&ending, &QTimer::timeout, &loop, [this, &loop] {
        if (form_.Prog().Ending())
            loop.quit();
    });
    ending.start(kEndingCheckMs);
    while (answer_.empty() && !form_.Prog().Ending())
        loop.exec();
    loop_ = nullptr;
    hide();
    return answer_;
}

void QuestionPanel::Answer(bool yes) {
    if (!loop_)
        return; // no question waits
    answer_ = AnswerCodeFor(yes, check76_->isChecked());
    loop_->quit();
}

void QuestionPanel::ShowWarningTicks(bool, bool check76) {
    SetCheck76(check76);
}

void QuestionPanel::SetCheck76(bool ticked) {
    if (check76_->isChecked() == ticked)
        return;
    const QSignalBlocker block(check76_);
    check76_->setChecked(ticked);
}

} // namespace qrt::ui
