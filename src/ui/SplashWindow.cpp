/*
 * Builds a fixed, borderless splash with a painted stopwatch at the left and two centred text
 * lines and a progress bar at the right, all placed in twips through the shared style helpers. The
 * constructor sets a wait cursor that only the destructor restores, so the two must stay paired.
 * The caller drives the bar through SetProgress, whose range is 0 to 300.
 */
#include "ui/SplashWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// These are in twips: Px turns them into 483 x 310 pixels, since 7245 + 7 = 7252 and 7252 / 15 =
// 483.
constexpr int kWidth = 7245;
constexpr int kHeight = 4650;

// The picture at the left: a stopwatch drawn to fit its box.
class StopwatchPicture final : public QWidget {
public:
    explicit StopwatchPicture(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        // The radius takes the smaller of the width and 80% of the height, which leaves the top
        // fifth for the crown. In the 232 x 257 pixel box set below, r = min(232, 205.6) / 2 - 6 =
        // 96.8.
        const double r = std::min(w, h * 0.8) / 2 - 6; // the dial below the crown
        // The centre sits r + 8 pixels above the bottom edge, so the crown and buttons drawn above
        // the dial fill the room left at the top.
        const QPointF c(w / 2, h - r - 8);
        const QColor steel(96, 104, 112), dark(40, 44, 48), face(252, 250, 240), red(200, 30, 30);

        // Crown and its stem, the two side buttons.
        p.setPen(QPen(dark, 2));
        p.setBrush(steel);
        p.drawRoundedRect(QRectF(c.x() - r * 0.14, c.y() - r - r * 0.34, r * 0.28, r * 0.2), 3, 3);
        p.drawRect(QRectF(c.x() - r * 0.07, c.y() - r - r * 0.16, r * 0.14, r * 0.2));
        for (int side : {-1, 1}) {
            p.save();
            p.translate(c);
            // Each button is drawn upright above the dial and then turned 42 degrees to either
            // side about the centre. Save and restore keep the turn from reaching later drawing.
            p.rotate(side * 42.0);
            p.drawRoundedRect(QRectF(-r * 0.07, -r - r * 0.2, r * 0.14, r * 0.24), 2, 2);
            p.restore();
        }
        // Case and face.
        QRadialGradient ring(c, r);
        ring.setColorAt(0.85, steel.lighter(140));
        ring.setColorAt(1.0, steel.darker(130));
        p.setBrush(ring);
        p.drawEllipse(c, r, r);
        p.setBrush(face);
        p.drawEllipse(c, r * 0.86, r * 0.86);

        // Sixty marks, every fifth one long, with the five-second numbers.
        p.save();
        p.translate(c);
        // Each mark is drawn straight up from the centre before the painter turns 6 degrees, so 60
        // turns close the circle starting at twelve o'clock.
        for (int i = 0; i < 60; ++i) {
            const bool major = i % 5 == 0;
            p.setPen(QPen(dark, major ? 2.2 : 1.0));
            p.drawLine(QPointF(0, -r * 0.82), QPointF(0, -r * (major ? 0.70 : 0.76)));
            p.rotate(6.0);
        }
        p.restore();
        QFont numbers = WindowFont(9.0);
        p.setFont(numbers);
        p.setPen(dark);
        for (int i = 1; i <= 12; ++i) {
            // Label i sits i x 30 degrees clockwise from the top. Sin gives x and minus cos gives
            // y, because y grows downwards, so i = 12 puts 60 at the top.
            const double a = i * 30.0 * std::numbers::pi / 180.0;
            const QPointF at(c.x() + std::sin(a) * r * 0.57, c.y() - std::cos(a) * r * 0.57);
            p.drawText(QRectF(at.x() - 14, at.y() - 8, 28, 16), Qt::AlignCenter, QString::number(i * 5));
        }
        // Small minute dial.
        const QPointF m(c.x(), c.y() + r * 0.33);
        p.setPen(QPen(dark, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(m, r * 0.17, r * 0.17);
        p.drawLine(m, QPointF(m.x() + r * 0.1, m.y() - r * 0.08));

        // The second hand at 7 seconds past, with its counterweight and the hub.
        const double a = 42.0 * std::numbers::pi / 180.0;
        p.setPen(QPen(red, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - std::sin(a) * r * 0.18, c.y() + std::cos(a) * r * 0.18),
                   QPointF(c.x() + std::sin(a) * r * 0.78, c.y() - std::cos(a) * r * 0.78));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(c, 5, 5);
        p.setBrush(dark);
        p.drawEllipse(c, 2, 2);
    }
};

QLabel* Text(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height) {
    QLabel* label = MakeLabel(parent, name, text, left, top, width, height, Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(WindowFont(9.75));
    SetTextColour(label, QColor(0, 0, 0));
    return label;
}

} // namespace

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form5"));
    setFixedSize(TwipsSize(kWidth, kHeight));
    SetBackground(this, QColor(192, 192, 192));
    auto* picture = new StopwatchPicture(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(TwipsRect(300, 300, 3480, 3855));
    Text(this, "Label1", "Willkommen beim Ersten Start des Arvex QRT7 Zeitmesssystems", 4020, 1140, 2955,
         915);
    Text(this, "Label2", "Bitte einen Moment Geduld...", 4020, 2160, 2955, 675);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("Bar1"));
    bar_->setGeometry(TwipsRect(4020, 3060, 3015, 255));
    bar_->setRange(0, 300);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    // The window is centred on the primary screen's full geometry. Without a screen it stays where
    // Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    // Qt keeps override cursors on a stack: each splash pushes one, and its destructor pops it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

SplashWindow::~SplashWindow() {
    QApplication::restoreOverrideCursor();
}

void SplashWindow::SetProgress(int value) {
    // Unchanged values are skipped, so reporting the same value again costs no repaint.
    if (bar_->value() == value)
        return;
    bar_->setValue(value);
    // repaint draws at once rather than scheduling an update, because no event processing runs to
    // carry a scheduled one out.
    bar_->repaint(); // nothing else is handled during the hold
}

} // namespace qrt::ui
