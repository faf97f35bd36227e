#pragma once
// InitControls: the fixed contents of every selection list and the shared tables, filled once at
// start-up before the stored settings choose rows in these lists. The tables come from the parts
// that own them (segment patterns and colours from the display, the run-option lists from the
// engine); the sound panel is set up by InitSoundState (sound/EventSounds.h).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/ProgramSettings.h"
#include "display/Colours.h"
#include "display/TimeDisplay.h"
#include "engine/RunOptionLists.h"

namespace qrt {

// Main window sizes, twips.
inline constexpr int kBaseWidth = 6410;
inline constexpr int kFoldedHeight = 2100;
inline constexpr int kUnfoldedHeight = 4530;

// Number of rows of each list whose row is stored.
inline constexpr int kCombo1Rows = 20;
inline constexpr int kCombo2Rows = 9;
inline constexpr int kCombo3Rows = 9;
inline constexpr int kCombo4Rows = 14;
inline constexpr int kCombo5Rows = 9;
inline constexpr int kCombo6Rows = 21;
inline constexpr int kCombo7Rows = 51;
inline constexpr int kCombo9Rows = 5;
inline constexpr int kComPortRows = 16; // Combo10, Combo12
inline constexpr int kCmbsf21Rows = 100;
inline constexpr int kCmbsf22Rows = 1000;
inline constexpr int kCmbsf31Rows = 20;

inline constexpr std::string_view kPortListPlaceholder = "-- Auswahl --";

// Placeholder for the maker's web address of the idle marquee; the start-up may read another one
// from the store (key kMakerAddressKey), which this program never writes.
inline constexpr std::string_view kDefaultMakerAddress = "www.qrt701.localhost";
inline constexpr std::string_view kMakerAddressKey = "MakerAddress";

struct ControlLists {
    int BaseWidth = kBaseWidth;
    int WindowWidth = kBaseWidth;
    int FoldedHeight = kFoldedHeight;
    int UnfoldedHeight = kUnfoldedHeight;

    // Demo hint pages: page 0 of LabinfA and LabinfB showing, PicInf0 shown, PicInf1 hidden.
    bool PicInf0Visible = true;
    bool PicInf1Visible = false;
    int DemoHintPage = 0;

    int Check74 = 1; // "Warnungen"
    std::string MarqueeText;

    std::vector<ListEntry> unicmb; // "Auswahl", row 0 selected
    std::vector<ListEntry> Combo1, Combo2, Combo3, Combo4, Combo5, Combo6, Combo7, Combo9, Combo10, Combo12;
    std::vector<ListEntry> Cmbsf21, Cmbsf22, Cmbsf31;
    std::string Combo10Text = std::string(kPortListPlaceholder); // edit field while no row is chosen

    bool Label3Visible = false; // "Schnittstelle nicht verfügbar"
    int Option2 = 0;
    int Option3 = 0;

    Colour ColourYellow = qrt::ColourYellow;
    Colour ColourRed = qrt::ColourRed;
    Colour ColourDarkGrey = qrt::ColourDarkGrey;
    Colour ColourOrange = qrt::ColourOrange;
    Colour ColourGreen = qrt::ColourGreen;

    SegmentTable SegmentPattern = qrt::SegmentPattern(); // [element][digit value]

    std::vector<std::string> List3; // add-ons
    int SelectedAddon = 0;
    int Scr3Max = 0;
    int Scr3Value = 0;
};

ControlLists InitControls(std::string_view makerAddress = kDefaultMakerAddress);

std::string MakeMarqueeText(std::string_view address);

} // namespace qrt
