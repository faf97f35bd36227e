/*
 * Chooses the audience screen and fits the 1440 x 900 design into it. PlaceSecondMonitor scans the
 * screens for the nearest one wholly on the chosen side, and FitDesign turns the window size into
 * one uniform scale and a centred area. The Scaled functions then convert design twips and points
 * into pixels at that scale, so they need FitDesign's Scale first.
 */
#include "display/MonitorPlacement.h"

#include <algorithm>
#include <cmath>

namespace qrt {

namespace {

constexpr int kTwipsPerPixel = 15;

int SharedRows(const PixelRect& a, const PixelRect& b) {
    return std::max(0, std::min(a.Bottom(), b.Bottom()) - std::max(a.Top, b.Top));
}

} // namespace

MonitorPlacement PlaceSecondMonitor(const std::vector<PixelRect>& screens, const PixelRect& main,
                                    MonitorSide side) {
    MonitorPlacement best;
    int bestGap = 0;
    int bestShared = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const PixelRect& s = screens[i];
        // Screens with no area are skipped.
        if (s.Width <= 0 || s.Height <= 0)
            continue;
        // gap is the number of pixels between the facing edges, and 0 means they touch; for
        // example, main at Left 0 and a 1920-wide screen at Left -1920 gives gap 0 on the left.
        const int gap = side == MonitorSide::Left ? main.Left - s.Right() : s.Left - main.Right();
        if (gap < 0)
            continue; // overlaps the main screen or lies on the other side
        const int shared = SharedRows(s, main);
        // The first candidate always wins, then any strictly smaller gap, then more shared rows at
        // an equal gap; on a full tie the earlier index stays.
        if (best.Screen < 0 || gap < bestGap || (gap == bestGap && shared > bestShared)) {
            best.Screen = static_cast<int>(i);
            best.Window = s;
            bestGap = gap;
            bestShared = shared;
        }
    }
    if (best.Screen >= 0)
        return best;
    // Nothing there: its own width left of the main screen, or just past its right edge, at the top.
    const int left = side == MonitorSide::Left ? main.Left - kMonitorDesignPixelsWide : main.Right();
    best.Window = PixelRect{left, main.Top, kMonitorDesignPixelsWide, kMonitorDesignPixelsHigh};
    return best;
}

DesignFit FitDesign(int windowWidth, int windowHeight) {
    DesignFit fit;
    if (windowWidth <= 0 || windowHeight <= 0) {
        fit.Scale = 0.0;
        return fit;
    }
    // The smaller ratio keeps 16:10. For 1920 x 1080 it is min(1.333, 1.2) = 1.2, giving an area
    // of 1728 x 1080 at x = 96.
    fit.Scale = std::min(static_cast<double>(windowWidth) / kMonitorDesignPixelsWide,
                         static_cast<double>(windowHeight) / kMonitorDesignPixelsHigh);
    // The min keeps rounding from pushing the area past the window.
    const int width =
        std::min(windowWidth, static_cast<int>(std::lround(kMonitorDesignPixelsWide * fit.Scale)));
    const int height =
        std::min(windowHeight, static_cast<int>(std::lround(kMonitorDesignPixelsHigh * fit.Scale)));
    fit.Area = PixelRect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
    return fit;
}

int ScaledEdge(int twips, double scale) {
    // At scale 1 there are 15 twips per pixel; for example, 900 twips at scale 1.2 is 72 pixels.
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

PixelRect ScaledRect(int left, int top, int width, int height, double scale) {
    const int l = ScaledEdge(left, scale);
    const int t = ScaledEdge(top, scale);
    // Because width is taken between rounded edges, a control at left 10 and width 10 twips at
    // scale 1 has edges 1 and 1, so its width is 0 pixels.
    return PixelRect{l, t, ScaledEdge(left + width, scale) - l, ScaledEdge(top + height, scale) - t};
}

int ScaledFontPixels(double points, double scale) {
    // At least one pixel; for example, 12 points at scale 1 is 16 pixels.
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * scale)));
}

} // namespace qrt
