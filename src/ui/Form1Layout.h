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

} // namespace qrt::ui
