#pragma once
// The seven-segment time display of the run panel: 45 filled rectangles (Shape0_0 .. Shape0_44),
// seven per digit position (index 7p + e), the colon dots Shape0_44 (upper) and Shape0_43 (lower)
// and the decimal point Shape0_42. Digit position 1 sits in its own box dig4, which moves sideways
// with the time format. The shapes take no mouse input: a press reaches PicA or dig4.
//
// Painting is cheap: a shape is touched only when its colour or its visibility changes, so a
// refresh ten times a second while a time runs repaints just the segments that change.

#include <array>

#include <QColor>
#include <QWidget>

#include "display/TimeDisplay.h"

namespace qrt::ui {

// One segment or dot: a solid rectangle outlined in the window's dark grey.
class SegmentShape final : public QWidget {
    Q_OBJECT
public:
    SegmentShape(QWidget* parent, int index);
    // Sets the fill colour and whether the shape shows; does nothing when both are as they are.
    void Show(const QColor& fill, bool lit);
    QColor Fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

inline constexpr int kShapeCount = 45;
inline constexpr int kDigitPositions = 6;
inline constexpr int kColonLower = 43;
inline constexpr int kColonUpper = 44;
inline constexpr int kDecimalPoint = 42;
// Left edge of digit position 1 (dig4) in the two time formats, twips within PicA.
inline constexpr int kDig4LeftMinutes = 780;
inline constexpr int kDig4LeftSeconds = 900;
inline constexpr int kDig4Top = 60;

// Where shape `index` stands, in twips within PicA (position 1 with dig4 at `dig4Left`).
struct ShapeTwips {
    int Left, Top, Width, Height;
};
ShapeTwips ShapePlace(int index, int dig4Left);

class SegmentDisplay {
public:
    // Builds dig4 and the 45 shapes into `picA`; Qt's parents own them.
    explicit SegmentDisplay(QWidget* picA);

    // Paints one refresh: digits, colour, colon and point.
    void Show(const TimeDisplay& time);
    // The digit wipe of a reset: position p goes dark (at 2 the colon goes with it).
    void HidePosition(int position);
    // 0 minutes and seconds (dig4 at 780), 1 seconds (dig4 at 900).
    void SetTimeFormat(int timeFormat);

    QWidget* Dig4() const { return dig4_; }

private:
    QWidget* dig4_ = nullptr;
    std::array<SegmentShape*, kShapeCount> shapes_{};
};

} // namespace qrt::ui
