/*
 * Draws the seven-segment time as one small widget per segment element, plus two colon dots and a
 * decimal point, placed in twips on PicA. Shape i belongs to position i / 7 and element i % 7. The
 * shapes of position 1 live in the box dig4, so SetTimeFormat moves that whole digit at once. Show
 * lights every shape from the digit values in one colour; HidePosition blanks a single position.
 */
#include "ui/SegmentDisplay.h"

#include <string>

#include <QPainter>

#include "ui/Twips.h"
#include "ui/UiStyle.h"

namespace qrt::ui {

namespace {

// Element places relative to the position's left edge and PicA's top, twips: large positions 0-3,
// small positions 4-5 (tenths and hundredths). Elements: 0 upper right, 1 lower right, 2 bottom,
// 3 lower left, 4 upper left, 5 top, 6 middle.
constexpr std::array<ShapeTwips, 7> kLarge = {{{420, 120, 135, 375},
                                               {420, 480, 135, 375},
                                               {120, 780, 315, 135},
                                               {0, 480, 135, 375},
                                               {0, 120, 135, 375},
                                               {120, 60, 315, 135},
                                               {120, 420, 315, 135}}};
constexpr std::array<ShapeTwips, 7> kSmall = {{{360, 240, 135, 315},
                                               {360, 540, 135, 315},
                                               {120, 780, 255, 135},
                                               {0, 540, 135, 315},
                                               {0, 240, 135, 315},
                                               {120, 180, 255, 135},
                                               {120, 480, 255, 135}}};
constexpr std::array<int, kDigitPositions> kPositionLeft = {120, kDig4LeftMinutes, 1560, 2220, 3000, 3600};
constexpr int kDot = 135;

// dig4 is as large as a large digit: from its left edge to the right of element 0, from its top to
// the bottom of element 2.
constexpr int kDig4Width = 420 + 135;
// dig4 reaches from its top down to the bottom of element 2, 780 + 135 twips below PicA's top.
constexpr int kDig4Height = 780 + 135 - kDig4Top;

} // namespace

// Each shape starts dark grey.
SegmentShape::SegmentShape(QWidget* parent, int index) : QWidget(parent), fill_(ToQColor(ColourDarkGrey)) {
    setObjectName(QString::fromStdString("Shape0_" + std::to_string(index)));
    setAttribute(Qt::WA_TransparentForMouseEvents); // a press on a digit reaches PicA or dig4
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SegmentShape::Show(const QColor& fill, bool lit) {
    if (fill != fill_) {
        fill_ = fill;
        // Repaints only on a colour change while the shape is lit and visible; a hidden shape
        // paints with the new colour when it is shown.
        if (lit && !isHidden())
            update();
    }
    // isHidden() equal to `lit` means the visibility is the opposite of the wanted one.
    if (lit == isHidden())
        setVisible(lit);
}

void SegmentShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(kWindowGrey); // the outline, as dark as the panel
    // The outline rectangle is shrunk by one pixel at the right and bottom so it stays inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

ShapeTwips ShapePlace(int index, int dig4Left) {
    // The special indices are checked before the position arithmetic. Otherwise, for example,
    // index 16 is position 2, element 2: left 1560 + 120 = 1680, top 780, 315 by 135 twips.
    if (index == kColonUpper)
        return {1380, 480, kDot, kDot};
    if (index == kColonLower)
        return {1380, 780, kDot, kDot};
    if (index == kDecimalPoint)
        return {2820, 780, kDot, kDot};
    const int position = index / 7;
    const int element = index % 7;
    const ShapeTwips e = (position < 4 ? kLarge : kSmall)[static_cast<std::size_t>(element)];
    const int left = position == 1 ? dig4Left : kPositionLeft[static_cast<std::size_t>(position)];
    return {left + e.Left, e.Top, e.Width, e.Height};
}

SegmentDisplay::SegmentDisplay(QWidget* picA) {
    dig4_ = MakeBox(picA, "dig4", kDig4LeftMinutes, kDig4Top, kDig4Width, kDig4Height, kWindowGrey);
    for (int i = 0; i < kShapeCount; ++i) {
        // Only position-1 shapes below kDecimalPoint go into dig4; their places are made relative
        // to dig4 by subtracting its left and top.
        const bool inDig4 = i / 7 == 1 && i < kDecimalPoint;
        auto* shape = new SegmentShape(inDig4 ? dig4_ : picA, i);
        ShapeTwips place = ShapePlace(i, kDig4LeftMinutes);
        if (inDig4) {
            place.Left -= kDig4LeftMinutes;
            place.Top -= kDig4Top;
        }
        shape->setGeometry(TwipsRect(place.Left, place.Top, place.Width, place.Height));
        shape->hide();
        shapes_[static_cast<std::size_t>(i)] = shape;
    }
}

void SegmentDisplay::Show(const TimeDisplay& time) {
    const QColor colour = ToQColor(time.DigitColour);
    for (int p = 0; p < kDigitPositions; ++p) {
        const int digit = time.Digits[static_cast<std::size_t>(p)];
        for (int e = 0; e < 7; ++e)
            shapes_[static_cast<std::size_t>(7 * p + e)]->Show(colour,
                                                               digit <= kDigitBlank && SegmentLit(e, digit));
    }
    shapes_[kColonUpper]->Show(colour, time.ColonVisible);
    shapes_[kColonLower]->Show(colour, time.ColonVisible);
    shapes_[kDecimalPoint]->Show(colour, time.PointVisible);
}

void SegmentDisplay::HidePosition(int position) {
    if (position < 0 || position >= kDigitPositions)
        return;
    // Wiping position 2 also hides both colon dots.
    if (position == 2) {
        shapes_[kColonUpper]->hide();
        shapes_[kColonLower]->hide();
    }
    for (int e = 0; e < 7; ++e)
        shapes_[static_cast<std::size_t>(7 * position + e)]->hide();
}

void SegmentDisplay::SetTimeFormat(int timeFormat) {
    // Any format other than 1 puts dig4 at the minutes place, and dig4 moves only when its place
    // differs.
    const QPoint place = TwipsPoint(timeFormat == 1 ? kDig4LeftSeconds : kDig4LeftMinutes, kDig4Top);
    if (dig4_->pos() != place)
        dig4_->move(place);
}

} // namespace qrt::ui
