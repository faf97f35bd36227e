#pragma once
// Where the parts of the main window stand, in twips. The base area is BaseWidth wide: the upper
// frame FrameA with the run panel PicA (the panels open at the same place, over it) and the lower
// frame FrameB with the everyday options, shown while the window is unfolded. Add-on frames stand to
// the right of the base area, in the upper and the lower row.

namespace qrt::ui {

inline constexpr int kFrameAHeight = 2100; // FoldedHeight: the upper frame alone
inline constexpr int kPanelLeft = 90;      // PicA and the panels within FrameA
inline constexpr int kPanelTop = 120;
inline constexpr int kPanelWidth = 6225;
inline constexpr int kPanelHeight = 1845;
inline constexpr int kPicDHeight = 1875;
inline constexpr int kFrameBTop = 2100;
inline constexpr int kFrameBHeight = 2430; // UnfoldedHeight - FoldedHeight

// Add-on frames: upper row beside PicA, lower row beside FrameB.
inline constexpr int kAddonUpperTop = kPanelTop;
inline constexpr int kAddonUpperHeight = kPanelHeight;
inline constexpr int kAddonLowerTop = kFrameBTop + 60;
inline constexpr int kAddonLowerHeight = kFrameBHeight - 180;
inline constexpr int kDemoFrameWidth = 2115;   // FrameDEMa/b/c
inline constexpr int kSpeedFrameWidth = 1755;  // FrameSF2a/b
inline constexpr int kPointsFrameWidth = 1335; // FrameSF3a/b

// FrameB holds the everyday options above kFrameBReservedTop. Below it, two groups of other parts
// have their places kept free: the remote links' switches with their status labels (Check73,
// lblremstat1, Check75, lblremstat2) at the left, and the second monitor's controls (Check78,
// Check79, Option1 "links"/"rechts", Command30) at the right. Places within FrameB.
struct TwipsBox {
    int Left, Top, Width, Height;
};
inline constexpr int kFrameBReservedTop = 1800;
inline constexpr TwipsBox kRemoteGroup{90, 1860, 3000, 480};
inline constexpr TwipsBox kMonitorGroup{3180, 1860, 3140, 480};

} // namespace qrt::ui
