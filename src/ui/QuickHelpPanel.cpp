#include "ui/QuickHelpPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "config/ControlLists.h"
#include "help/QuickHelp.h"
#include "ui/Form1.h"
#include "ui/Form1Layout.h"
#include "ui/PanelWidgets.h"
#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// Twips within PicH. The function text runs from just below its head to the panel's bottom
// (kHelpFunctionHeightFull) or stops above the usage line (kHelpFunctionHeightShort).
constexpr int kTextLeft = 60;
constexpr int kFunctionTop = 150;
constexpr int kFunctionWidth = 4515;
constexpr int kUsageHeadTop = 1260;
constexpr int kUsageTop = 1470;
constexpr int kUsageWidth = 6135;
constexpr int kPicture6Left = kTextLeft + kFunctionWidth + 30;
constexpr int kPicture6Top = 60;
constexpr int kPicture6Width = kPanelWidth - 15 - kPicture6Left;
constexpr int kPicture6Height = 1170;
constexpr int kMiniatureTop = 420; // below "Bedienungs- Element:"
constexpr int kMiniatureHeight = kPicture6Height - 15 - kMiniatureTop;
constexpr int kRoleWidth = 1320;
constexpr int kRoleRowHeight = 180;

// A light barrier seen from above: two posts and the beam between them.
QPixmap BarrierPicture(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(kWindowGrey);
    QPainter p(&pixmap);
    const int h = size.height();
    const int post = std::max(4, h / 2);
    p.fillRect(QRect(2, 1, post, h - 2), QColor(192, 192, 192));
    p.fillRect(QRect(size.width() - 2 - post, 1, post, h - 2), QColor(192, 192, 192));
    p.setPen(QPen(ToQColor(ColourRed), 1, Qt::DashLine));
    p.drawLine(2 + post, h / 2, size.width() - 3 - post, h / 2);
    p.setBrush(ToQColor(ColourRed));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(2 + post / 2, h / 2), 2, 2);
    return pixmap;
}

// Long words (a file path) get break chances after their separators, so the label can wrap them.
QString Wrappable(QString text) {
    text.replace(QChar('\r'), QChar('\n'));
    QString out;
    int wordLength = 0;
    for (const QChar c : text) {
        out += c;
        wordLength = c.isSpace() ? 0 : wordLength + 1;
        if ((c == QChar('/') || c == QChar('\\')) && wordLength > 20)
            out += QChar(0x200B); // zero-width space
    }
    return out;
}

// The palette of a disabled box whose children still look as they normally do.
void KeepNormalLookWhenDisabled(QWidget* widget) {
    QPalette p = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::Button,
                            QPalette::Base, QPalette::Window, QPalette::Light, QPalette::Dark, QPalette::Mid})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    widget->setPalette(p);
}

} // namespace

QuickHelpPanel::QuickHelpPanel(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("PicH"));
    setGeometry(TwipsRect(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight));
    SetBackground(this, kWindowGrey);

    MakeLabel(this, "Label14_14", "Funktion:", kTextLeft, 0, 1500, 165, Qt::AlignLeft | Qt::AlignTop);
    function_ = MakeLabel(this, "lblhlp1", "", kTextLeft, kFunctionTop, kFunctionWidth,
                          kHelpFunctionHeightFull, Qt::AlignLeft | Qt::AlignTop);
    function_->setWordWrap(true);
    usageHead_ = MakeLabel(this, "Label14_15", "Betätigung:", kTextLeft, kUsageHeadTop, 1500, 195);
    usage_ = MakeLabel(this, "lblhlp2", "", kTextLeft, kUsageTop, kUsageWidth, 210);

    picture6_ = new QFrame(this);
    picture6_->setObjectName(QStringLiteral("Picture6"));
    picture6_->setGeometry(TwipsRect(kPicture6Left, kPicture6Top, kPicture6Width, kPicture6Height));
    static_cast<QFrame*>(picture6_)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* head = MakeLabel(picture6_, "Label14_13", "Bedienungs- Element:", 45, 15, kPicture6Width - 90, 390,
                           Qt::AlignLeft | Qt::AlignTop);
    head->setWordWrap(true);
    BuildMiniatures();
    // Disabled, so that the miniatures cannot be operated; they still look like the real thing.
    KeepNormalLookWhenDisabled(picture6_);
    picture6_->setEnabled(false);

    command24_ = MakeButton(this, "Command24", "Schließen", kPanelWidth - 60 - 1050, 1410, 1050, 345);
    command24_->hide();
    connect(command24_, &QPushButton::clicked, this, [this] {
        ShowQuickHelp(std::string(kHelpOff), command24_);
        form_.Prog().ClickButton(ButtonId::Command24);
    });
    hide();
    qApp->installEventFilter(this);
}

QuickHelpPanel::~QuickHelpPanel() {
    qApp->removeEventFilter(this);
}

void QuickHelpPanel::BuildMiniatures() {
    unicmd_ = MakeButton(picture6_, "unicmd", "", 0, kMiniatureTop, 900, 345);
    unichk_ = MakeCheck(picture6_, "unichk", "", 0, kMiniatureTop, 900, 255);
    unichk_->setChecked(true);
    uniopt_ = MakeOption(picture6_, "uniopt", "", 0, kMiniatureTop, 900, 255);
    uniopt_->setChecked(true);
    unicmb_ = MakeCombo(picture6_, "unicmb", 0, kMiniatureTop, 1200, 300);
    FillCombo(unicmb_, InitControls().unicmb);
    unicmb_->setCurrentIndex(0);
    PlaceMiniature(unicmb_, 1200, 300);

    unipic_ = new QWidget(picture6_);
    unipic_->setObjectName(QStringLiteral("unipic"));
    PlaceMiniature(unipic_, kRoleWidth, 4 * kRoleRowHeight);
    auto* image = MakeLabel(unipic_, "Image1", "", 0, 0, kRoleWidth, kRoleRowHeight, Qt::AlignCenter);
    image->setPixmap(BarrierPicture(TwipsSize(kRoleWidth / 2, kRoleRowHeight)));
    const char* roles[] = {"(Re-)Start", "Stopp", "Zw-Zeit"};
    for (int i = 0; i < 3; ++i) {
        auto* role = MakeLabel(unipic_, "unipicRole_" + std::to_string(i), roles[i], 0,
                               (i + 1) * kRoleRowHeight, kRoleWidth, kRoleRowHeight, Qt::AlignCenter);
        // As the role labels draw themselves: the first one switched on (inverted).
        const bool on = i == 0;
        role->setAutoFillBackground(true);
        QPalette p = role->palette();
        p.setColor(QPalette::Window, on ? ToQColor(ColourYellow) : kWindowGrey);
        p.setColor(QPalette::WindowText, on ? kWindowGrey : ToQColor(ColourYellow));
        role->setPalette(p);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{unicmd_, unichk_, uniopt_, unicmb_, unipic_})
        w->hide();
}

void QuickHelpPanel::PlaceMiniature(QWidget* miniature, int width, int height) {
    const int left = MiniatureLeft(kPicture6Width, width);
    const int top = kMiniatureTop + std::max(0, (kMiniatureHeight - height) / 2);
    miniature->setGeometry(TwipsRect(left, top, width, height));
}

void QuickHelpPanel::ShowQuickHelp(const std::string& tag, QWidget* element) {
    // Nothing of the last page stays.
    for (QWidget* w :
         std::initializer_list<QWidget*>{unicmd_, unichk_, uniopt_, unicmb_, unipic_, command24_})
        w->hide();
    // The miniature of the element itself.
    if (auto* button = qobject_cast<QPushButton*>(element); button != nullptr && button != command24_) {
        unicmd_->setText(button->text());
        PlaceMiniature(unicmd_, Twips(button->width()), Twips(button->height()));
        unicmd_->show();
    } else if (auto* box = qobject_cast<QCheckBox*>(element)) {
        unichk_->setText(box->text());
        QPalette p = unichk_->palette();
        p.setColor(QPalette::WindowText, box->palette().color(QPalette::Active, QPalette::WindowText));
        unichk_->setPalette(p);
        PlaceMiniature(unichk_, Twips(box->width()), Twips(box->height()));
        unichk_->show();
    } else if (auto* option = qobject_cast<QRadioButton*>(element)) {
        uniopt_->setText(option->text());
        QPalette p = uniopt_->palette();
        p.setColor(QPalette::WindowText, option->palette().color(QPalette::Active, QPalette::WindowText));
        uniopt_->setPalette(p);
        PlaceMiniature(uniopt_, Twips(option->width()), Twips(option->height()));
        uniopt_->show();
    }
    // The page's own pieces: the list or the role column miniature, the close button.
    const QuickHelpPage page = form_.Prog().QuickHelp(tag);
    if (page.Miniature == HelpMiniature::ComboBox)
        unicmb_->show();
    if (page.Miniature == HelpMiniature::RoleColumn)
        unipic_->show();
    if (page.CloseButton)
        command24_->show();
    // A page that only hides the panel ("off").
    if (page.Hide) {
        hide();
        return;
    }
    // The usage line, or the function text over the whole height.
    function_->setFixedHeight(Px(page.FunctionHeight));
    usageHead_->setVisible(page.UsageShown);
    usage_->setVisible(page.UsageShown);
    // The texts, then the panel in front.
    SetTextIfChanged(function_, Wrappable(Q(page.Function)));
    SetTextIfChanged(usage_, Q(page.Usage));
    show();
    raise();
}

void QuickHelpPanel::ShowForm(const FormState&) {
    if (isVisible())
        raise();
}

bool QuickHelpPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &form_)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const std::string name = widget->objectName().toStdString();
    if (mouse->button() == Qt::LeftButton) {
        // "&Hilfe" has no click of its own: its press explains the quick help, which then stays.
        if (type == QEvent::MouseButtonPress && name == "Command13")
            ShowQuickHelp("cmd13-1", widget);
        return false;
    }
    if (mouse->button() != Qt::RightButton)
        return false;
    const std::string tag = HelpTagFor(name, HelpButton::Right);
    if (tag.empty()) {
        // The setting labels without help still hide it when the button comes up.
        if (type == QEvent::MouseButtonRelease && name.starts_with("Label1_"))
            ShowQuickHelp(std::string(kHelpOff), widget);
        return false;
    }
    ShowQuickHelp(type == QEvent::MouseButtonRelease ? std::string(kHelpOff) : tag, widget);
    return true; // the right button never operates the element
}

} // namespace qrt::ui
