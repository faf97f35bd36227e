#pragma once
// InitControls: the fixed contents of every selection list, the shared tables (segment patterns,
// colours, sound events and countdown map from sound/EventTable.h, add-ons, sound files) and the
// start values of the sound panel. Filled once at start-up, before the stored settings choose rows in these
// lists.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/ProgramSettings.h"
#include "engine/RunOptionLists.h"
#include "sound/EventTable.h"

namespace qrt {

// Main window sizes, twips.
inline constexpr int kBaseWidth = 6410;
inline constexpr int kFoldedHeight = 2100;
inline constexpr int kUnfoldedHeight = 4530;

// Shared display colours (blue * 65536 + green * 256 + red).
inline constexpr int kColourYellow = 65535;
inline constexpr int kColourRed = 255;
inline constexpr int kColourDarkGrey = 4210752;
inline constexpr int kColourOrange = 33023;
inline constexpr int kColourGreen = 65280;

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

inline constexpr int kSoundListVisibleRows = 8;
inline constexpr std::string_view kPortListPlaceholder = "-- Auswahl --";

// Placeholder for the maker's web address of the idle marquee; the start-up may read another one
// from the store (key kMakerAddressKey), which this program never writes.
inline constexpr std::string_view kDefaultMakerAddress = "www.qrt701.localhost";
inline constexpr std::string_view kMakerAddressKey = "MakerAddress";

// [symbol 0..11][element 0..6]; elements: 0 upper right, 1 lower right, 2 bottom, 3 lower left,
// 4 upper left, 5 top, 6 middle. Symbols 0..9 the digits, 10 minus, 11 blank.
using SegmentRows = std::array<std::array<bool, 7>, 12>;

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

    int ColourYellow = kColourYellow;
    int ColourRed = kColourRed;
    int ColourDarkGrey = kColourDarkGrey;
    int ColourOrange = kColourOrange;
    int ColourGreen = kColourGreen;

    SegmentRows SegmentPattern{};

    std::vector<std::string> List3; // add-ons
    int SelectedAddon = 0;
    int Scr3Max = 0;
    int Scr3Value = 0;

    std::vector<std::string> List1; // sound files, sorted

    // EventTable (sound's MakeEventTable as list rows): name, sound file, volume text (empty = no sound).
    std::vector<std::array<std::string, 3>> EventTable;
    std::array<int, kCountdownSeconds> CountdownEventRow{}; // sound's MakeCountdownEventRows

    int Scr1Max = 34;
    int Scr1Value = 0;
    int Scr2Max = 0;
    int Scr2Value = 0;
    bool SoundButtonsEnabled = false; // Command7(0) "Setzen", Command7(1) "Löschen"
    int SelectedEvent = -1;
    int SelectedSoundFile = -1;

    int PlayerVolume = -1250; // hundredths of a decibel
    std::string Labvol = "50";
    int SoundVolume = 50;
};

// soundFolderFiles: the names found in the sound folder (any files, any order); ignored unless
// soundFolderExists.
ControlLists InitControls(const std::vector<std::string>& soundFolderFiles, bool soundFolderExists,
                          std::string_view makerAddress = kDefaultMakerAddress);

std::string MakeMarqueeText(std::string_view address);
// The ".wav" files, then the ".mp3" files (endings in any case), sorted without regard to case.
std::vector<std::string> MakeSoundFileList(const std::vector<std::string>& folderEntries);
SegmentRows MakeSegmentPattern();

} // namespace qrt
