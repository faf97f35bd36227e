/*
 * Shows program information in a frameless, non-modal tool window that stays on top and deletes
 * itself when closed, with its layout given in twips. The constructor builds eight caption and
 * value rows from ProgramInfo, two rows of dashes, a clickable link label and two buttons, then
 * centres the dialog on the primary screen. paintEvent adds the blue frame and the link's
 * underline. The event filter opens the web address when the link is clicked with the left button.
 * AddBand stacks extra widgets below the buttons and grows the fixed height to fit them.
 */
#include "ui/InfoDialog.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

constexpr int kWidth = 7545;
constexpr int kHeight = 4635;
constexpr int kFrameInset = 120;
constexpr int kRowHeight = 255;
constexpr int kCaptionLeft = 240;
constexpr int kBandGap = 120;
const QColor kLightGrey{224, 224, 224};
const QColor kBlue{0, 0, 255};
const QColor kRed{255, 0, 0};
const QColor kBlack{0, 0, 0};

// Top, value left edge and value width are in twips. Each caption starts at kCaptionLeft.
struct Row {
    int Top;
    int ValueLeft;
    int ValueWidth;
    QColor Colour;
};
// Rows 0-3 name the program, row 4 is the web link, rows 5-7 tell the connection state.
const std::array<Row, 8> kRows = {{{240, 1560, 5775, kBlack},
                                   {600, 1560, 5775, kBlack},
                                   {960, 1560, 5775, kBlack},
                                   {1320, 1560, 5775, kBlack},
                                   {1680, 2700, 2025, kBlue},
                                   {2640, 2760, 4575, kRed},
                                   {3000, 2760, 4575, kRed},
                                   {3360, 2760, 4575, kRed}}};

// Label7 and the line under it.
constexpr int kLinkLeft = 2700;
constexpr int kLinkTop = 1740;
constexpr int kLineLeft = 2715;
constexpr int kLineRight = 4725;
constexpr int kLineTop = 1950;
constexpr int kDashes = 94;

QLabel* Coloured(QLabel* label, const QColor& colour) {
    SetTextColour(label, colour);
    return label;
}

} // namespace

InfoDialog::InfoDialog(const ProgramInfo& info, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      web_(WebUrl(info.WebAddress)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Programm Information"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(TwipsSize(kWidth, kHeight));
    setFont(WindowFont(9.75));
    SetBackground(this, kLightGrey);
    SetTextColour(this, kBlack);

    // info.Captions and info.Values are read at indices 0 through 7.
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        // The caption ends 60 twips before the value starts. For row 0 the width is 1560 - 240 -
        // 60 = 1260 twips.
        const int captionWidth = row.ValueLeft - kCaptionLeft - 60;
        Coloured(MakeLabel(this, "Label1_" + std::to_string(i), info.Captions[i], kCaptionLeft, row.Top,
                           captionWidth, kRowHeight),
                 kBlack);
        QLabel* value = Coloured(MakeLabel(this, "Label2_" + std::to_string(i), info.Values[i], row.ValueLeft,
                                           row.Top, row.ValueWidth, kRowHeight),
                                 row.Colour);
        // Row 4's value is the link Label7; its own label keeps the text for whoever reads it.
        if (i == 4)
            value->hide();
    }
    // Two dash rows, at 2040 and 2280 twips, each 7545 - 480 = 7065 twips wide.
    for (int i = 0; i < 2; ++i)
        Coloured(MakeLabel(this, "Label3_" + std::to_string(i), std::string(kDashes, '-'), kCaptionLeft,
                           2040 + 240 * i, kWidth - 2 * kCaptionLeft, kRowHeight, Qt::AlignCenter),
                 kBlue);

    QLabel* link = Coloured(
        MakeLabel(this, "Label7", info.Values[4], kLinkLeft, kLinkTop, 0, 0, Qt::AlignCenter), kBlue);
    // The label is made with zero size, so only adjustSize gives it its extent.
    link->adjustSize(); // sized to its text
    link->setCursor(Qt::PointingHandCursor);
    // Clicks on the link are handled in eventFilter.
    link->installEventFilter(this);

    QPushButton* close = MakeButton(this, "Command1", "Sch&ließen", 3360, 3840, 1095, 375);
    // A white button: its black caption reads on it.
    QPalette p = close->palette();
    p.setColor(QPalette::Button, QColor(255, 255, 255));
    close->setPalette(p);
    // With auto-default off, neither button becomes the default button when it takes focus.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same

    QPushButton* journal = MakeButton(this, "CommandJournal", "&Journal", 5955, 3840, 1095, 375);
    journal->setPalette(p);
    journal->setAutoDefault(false);
    journal->setVisible(info.JournalKept);
    connect(journal, &QPushButton::clicked, this, &InfoDialog::JournalRequested);

    // Centred horizontally on the main screen, 500 twips above its vertical centre.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2 - Px(500));
    }
}

QUrl InfoDialog::WebUrl(const std::string& address) {
    const QString text = Q(address).trimmed();
    // A blank or whitespace-only address gives an empty URL, which eventFilter then does not open.
    if (text.isEmpty())
        return {};
    return QUrl(text.contains(QStringLiteral("://")) ? text : QStringLiteral("https://") + text);
}

int InfoDialog::BandWidthTwips() {
    // 7545 - 2 * 240 = 7065 twips, the same width as the dash rows.
    return kWidth - 2 * kCaptionLeft;
}

void InfoDialog::AddBand(QWidget* band) {
    // The first 120 twips below the buttons, each further one 120 twips below the last.
    const int top = bandsBottom_ == 0 ? height() - Px(kFrameInset + 180) : bandsBottom_ + Px(kBandGap);
    bandsBottom_ = top + band->height();
    band->setParent(this);
    band->move(Px(kCaptionLeft), top);
    // The new height leaves 240 twips below the band, which is the frame inset plus a 120-twip
    // margin.
    setFixedSize(width(), top + band->height() + Px(kFrameInset + 120));
    band->show();
}

void InfoDialog::paintEvent(QPaintEvent* event) {
    // The base paint runs first, so the frame and the underline are drawn over the background
    // fill.
    QDialog::paintEvent(event);
    QPainter p(this);
    // The blue frame of four lines, 120 twips inside the edge.
    p.setPen(QPen(kBlue, 3));
    const int inset = Px(kFrameInset);
    p.drawRect(QRect(inset, inset, width() - 2 * inset, height() - 2 * inset));
    // Label7's underline.
    p.setPen(QPen(kBlue, 1));
    p.drawLine(Px(kLineLeft), Px(kLineTop), Px(kLineRight), Px(kLineTop));
}

bool InfoDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched->objectName() == QLatin1String("Label7")) {
        // The release is consumed even when there is no valid address, so nothing else reacts to
        // it.
        if (web_.isValid() && !web_.isEmpty())
            QDesktopServices::openUrl(web_); // a failed launch goes unnoticed
        return true;
    }
    // Events for other objects, and other events on the link, go to the default handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace qrt::ui
