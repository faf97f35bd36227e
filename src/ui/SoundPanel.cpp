/*
 * Builds the sound panel once and repaints it from Program::Sounds() in ShowForm, which does no
 * drawing while the panel is hidden. Every row click, scroll bar move, list key, button, check box
 * and press or drag on the volume knob is forwarded to form_.Prog(); the panel keeps no sound
 * state of its own beyond the last knob top it placed. All places are in twips and derived from
 * the constants: each box's width adds its columns, borders and scroll bar, and the next box
 * starts one gap further right. Widgets whose state Program holds are set under a QSignalBlocker
 * or only on change, so repainting sends nothing back.
 */
#include "ui/SoundPanel.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include "sound/EventSounds.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/FrameWidgets.h"
#include "ui/PanelWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// Places in twips within PicC. Heads in one row above the three boxes; eight rows of 195 below.
// The two columns of file names are as wide as the panel allows, so that the program's own sound
// names ("zwischenzeit.wav") show whole; the buttons' column is narrow for it, and "Klänge aktiv"
// takes two lines there.
constexpr int kHeadTop = 30;
constexpr int kHeadHeight = 195;
constexpr int kBoxTop = 225;
// 1590 = 2 * 15 + 8 * 195: eight rows fit exactly between the borders.
constexpr int kBoxHeight = 1590;
constexpr int kBorder = 15; // the sunken frame of a box
constexpr int kRowHeight = 195;
constexpr int kScrollWidth = 240;
constexpr int kGap = 45;
// Picture2: event name, sound, volume, scr1.
constexpr int kPicture2Left = kGap;
constexpr int kEventWidth = 870;
constexpr int kSoundWidth = 1440;
constexpr int kVolumeWidth = 330;
// 2 * 15 + 870 + 1440 + 330 + 240 = 2910, so Picture3 starts at 45 + 2910 + 45 = 3000.
constexpr int kPicture2Width = 2 * kBorder + kEventWidth + kSoundWidth + kVolumeWidth + kScrollWidth;
// Picture3: sound files, scr2.
constexpr int kPicture3Left = kPicture2Left + kPicture2Width + kGap;
constexpr int kFileWidth = kSoundWidth;
// 30 + 1440 + 240 = 1710; Picture1 then starts at 4755 and the button column at 4755 + 360 + 45 =
// 5160.
constexpr int kPicture3Width = 2 * kBorder + kFileWidth + kScrollWidth;
// Picture1: the volume slider.
constexpr int kPicture1Left = kPicture3Left + kPicture3Width + kGap;
constexpr int kPicture1Width = 360;
constexpr int kKnobWidth = 300;
constexpr int kGrooveWidth = 90;
// The column of buttons at the right.
constexpr int kColumnLeft = kPicture1Left + kPicture1Width + kGap;
constexpr int kColumnWidth = kPanelWidth - kGap - kColumnLeft;
constexpr int kButtonHeight = 270;
// The column runs from 5160 to kPanelWidth - 45, so this needs kPanelWidth of at least 6195.
static_assert(kColumnWidth >= 990, "room for the buttons' captions");

// Six navigation keys map to a ListKey; any other key gives nullopt, and EventKey and FileKey then
// report it as not handled.
std::optional<ListKey> ListKeyFor(int key) {
    switch (key) {
    case Qt::Key_Down:
        return ListKey::Down;
    case Qt::Key_Up:
        return ListKey::Up;
    case Qt::Key_PageDown:
        return ListKey::PageDown;
    case Qt::Key_PageUp:
        return ListKey::PageUp;
    case Qt::Key_Home:
        return ListKey::Home;
    case Qt::Key_End:
        return ListKey::End;
    default:
        return std::nullopt;
    }
}

// Heads are bottom-aligned in 30..225, so their text sits directly on the boxes' top edge at 225.
QLabel* Head(QWidget* parent, const char* name, const char* text, int left, int width) {
    return MakeLabel(parent, name, text, left, kHeadTop, width, kHeadHeight, Qt::AlignLeft | Qt::AlignBottom);
}

QScrollBar* MakeScrollBar(QWidget* box, const char* name, int left, int pageStep) {
    auto* bar = new QScrollBar(Qt::Vertical, box);
    bar->setObjectName(QString::fromLatin1(name));
    // The bar lies inside the sunken border: top 15, height 1590 - 30 = 1560.
    bar->setGeometry(TwipsRect(left, kBorder, kScrollWidth, kBoxHeight - 2 * kBorder));
    bar->setFocusPolicy(Qt::NoFocus); // the keys stay with the list box
    bar->setSingleStep(1);
    bar->setPageStep(pageStep);
    return bar;
}

// The blocker keeps valueChanged from calling ScrollSoundEvents or ScrollSoundFiles while
// Program's own position is shown; the range is set before the value, since setRange can clamp the
// value, and the minimum is always 0.
void SetScrollBar(QScrollBar* bar, const ScrollPosition& position) {
    const QSignalBlocker block(bar);
    if (bar->maximum() != position.Maximum)
        bar->setRange(0, position.Maximum);
    if (bar->value() != position.Value)
        bar->setValue(position.Value);
}

} // namespace

SoundPanel::SoundPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicC"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);
    BuildEventTable();
    BuildSoundList();
    BuildSlider();
    BuildButtons();
    hide();
}

void SoundPanel::BuildEventTable() {
    Head(this, "HeadEreignis", "Ereignis:", kPicture2Left + kBorder, kEventWidth);
    Head(this, "HeadKlang", "Klang:", kPicture2Left + kBorder + kEventWidth, kSoundWidth);
    Head(this, "HeadTabVol", "Vol:", kPicture2Left + kBorder + kEventWidth + kSoundWidth, kVolumeWidth);
    picture2_ = new ListBox(this, QStringLiteral("Picture2"),
                            TwipsRect(kPicture2Left, kBoxTop, kPicture2Width, kBoxHeight));
    // The ListBox hands each key to EventKey, which says whether it was used.
    picture2_->OnKey = [this](int key) { return EventKey(key); };
    for (int i = 0; i < kVisibleSoundRows; ++i) {
        // Row i starts at 15 + 195 * i inside Picture2.
        const int top = kBorder + i * kRowHeight;
        const auto row = static_cast<std::size_t>(i);
        tabev_[row] = new RowLabel(picture2_, QStringLiteral("tabev_%1").arg(i), i);
        tabev_[row]->setGeometry(TwipsRect(kBorder, top, kEventWidth, kRowHeight));
        tabwv_[row] = new RowLabel(picture2_, QStringLiteral("tabwv_%1").arg(i), i);
        tabwv_[row]->setGeometry(TwipsRect(kBorder + kEventWidth, top, kSoundWidth, kRowHeight));
        tabvo_[row] = new RowLabel(picture2_, QStringLiteral("tabvo_%1").arg(i), i);
        tabvo_[row]->setGeometry(
            TwipsRect(kBorder + kEventWidth + kSoundWidth, top, kVolumeWidth, kRowHeight));
        tabvo_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // All three cells of a row report the same row index; focusing the list box first makes
        // the next arrow key reach EventKey.
        for (RowLabel* cell : {tabev_[row], tabwv_[row], tabvo_[row]})
            connect(cell, &RowLabel::Clicked, this, [this](int r) {
                picture2_->setFocus(Qt::MouseFocusReason);
                form_.Prog().ClickSoundEventRow(r);
            });
    }
    // The bar stands at 15 + 870 + 1440 + 330 = 2655, right of the volume column.
    scr1_ = MakeScrollBar(picture2_, "scr1", kBorder + kEventWidth + kSoundWidth + kVolumeWidth, 5);
    connect(scr1_, &QScrollBar::valueChanged, this, [this](int v) { form_.Prog().ScrollSoundEvents(v); });
    // Any user action on the bar returns focus to its list box, since the bar itself takes none.
    connect(scr1_, &QScrollBar::actionTriggered, this,
            [this](int) { picture2_->setFocus(Qt::OtherFocusReason); });
}

void SoundPanel::BuildSoundList() {
    auto* head =
        Head(this, "HeadAnhoeren", "(Anhören = DblClk)", kPicture3Left, kPicture1Left - kPicture3Left);
    head->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    picture3_ = new ListBox(this, QStringLiteral("Picture3"),
                            TwipsRect(kPicture3Left, kBoxTop, kPicture3Width, kBoxHeight));
    picture3_->OnKey = [this](int key) { return FileKey(key); };
    for (int i = 0; i < kVisibleSoundRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        tabwave_[row] = new RowLabel(picture3_, QStringLiteral("tabwave_%1").arg(i), i);
        tabwave_[row]->setGeometry(TwipsRect(kBorder, kBorder + i * kRowHeight, kFileWidth, kRowHeight));
        connect(tabwave_[row], &RowLabel::Clicked, this, [this](int r) {
            picture3_->setFocus(Qt::MouseFocusReason);
            form_.Prog().ClickSoundFileRow(r);
        });
        // A double click on a file row goes to Program as its own call.
        connect(tabwave_[row], &RowLabel::DoubleClicked, this,
                [this](int r) { form_.Prog().DoubleClickSoundFileRow(r); });
    }
    // Large change: a page of the eight rows, as the event table steps by five.
    scr2_ = MakeScrollBar(picture3_, "scr2", kBorder + kFileWidth, 5);
    connect(scr2_, &QScrollBar::valueChanged, this, [this](int v) { form_.Prog().ScrollSoundFiles(v); });
    connect(scr2_, &QScrollBar::actionTriggered, this,
            [this](int) { picture3_->setFocus(Qt::OtherFocusReason); });
}

void SoundPanel::BuildSlider() {
    auto* head = Head(this, "HeadSliderVol", "Vol:", kPicture1Left, kPicture1Width);
    head->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    picture1_ = new ListBox(this, QStringLiteral("Picture1"),
                            TwipsRect(kPicture1Left, kBoxTop, kPicture1Width, kBoxHeight));
    SetBackground(picture1_, kWindowGrey);
    // A default VolumeSlider gives the groove's top and height and the knob's height.
    const VolumeSlider slider;
    // Labvol shows the volume number above the groove, from 15 to 225.
    labvol_ = MakeLabel(picture1_, "Labvol", "", 0, 15, kPicture1Width, 210, Qt::AlignCenter);
    auto* groove = new QFrame(picture1_);
    groove->setObjectName(QStringLiteral("lb1"));
    groove->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The groove is centred in Picture1: (360 - 90) / 2 = 135.
    groove->setGeometry(
        TwipsRect((kPicture1Width - kGrooveWidth) / 2, slider.GrooveTop, kGrooveWidth, slider.GrooveHeight));
    SetBackground(groove, QColor(32, 32, 32));
    // sh1_ draws the knob; lb2_ is a transparent label of the same size laid over it that takes
    // the mouse through eventFilter. Both stay at 0,0 until ShowForm places them.
    sh1_ = new KnobShape(picture1_);
    lb2_ = MakeLabel(picture1_, "lb2", "", 0, 0, kKnobWidth, slider.KnobHeight);
    lb2_->setAttribute(Qt::WA_TranslucentBackground);
    lb2_->setCursor(Qt::SizeVerCursor);
    lb2_->installEventFilter(this);
}

void SoundPanel::BuildButtons() {
    // Setzen at 225 and Löschen at 510, 15 apart; the check box gets 390 for its two lines.
    setzen_ = MakeButton(this, "Command7_0", "Setzen", kColumnLeft, kBoxTop, kColumnWidth, kButtonHeight);
    loeschen_ = MakeButton(this, "Command7_1", "Löschen", kColumnLeft, 510, kColumnWidth, kButtonHeight);
    check08_ = new FrameCheckBox(this, "Check08", "Klänge aktiv", kColumnLeft, 795, kColumnWidth, 390, true);
    // The notice spans 1185..1530, just above the close button.
    notice_ = MakeLabel(this, "LabSoundNotice", "", kColumnLeft, 1185, kColumnWidth, 345,
                        Qt::AlignLeft | Qt::AlignTop);
    notice_->setFont(WindowFont(7.5, false));    // two lines in the narrow column
    SetTextColour(notice_, QColor(255, 96, 96)); // a red that stays readable on the grey
    notice_->hide();
    // Close ends with the boxes at 225 + 1590 = 1815.
    auto* close = MakeButton(this, "Command21", "Schließen", kColumnLeft,
                             kBoxTop + kBoxHeight - kButtonHeight, kColumnWidth, kButtonHeight);
    connect(setzen_, &QPushButton::clicked, this, [this] { form_.Prog().ClickButton(ButtonId::Command7_0); });
    connect(loeschen_, &QPushButton::clicked, this,
            [this] { form_.Prog().ClickButton(ButtonId::Command7_1); });
    // clicked fires only on a user click, so setChecked in ShowForm never reaches ClickCheck.
    connect(check08_, &QCheckBox::clicked, this,
            [this](bool on) { form_.Prog().ClickCheck(CheckId::Check08, on); });
    connect(close, &QPushButton::clicked, this, [this] { form_.Prog().ClickButton(ButtonId::Command21); });
}

// Returns true only when the key was a list key and was sent to Program.
bool SoundPanel::EventKey(int key) {
    const auto listKey = ListKeyFor(key);
    if (listKey)
        form_.Prog().SoundEventKey(*listKey);
    return listKey.has_value();
}

bool SoundPanel::FileKey(int key) {
    const auto listKey = ListKeyFor(key);
    if (listKey)
        form_.Prog().SoundFileKey(*listKey);
    return listKey.has_value();
}

void SoundPanel::ShowForm(const FormState& form) {
    // Shows or hides the panel by form.PicC before anything else.
    ShowPanel(this, form.PicC);
    if (!form.PicC)
        return; // drawn when it opens
    const SoundState& sounds = form_.Prog().Sounds();
    // The loop takes events.size() as the count for the widget arrays and for files too, so both
    // lists must hold at least that many rows and at most kVisibleSoundRows.
    const auto events = DrawEventTable(sounds);
    const auto files = DrawSoundList(sounds);
    for (std::size_t i = 0; i < events.size(); ++i) {
        tabev_[i]->ShowText(Q(events[i].Name));
        tabwv_[i]->ShowText(Q(events[i].Sound));
        tabvo_[i]->ShowText(Q(events[i].Volume));
        for (RowLabel* cell : {tabev_[i], tabwv_[i], tabvo_[i]})
            cell->SetSelected(events[i].Selected);
        tabwave_[i]->ShowText(Q(files[i].FileName));
        tabwave_[i]->SetSelected(files[i].Selected);
    }
    SetScrollBar(scr1_, sounds.Scr1);
    SetScrollBar(scr2_, sounds.Scr2);

    // knobTop_ starts at -1, so the first open always places the knob.
    if (knobTop_ != sounds.KnobTop) {
        knobTop_ = sounds.KnobTop;
        // The knob is centred in Picture1: (360 - 300) / 2 = 30.
        const QRect knob = TwipsRect((kPicture1Width - kKnobWidth) / 2, sounds.KnobTop, kKnobWidth,
                                     sounds.Slider.KnobHeight);
        sh1_->setGeometry(knob);
        lb2_->setGeometry(knob);
        // Keeps lb2_ above sh1_ so presses land on the label the filter watches.
        lb2_->raise();
    }
    SetTextIfChanged(labvol_, QString::number(sounds.SoundVolume));

    // Both buttons follow one flag; only Setzen's state is checked, as they are always set
    // together.
    if (setzen_->isEnabled() != sounds.AssignButtonsEnabled) {
        setzen_->setEnabled(sounds.AssignButtonsEnabled);
        loeschen_->setEnabled(sounds.AssignButtonsEnabled);
    }
    const CheckBoxState& check08 = form.Check(CheckId::Check08);
    // The blocker stops the change from coming back as a user action.
    if (check08_->isChecked() != check08.Value) {
        const QSignalBlocker block(check08_);
        check08_->setChecked(check08.Value);
    }
    const std::string& notice = form_.Prog().SoundNotice();
    // Each line shortened in the middle where the column is too narrow; the tooltip has it all.
    QStringList lines = Q(notice).split(QLatin1Char('\n'));
    // Each line is shortened to the label's width in pixels, so a long path keeps its start and
    // end.
    for (QString& line : lines)
        line = notice_->fontMetrics().elidedText(line, Qt::ElideMiddle, notice_->width());
    SetTextIfChanged(notice_, lines.join(QLatin1Char('\n')));
    // An empty notice hides the label, leaving its last text in place.
    SetVisibleIfChanged(notice_, !notice.empty());
    notice_->setToolTip(Q(notice));
}

void SoundPanel::mousePressEvent(QMouseEvent* event) {
    // Only left and middle presses start the window drag.
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        form_.DragWindow();
    event->accept(); // the right button does nothing here
}

// Only lb2_ is handled here. Positions are local to lb2_, so Program gets the offset from the
// knob's top, converted from pixels to twips. Presses and moves are consumed for every button;
// only a left press grabs and only a move with the left button held drags.
bool SoundPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lb2_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            form_.Prog().GrabVolumeKnob(Twips(qRound(mouse->position().y())));
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->buttons().testFlag(Qt::LeftButton))
            form_.Prog().DragVolumeKnob(Twips(qRound(mouse->position().y())));
        return true;
    }
    // All other events of lb2_ take Qt's default handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace qrt::ui
