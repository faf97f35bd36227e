#pragma once
// Form4, the audience display: a borderless black window, not in the task bar, that fills the screen
// it is placed on. Its controls are laid out as designed for 1440 x 900 pixels and scaled, fonts and
// all, to the screen keeping the design's proportions; the design area is centred and the rest stays
// black. It renders what a refresh computed (display/SecondMonitor.h) and touches only the labels
// whose text or colour changed, so at ten refreshes a second nothing is painted twice.

#include <array>
#include <string_view>
#include <vector>

#include <QWidget>

#include "display/MonitorPlacement.h"
#include "display/SecondMonitor.h"
#include "ui/Form4Layout.h"
#include "ui/MonitorLabel.h"

namespace qrt::ui {

class Form4 final : public QWidget {
    Q_OBJECT
public:
    Form4();

    void ShowTexts(const MonitorTexts& texts);
    void ShowLayout(const MonitorLayout& layout);
    // Picture1, Picture2 and the points label; the window itself is shown by its owner.
    void ShowParts(const MonitorVisibility& visibility);
    // Place and size of the window on the desktop.
    void Place(const PixelRect& rect);

    const DesignFit& Fit() const { return fit_; }
    // The design area within the window (letterboxed).
    QWidget* Area() const { return area_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        const Form4Control* Design;
        QWidget* Widget;
    };
    QWidget* ParentOf(Form4Parent parent) const;
    int LeftOf(const Form4Control& c) const;
    void Rescale();
    void SetDigitColour(Colour colour);

    GlyphCache glyphs_;
    QWidget* area_ = nullptr;
    std::array<QWidget*, 3> pictures_{}; // Picture1, Picture2, Picture3
    QWidget* shape1_ = nullptr;
    std::vector<Placed> placed_;
    std::array<MonitorLabel*, 6> six_{};  // dig1..dig6
    std::array<MonitorLabel*, 5> five_{}; // dig10..dig14
    std::array<MonitorLabel*, 4> dez_{};  // dez1..dez4
    MonitorLabel* label1_ = nullptr;      // points
    MonitorLabel* label2_ = nullptr;      // text line
    MonitorLabel* label3_ = nullptr;      // speed
    MonitorLabel* label4_ = nullptr;      // unit
    MonitorLabel* label99_ = nullptr;

    MonitorTexts shown_;
    bool anyShown_ = false;
    MonitorLayout layout_;
    DesignFit fit_;
    QSize scaledFor_;
};

} // namespace qrt::ui
