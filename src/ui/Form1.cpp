/*
 * Implements the main window as the program's view. Attach builds every part in a fixed order and
 * keeps them in parts_, and each ShowForm, ShowRefresh and ShowIndicators call is handed to all
 * parts in that order. Calls aimed at one part go through pointers kept at Attach, or through a
 * child lookup by name or type, and return quietly when that part is absent. Window events go the
 * other way: closing, minimising, user moves and the space bar are reported to Program. The info,
 * journal and web share windows are created on first use and held in QPointer members, so once one
 * is deleted the next request builds a new one.
 */
#include "ui/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "ui/DeviceListWindow.h"
#include "results/ExportFile.h"
#include "ui/AddonFrames.h"
#include "ui/Form1Layout.h"
#include "ui/InfoDialog.h"
#include "ui/JournalView.h"
#include "ui/MqttGroup.h"
#include "ui/Panels.h"
#include "ui/QuestionPanel.h"
#include "ui/RemoteGroup.h"
#include "ui/RunPanel.h"
#include "ui/SecondMonitor.h"
#include "ui/SettingsFrame.h"
#include "ui/SplashWindow.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"
#include "ui/WebAddressRow.h"
#include "ui/WebLanBox.h"
#include "ui/WebShareWindow.h"
#include "web/qt/WebService.h"

namespace qrt::ui {

// The application-wide event filter lets eventFilter see key presses addressed to any object,
// including this window's platform window; the destructor removes it again.
Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setFont(WindowFont());
    SetBackground(this, kWindowGrey);
    SetTextColour(this, kWindowText);
    // 4530 twips is FrameA's 2100 plus FrameB's 2430, the unfolded height.
    resize(TwipsSize(6410, 4530));
    qApp->installEventFilter(this);
}

Form1::~Form1() {
    qApp->removeEventFilter(this);
}

// The order of Add is the order in which parts receive every update. The closing ShowForm gives
// each part its first state.
void Form1::Attach(Program& program) {
    program_ = &program;
    auto* frameA = MakeBox(this, "FrameA", 0, 0, 6410, kFrameAHeight, kWindowGrey);
    runPanel_ = Add(new RunPanel(*this, frameA));
    Add(new ExtendedPanel(*this, frameA));
    Add(new DisplaysPanel(*this, frameA));
    Add(new SoundPanel(*this, frameA));
    Add(new AddonPanel(*this, frameA));
    Add(new QuickHelpPanel(*this, frameA));
    questions_ = Add(new QuestionPanel(*this, frameA));
    settingsFrame_ = Add(new SettingsFrame(*this, this));
    Add(new DemoFrames(*this, this));
    Add(new SpeedFrames(*this, this));
    Add(new PointsFrames(*this, this));
    monitor_ = Add(new SecondMonitor(*this));
    Add(new RemoteGroup(*this));
    ShowForm(program.Form());
}

// The MqttGroup looked up here is built by ExtendedPanel in Attach. Called before Attach, this
// only stores the service, which ShowProgramInfo still uses for its band.
void Form1::AttachMqtt(mqtt::MqttService& service) {
    mqtt_ = &service;
    if (auto* group = findChild<MqttGroup*>(QString::fromLatin1(MqttGroup::kName)))
        group->Attach(service);
}

// questions_ stays null until Attach; until then the fixed answer is returned.
std::string Form1::Ask(int kind) {
    return questions_ != nullptr ? questions_->Ask(kind) : std::string("nn");
}

void Form1::ShowWarningTicks(bool check74, bool check76) {
    if (questions_ != nullptr)
        questions_->ShowWarningTicks(check74, check76);
}

void Form1::DragWindow() {
    if (QWindow* w = windowHandle())
        w->startSystemMove();
}

void Form1::SetStayOnTop(bool on) {
    // ShowForm calls this every time, so the early return keeps the flag change, which hides the
    // window, from happening on each update.
    if (on == stayOnTop_)
        return;
    stayOnTop_ = on;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on); // hides the window; show it again
    if (visible)
        show();
}

// --- ProgramView ----------------------------------------------------------------------------------

bool Form1::Minimised() const {
    return isMinimized();
}

void Form1::ShowRefresh(const RefreshOutput& out) {
    for (FormPart* part : parts_)
        part->ShowRefresh(out);
    // The time caption goes to the title only while minimised; changeEvent puts kCaption back when
    // the window is restored.
    if (isMinimized() && !out.Time.Caption.empty())
        setWindowTitle(Q(out.Time.Caption));
}

void Form1::ShowIndicators(const IndicatorOutput& out) {
    for (FormPart* part : parts_)
        part->ShowIndicators(out);
}

void Form1::ShowForm(const FormState& form) {
    // Applied before the parts so the window flag is settled before they update.
    SetStayOnTop(form.Check(CheckId::Check01).Value);
    for (FormPart* part : parts_)
        part->ShowForm(form);
}

void Form1::MoveWindow(const WindowGeometry& g) {
    // moveEvent checks this flag, so a move event delivered during setGeometry is not reported
    // back to the program as a user move.
    movingByProgram_ = true;
    setGeometry(Px(g.Left), Px(g.Top), Px(g.Width), Px(g.Height));
    movingByProgram_ = false;
}

ScreenArea Form1::Screen() const {
    // The window's own screen is used first, the primary screen second. With neither, an empty
    // area is returned.
    const QScreen* s = windowHandle() != nullptr ? windowHandle()->screen() : nullptr;
    if (s == nullptr)
        s = QGuiApplication::primaryScreen();
    if (s == nullptr)
        return {};
    const QRect r = s->geometry();
    return ScreenArea{Twips(r.left()), Twips(r.top()), Twips(r.width()), Twips(r.height())};
}

void Form1::ShowWindow() {
    show();
    raise();
    activateWindow();
    // moveEvent reports moves only from now on, so placing the window before its first show is not
    // reported as a user move.
    shownOnce_ = true;
}

void Form1::Minimise() {
    showMinimized();
}

void Form1::HideDigitPosition(int position) {
    if (runPanel_ != nullptr)
        runPanel_->HideDigitPosition(position);
}

void Form1::DemoBarrierHighlight(int barrier, bool on) {
    for (auto* frames : findChildren<DemoFrames*>())
        frames->Highlight(barrier, on);
}

void Form1::Beep() {
    QApplication::beep();
}

// MainWindow activates the window itself. The other targets are looked up by object name among all
// descendants and get the focus only while visible; Text3 is the first remote source edit of PicB.
void Form1::Focus(FocusTarget target) {
    const char* name = nullptr;
    switch (target) {
    case FocusTarget::Text1:
        name = "Text1";
        break;
    case FocusTarget::Text3:
        name = "Text3";
        break;
    case FocusTarget::Picture5:
        name = "Picture5";
        break;
    case FocusTarget::MainWindow:
        activateWindow();
        setFocus();
        return;
    }
    if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)); w != nullptr && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

void Form1::OpenDeviceManager(const PortTable& table) {
    ui::OpenDeviceManager(table, this);
}

void Form1::ShowMissingPort(const PortTable& table, int com) {
    ui::ShowMissingPortNotice(table, com, this);
}

// Cancel is both default and escape button, and any result other than Yes or No, such as closing
// the box, counts as Cancel.
ExitAnswer Form1::AskSaveConfiguration() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("PROGRAMM BEENDEN"),
                    QStringLiteral("Möchten Sie die aktuelle Konfiguration speichern ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("ExitQuestion"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setFont(WindowFont(8.25, false));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ExitAnswer::Yes;
    case QMessageBox::No:
        return ExitAnswer::No;
    default:
        return ExitAnswer::Cancel;
    }
}

// Returns nullopt when the dialog is cancelled or returns no file. The "txt" suffix is added when
// the typed name has none.
std::optional<std::string> Form1::ChooseExportFile(const std::string& folder, const std::string& fileName) {
    QFileDialog dialog(this, Q(kExportDialogTitle), Q(folder));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // records are appended, nothing is overwritten
    dialog.setNameFilters(
        {QStringLiteral("QRT7 Export Txt-Datei (*.txt)"), QStringLiteral("Alle Dateien (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(Q(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

// At most one info dialog exists at a time. Its web and broker bands are added only when it is
// created, so a service attached later appears only in a dialog opened afterwards.
void Form1::ShowProgramInfo(const ProgramInfo& info) {
    if (info_ != nullptr) {
        info_->raise(); // a second press only brings it forward
        info_->activateWindow();
        return;
    }
    info_ = new InfoDialog(info, this);
    // The journal window is built once; later requests reload and raise the existing one.
    connect(info_, &InfoDialog::JournalRequested, this, [this] {
        if (journal_ == nullptr) {
            journal_ = new JournalView(*program_, this);
            journal_->show();
        } else {
            journal_->Reload();
            journal_->raise();
        }
    });
    // The address row is shown only while the web service reports itself enabled.
    if (web_ != nullptr && web_->Enabled()) {
        auto* row = new WebAddressRow(*web_, InfoDialog::BandWidthTwips(), info_);
        connect(row, &WebAddressRow::QrRequested, this, &Form1::ShowWebShare);
        info_->AddBand(row);
    }
    // The broker's state and "MQTT...", also where PicB has no row for them.
    if (mqtt_ != nullptr)
        info_->AddBand(new MqttGroup(*mqtt_, InfoDialog::BandWidthTwips(), info_));
    info_->show();
}

// Before Attach no WebLanBox exists yet. ExtendedPanel then attaches the service itself when it is
// built, because Web() already returns it.
void Form1::AttachWeb(web::WebService& web) {
    web_ = &web;
    if (auto* box = findChild<WebLanBox*>())
        box->Attach(web); // the parts were built already
}

// Does nothing without a web service; otherwise the same window is reused and brought forward.
void Form1::ShowWebShare() {
    if (web_ == nullptr)
        return;
    if (webShare_ == nullptr)
        webShare_ = new WebShareWindow(*web_, this);
    webShare_->show();
    webShare_->raise();
    webShare_->activateWindow();
}

// The splash is a separate top-level window owned by splash_. repaint draws it at once rather than
// on a later pass of the event loop, and the main window stays hidden meanwhile.
bool Form1::ShowSplash() {
    splash_ = std::make_unique<SplashWindow>();
    splash_->show();
    splash_->repaint();
    hide();
    return true;
}

void Form1::SplashProgress(int value) {
    if (splash_)
        splash_->SetProgress(value);
}

void Form1::CloseSplash() {
    splash_.reset();
}

// Each carriage return becomes a line feed, so "a\r\nb" is shown as "a\n\nb".
void Form1::ShowMessage(std::string_view text, std::string_view title) {
    QString t = Q(text);
    t.replace(QChar('\r'), QChar('\n'));
    QMessageBox box(QMessageBox::Information, Q(title), t, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

void Form1::ShowResultSaved() {
    if (runPanel_ != nullptr)
        runPanel_->ShowResultSaved();
}

// --- Window events --------------------------------------------------------------------------------

void Form1::closeEvent(QCloseEvent* event) {
    // Closing from outside (the window manager) is the "X" with its question.
    if (program_ != nullptr && !program_->Ending()) {
        // The window stays open. Command10's handling decides, and once Program reports Ending() a
        // later close event is accepted.
        event->ignore();
        program_->ClickButton(ButtonId::Command10);
        return;
    }
    event->accept();
}

// Minimising and restoring are both reported. Restoring also replaces a time caption set by
// ShowRefresh with kCaption.
void Form1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || program_ == nullptr)
        return;
    if (isMinimized()) {
        program_->WindowMinimisedChanged(true);
    } else {
        setWindowTitle(QString::fromUtf8(kCaption));
        program_->WindowMinimisedChanged(false);
    }
}

void Form1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Only moves made by the user after the first show are reported, converted back to twips.
    if (!movingByProgram_ && program_ != nullptr && shownOnce_)
        program_->WindowMoved(Twips(x()), Twips(y()));
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: the window sees the space bar before the control with the focus, which still
    // gets it. A key reaches the window's platform window once and is then handed to the focused
    // control and, when that one passes it on, to its parents as the same event: only the first
    // delivery counts. (Two presses in one burst of input carry the same time stamp and may reuse
    // the same event object, so neither can tell two presses from one travelling up.)
    if (event->type() == QEvent::KeyPress && program_ != nullptr && watched != nullptr &&
        watched == windowHandle()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat events are ignored, so holding the space bar counts as one press.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat())
            program_->SpaceKey();
    }
    // The event is never consumed here, so the focused control still receives the space bar.
    return QWidget::eventFilter(watched, event);
}

} // namespace qrt::ui
