/*
 * Builds PicA from twip places: the segment digits, the status labels, the run buttons, the entry
 * box Text1 and the port chooser, then renders refresh and form state into them. Clicks, Text1
 * edits and combo choices go to the program. Rendering touches a widget only when its value
 * differs, and it blocks signals while writing Text1 and Combo10. One event filter does two jobs:
 * it drops refused keys typed into Text1, and it turns presses on the registered display surfaces
 * into a Text1 focus, a window drag or the program info.
 */
#include "ui/RunPanel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>

#include "config/ControlLists.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// Places within PicA, twips. The digits fill the upper left (up to 4095 x 915); the status column
// stands to their right, under the window's own buttons; the buttons fill two rows below, on a grid
// of seven columns.
constexpr int kStatusLeft = 4155;
constexpr int kRight = 6150; // right edge of the status column, the "X" and the last column
// 6150 - 4155 gives a status column 1995 twips wide.
constexpr int kStatusWidth = kRight - kStatusLeft;
constexpr int kWindowButton = 240; // "_" and "X"
constexpr int kTopLine = 45;
constexpr int kInfoLine = 750;
constexpr int kInfoHeight = 225;

constexpr int kColumnLeft = 120;
constexpr int kColumnWidth = 810;
constexpr int kColumnGap = 60;
constexpr int kRow1 = 1005;
constexpr int kRow2 = 1425;
constexpr int kRowHeight = 375;
// Column i starts at 120 + i * 870 twips, so column 6 spans 5340 to 6150 and ends exactly at
// kRight.
constexpr int Column(int i) {
    return kColumnLeft + i * (kColumnWidth + kColumnGap);
}

// Text1 swallows ";" and ","; a pasted text loses them.
class Text1Validator final : public QValidator {
public:
    using QValidator::QValidator;
    // Walks from the end, so removing a character never shifts the indices still to be checked.
    // pos drops by one for each removal before it, keeping the cursor after the same kept
    // character: a text of length 3 with pos 3 and one refused character becomes length 2 with pos
    // 2. What remains is always Acceptable.
    State validate(QString& input, int& pos) const override {
        for (qsizetype i = input.size(); i-- > 0;) {
            if (Program::Text1Accepts(input.at(i).unicode()))
                continue;
            input.remove(i, 1);
            if (pos > i)
                --pos;
        }
        return Acceptable;
    }
};

// CRLF pairs are replaced before lone CRs, so "\r\n" yields one line break, not two.
QString StatusText(std::string_view status) {
    QString text = Q(status);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// Writes only a changed text, so an unchanged refresh causes no relayout or repaint.
void SetLabel(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// isHidden() equal to `shown` means the current state is the opposite of the wanted one; only then
// is visibility changed.
void SetShown(QWidget* widget, bool shown) {
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

} // namespace

// digits_ is built with this panel as parent before the body runs, so dig4 already exists when it
// is registered as a surface. Only PicA and the labels flagged true move the focus into Text1.
RunPanel::RunPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form), digits_(this) {
    setObjectName(QStringLiteral("PicA"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);
    SetTextColour(this, kWindowText);
    Surface(this, true);
    Surface(digits_.Dig4(), false);
    BuildStatus();
    BuildButtons();
    BuildPortChooser();
}

void RunPanel::BuildStatus() {
    // Top line: the automatic delay, beside "_" and "X". Bottom line: the last barrier at the left,
    // the barrier warning with its letter at the right, so the two never read as one.
    label7_ = MakeLabel(this, "Label7", "", kStatusLeft, kTopLine, 1440, kWindowButton);
    // Starts hidden; ShowIndicators shows it when Label7Visible is set.
    label7_->hide();
    labstate_ = MakeLabel(this, "Labstate", "", kStatusLeft, 315, kStatusWidth, 420, Qt::AlignCenter);
    labstate_->setWordWrap(true);
    label9_ = MakeLabel(this, "Label9", "", kStatusLeft, kInfoLine, 960, kInfoHeight);
    lblerr_ = MakeLabel(this, "lblerr", "Ckeck LS    ", 5175, kInfoLine, 780, kInfoHeight);
    lblerr_->hide();
    lbler2_ = MakeLabel(this, "lbler2", "", 5955, kInfoLine, kRight - 5955, kInfoHeight);
    // Mouse events pass through to PicA beneath, which is a surface that focuses Text1.
    lbler2_->setAttribute(Qt::WA_TransparentForMouseEvents); // a press is one on PicA
    lbler2_->hide();
    for (QLabel* label : {labstate_, label9_, label7_, lblerr_})
        Surface(label, true);
}

QPushButton* RunPanel::Button(ButtonId id, std::string_view caption, int left, int top, int width,
                              int height) {
    // Each button's click sends its id to the program; the pointer is kept only for buttons that
    // rendering later changes.
    QPushButton* button = MakeButton(this, ControlName(id), caption, left, top, width, height);
    connect(button, &QPushButton::clicked, this, [this, id] { form_.Prog().ClickButton(id); });
    return button;
}

void RunPanel::BuildButtons() {
    // "_" ends 45 twips before "X": it spans 5625 to 5865, and "X" spans 5910 to 6150.
    Button(ButtonId::Command9, "_", kRight - 2 * kWindowButton - 45, kTopLine, kWindowButton, kWindowButton);
    command10_ =
        Button(ButtonId::Command10, "X", kRight - kWindowButton, kTopLine, kWindowButton, kWindowButton);

    // Row 1: the run, in the order it goes.
    Button(ButtonId::Command2, "&Freigabe", Column(0), kRow1, kColumnWidth, kRowHeight);
    Button(ButtonId::Command14, "S&tart", Column(1), kRow1, kColumnWidth, kRowHeight);
    command8_ = Button(ButtonId::Command8, "Sto&pp", Column(2), kRow1, kColumnWidth, kRowHeight);
    Button(ButtonId::Command11, "&Z-Stopp", Column(3), kRow1, kColumnWidth, kRowHeight);
    Button(ButtonId::Command4_0, "&Break", Column(4), kRow1, kColumnWidth, kRowHeight);
    Button(ButtonId::Command4_1, "Co&nt.", Column(5), kRow1, kColumnWidth, kRowHeight);
    Button(ButtonId::Command1, "&Reset", Column(6), kRow1, kColumnWidth, kRowHeight);

    // Row 2: the name text with its buttons and the export file over columns 0-2, then Save, and
    // the window's "&Konfig" and "&Hilfe" at the right.
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(TwipsRect(Column(0), kRow2, 1080, kRowHeight));
    text1_->setMaxLength(6);
    text1_->setValidator(new Text1Validator(text1_));
    // The panel's eventFilter sees Text1's key presses before the box does.
    text1_->installEventFilter(this);
    SetTextColour(text1_, QColor(0, 0, 0));
    // The colour is stored, so a later call with the same colour skips the palette change.
    SetText1Colour(TextEntryColour::LightYellow);
    // textEdited fires only for user edits, so texts written by ShowRefresh are not reported back.
    connect(text1_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.Prog().EditText1(text.toStdString()); });
    connect(text1_, &QLineEdit::returnPressed, this, [this] { form_.Prog().Text1Enter(); });
    // Text1 spans 120 to 1200; "&Ok" starts 60 twips later at 1260, "&C" at 1830, and "..." ends
    // at 2670, the right edge of column 2.
    Button(ButtonId::Command17, "&Ok", Column(0) + 1140, kRow2, 510, kRowHeight);
    Button(ButtonId::Command23, "&C", Column(0) + 1710, kRow2, 390, kRowHeight);
    Button(ButtonId::Command5, "...", Column(0) + 2160, kRow2, 390, kRowHeight);
    Button(ButtonId::Command12, "&Save", Column(3), kRow2, kColumnWidth, kRowHeight);
    Button(ButtonId::Command3, "&Konfig", Column(5), kRow2, kColumnWidth, kRowHeight);
    // "&Hilfe" has no reaction of its own: the quick help listens to it.
    MakeButton(this, "Command13", "&Hilfe", Column(6), kRow2, kColumnWidth, kRowHeight);
}

void RunPanel::BuildPortChooser() {
    // Covers 120 to 3240 by 120 to 900 twips, over the digit area.
    picture7_ = MakeBox(this, "Picture7", 120, 120, 3120, 780, kWindowGrey);
    auto* label2 = MakeLabel(picture7_, "Label2", "Com-Schnittstelle:", 0, 0, 1560, 360);
    combo10_ = MakeCombo(picture7_, "Combo10", 1620, 0, 1440, 360);
    for (const ListEntry& entry : InitControls().Combo10)
        combo10_->addItem(Q(entry.Text));
    combo10_->setPlaceholderText(Q(kPortListPlaceholder));
    // With no row selected the placeholder shows until ShowForm sets the form's row.
    combo10_->setCurrentIndex(-1);
    connect(combo10_, &QComboBox::activated, this,
            [this](int row) { form_.Prog().SelectRow(ListId::Combo10, row); });
    auto* command32 = MakeButton(picture7_, "Command32", "Gerätemanager", 1620, 420, 1440, 360);
    connect(command32, &QPushButton::clicked, this,
            [this] { form_.Prog().ClickButton(ButtonId::Command32); });
    Surface(picture7_, false);
    Surface(label2, true);
    picture7_->raise(); // over the (dark) digits while the device is searched for
}

// --- Rendering ------------------------------------------------------------------------------------

void RunPanel::ShowRefresh(const RefreshOutput& out) {
    digits_.SetTimeFormat(out.TimeFormat);
    digits_.Show(out.Time);
    SetStatus(out.Status);
    ShowIndicators(out.Indicators);
    const QString text = Q(out.Text1);
    if (text1_->text() != text) {
        // Signals are blocked while the rendered text is written, so no listener sees it as a
        // change.
        const QSignalBlocker block(text1_);
        text1_->setText(text);
    }
    SetText1Colour(out.Text1Colour);
}

void RunPanel::ShowIndicators(const IndicatorOutput& out) {
    const Indicators& ui = out.Ui;
    SetLabel(label9_, Q(ui.Label9));
    SetLabel(label7_, Q(ui.Label7));
    SetShown(label7_, ui.Label7Visible);
    SetShown(lblerr_, ui.LblErrVisible);
    // A code above zero becomes that single character; zero or below leaves the label empty.
    const QString letter = ui.Lbler2Code > 0 ? QString(QChar(ui.Lbler2Code)) : QString();
    SetLabel(lbler2_, letter);
    SetShown(lbler2_, ui.Lbler2Visible);
    if (command8_->isEnabled() != ui.StopButtonEnabled)
        command8_->setEnabled(ui.StopButtonEnabled);
}

void RunPanel::ShowForm(const FormState& form) {
    // Check05 selects format 1, otherwise 0, which decides where dig4 stands.
    digits_.SetTimeFormat(form.Check(CheckId::Check05).Value ? 1 : 0);
    SetShown(picture7_, form.Picture7);
    SetShown(command10_, form.Command10Visible);
    const int row = form.Row(ListId::Combo10);
    if (combo10_->currentIndex() != row) {
        // The blocker keeps this rendered row from emitting index-change signals.
        const QSignalBlocker block(combo10_);
        combo10_->setCurrentIndex(row);
    }
}

void RunPanel::HideDigitPosition(int position) {
    digits_.HidePosition(position);
}

void RunPanel::ShowResultSaved() {
    SetText1Colour(TextEntryColour::LightOrange);
}

void RunPanel::SetStatus(std::string_view status) {
    // Compares against the raw status kept in status_, so an unchanged status skips the line-break
    // conversion and setText.
    if (status == status_)
        return;
    status_ = status;
    labstate_->setText(StatusText(status));
}

void RunPanel::SetText1Colour(TextEntryColour colour) {
    // text1Colour_ starts empty, so the first call always writes the palette.
    if (text1Colour_ == colour)
        return;
    text1Colour_ = colour;
    QPalette p = text1_->palette();
    p.setColor(QPalette::Base, Text1Colour(colour));
    text1_->setPalette(p);
}

// --- The display surfaces ---------------------------------------------------------------------------

void RunPanel::Surface(QWidget* widget, bool focusText1) {
    // insert replaces the flag of a widget registered twice.
    surfaces_.insert(widget, focusText1);
    widget->installEventFilter(this);
}

void RunPanel::PressSurface(QWidget* surface, Qt::MouseButton button) {
    // value() yields false for an unknown widget, so only flagged surfaces move the focus. The
    // focus moves first; any button other than left or right does nothing else.
    if (surfaces_.value(surface))
        form_.Focus(FocusTarget::Text1);
    if (button == Qt::LeftButton)
        form_.DragWindow();
    else if (button == Qt::RightButton)
        form_.Prog().ShowProgramInfo();
}

bool RunPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        // Refused keys never reach the box, so they change nothing (not even its colour).
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // Only single-character texts are checked; empty texts (arrows, function keys) and longer
        // ones pass to the box.
        if (typed.size() == 1 && !Program::Text1Accepts(typed.at(0).unicode()))
            return true;
        return QWidget::eventFilter(watched, event);
    }
    const auto type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        surfaces_.contains(watched)) {
        PressSurface(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event)->button());
        // Double clicks count as presses, and returning true keeps the press away from the surface
        // itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qrt::ui
