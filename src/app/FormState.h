#pragma once
// What the main window's controls hold between clicks: the values of its boxes, lists and option
// pairs, which of them are enabled and shown, which panels are open, where the add-on frames stand
// and the window's own place and size. Program keeps it; views render it (ProgramView::ShowForm)
// and hold no rules of their own. Places and sizes are twips.

#include <array>
#include <cstdint>
#include <string>

#include "app/Controls.h"
#include "config/ProgramSettings.h"
#include "display/Colours.h"

namespace qrt {

struct CheckBoxState {
    bool Value = false;
    bool Enabled = true;
    bool Visible = true;
};

struct WindowGeometry {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const WindowGeometry&) const = default;
};

// The screen that holds the window, in twips of the desktop's coordinates.
struct ScreenArea {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 19200;
    std::int32_t Height = 10800;
};

// Add-on frames to the right of the base area (their left edges; 0 = hidden).
struct AddonFrames {
    std::int32_t DemoLeft = 0;   // FrameDEMa/b/c
    std::int32_t SpeedLeft = 0;  // FrameSF2a/b
    std::int32_t PointsLeft = 0; // FrameSF3a/b
};

inline constexpr int kDemoHintPages = 7;

struct FormState {
    std::array<CheckBoxState, kCheckCount> Checks{};
    std::array<int, kListCount> Rows{}; // -1: no row selected
    std::array<int, kOptionCount> Options{};

    // Panels over the run panel, and other parts that come and go.
    bool PicB = false;     // "Erweitert"
    bool PicC = false;     // sound panel
    bool PicD = false;     // add-on list
    bool PicJ = false;     // displays
    bool Picture7 = true;  // port chooser, until a device is found or demo mode starts
    bool Picture8 = false; // separate display port settings
    bool picsf2 = true;    // manual distance choice; hidden while "s=" steers the distance
    bool Command10Visible = true;

    AddonFrames Frames;
    std::array<bool, kAddonSlots> AddonActive{};
    int SelectedAddon = 0;
    int Scr3 = 0;

    // Demo frames: "Weiter" swaps the explanation for the barrier buttons; the hint pages.
    bool FrameDEMbShown = false;
    int DemoHintIndex = 0;
    int DisplayHintIndex = 0;
    bool LcdDemoShown = false;

    RemoteLinkNames RemoteNames; // Lblsrc1, Text3..Text6

    // lblremstat1 (text remote) and lblremstat2 (display remote): "suche", "aktiv", ...
    struct LinkStatusLabel {
        std::string Text;
        Colour TextColour = 0;
        bool Coloured = false; // a colour has been set (the label keeps its last one otherwise)
    };
    std::array<LinkStatusLabel, 2> LinkStatus{};

    WindowGeometry Window;

    CheckBoxState& Check(CheckId id) { return Checks[Index(id)]; }
    const CheckBoxState& Check(CheckId id) const { return Checks[Index(id)]; }
    int& Row(ListId id) { return Rows[Index(id)]; }
    int Row(ListId id) const { return Rows[Index(id)]; }
    int& Option(OptionId id) { return Options[Index(id)]; }
    int Option(OptionId id) const { return Options[Index(id)]; }
};

// The add-on list of PicD as its eight row labels show it (ShowAddonList).
inline constexpr int kAddonListRows = 8;
struct AddonListView {
    std::array<std::string, kAddonListRows> Rows; // Labrgnam(0..7), empty past the list
    int SelectedRow = -1;                         // visible row of the selected add-on
    bool ComFuncVisible = false;                  // add-ons 0 and 1 have no switch
    std::string ComFuncCaption;                   // "Aktivieren" / "Deaktivieren"
};
AddonListView ShowAddonList(const FormState& form);

} // namespace qrt
