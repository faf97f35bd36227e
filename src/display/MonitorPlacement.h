#pragma once
// Where the audience window goes and how its design fits there. "links" and "rechts" choose the
// screen beside the one that holds the main window; the window fills that screen, and the design
// (1440 x 900 pixels, 16:10) is scaled to it keeping its proportions and centred, with black bars
// where the screen's shape differs. Without a screen on that side the window stands at its design
// size just outside the main screen, where nobody sees it.
//
// Rectangles are in the desktop's pixels (device-independent), as the window system reports them.

#include <cstdint>
#include <vector>

namespace qrt {

struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; } // one past the last column
    int Bottom() const { return Top + Height; }
    bool operator==(const PixelRect&) const = default;
};

inline constexpr int kMonitorDesignPixelsWide = 1440;
inline constexpr int kMonitorDesignPixelsHigh = 900;

enum class MonitorSide : std::uint8_t { Left = 0, Right = 1 }; // Option1(0) "links", Option1(1) "rechts"

struct MonitorPlacement {
    PixelRect Window;
    int Screen = -1; // index into the screens, -1 when no screen lies on that side
    bool operator==(const MonitorPlacement&) const = default;
};

// `screens` are all screens of the desktop, `main` the one that holds the main window. A screen lies
// on the left when it ends at or before the main screen's left edge (on the right: starts at or after
// its right edge); the nearest such screen wins, and among equally near ones the one sharing the
// most rows with the main screen.
MonitorPlacement PlaceSecondMonitor(const std::vector<PixelRect>& screens, const PixelRect& main,
                                    MonitorSide side);

// The design scaled into a window of the given size: the scale and where the 1440 x 900 area lands.
struct DesignFit {
    double Scale = 1.0;
    PixelRect Area;
};
DesignFit FitDesign(int windowWidth, int windowHeight);

// A design length in twips at the fit's scale, in pixels. Edges are rounded, not lengths, so
// neighbouring controls keep meeting where they met.
int ScaledEdge(int twips, double scale);
PixelRect ScaledRect(int left, int top, int width, int height, double scale);
// A font size in points as pixels at that scale (the design draws 96 dots per inch).
int ScaledFontPixels(double points, double scale);

} // namespace qrt
