#pragma once
// The quick help: what every operating element of the main window does ("Funktion:") and when it
// can be used ("Betätigung:"), found by a short tag built from the element's name. The help panel
// PicH shows one page while the right button is held on an element.
//
// Plain functions over a fixed table; nothing here keeps state.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/RunContext.h"

namespace qrt {

// Heights of the function text lblhlp1, twips: the whole panel when there is no usage line.
inline constexpr int kHelpFunctionHeightFull = 1695;
inline constexpr int kHelpFunctionHeightShort = 1095;
// The tag that hides the panel.
inline constexpr std::string_view kHelpOff = "off";

enum class HelpMiniature : std::uint8_t {
    None,
    Button,     // unicmd: caption and size of the pressed button
    CheckBox,   // unichk: caption, size and text colour of the pressed box, shown ticked
    Option,     // uniopt: the same for an option button, shown selected
    ComboBox,   // unicmb "Auswahl"
    RoleColumn, // unipic: the picture of a barrier with "(Re-)Start", "Stopp", "Zw-Zeit"
};

enum class HelpButton : std::uint8_t { Left, Right };

// One row of the table: the tag, its function text and its usage text (empty: no usage line).
// Two-part texts are joined by a carriage return (13).
struct HelpEntry {
    std::string_view Tag;
    std::string_view Function;
    std::string_view Usage;
};

// All 74 tags in the order buttons, check boxes, option buttons, labels.
std::span<const HelpEntry> HelpTable();
// The program's own elements beyond them ("CheckWeb": "chkWeb").
std::span<const HelpEntry> OwnHelpTable();

// The tag of the control named `controlName` (its objectName: "Command4_0", "Check12", "Label1_15")
// pressed with `button`; empty when that press has no help. Only "&Hilfe" (Command13) has help for
// the left button ("cmd13-1"); the right button on it gives "cmd13-2".
std::string HelpTagFor(std::string_view controlName, HelpButton button);

// What the panel needs besides the table: the export path for "cmd12" and the barrier roles for
// "lbl14" to "lbl16".
struct HelpContext {
    std::string_view ExportPath;
    std::array<BarrierRole, 3> Roles{};
};

// One page of the panel as ShowQuickHelp builds it.
struct QuickHelpPage {
    bool Hide = false; // "off": the panel goes away
    std::string Function;
    std::string Usage;
    HelpMiniature Miniature = HelpMiniature::None;
    bool CloseButton = false; // Command24 "Schließen": only for "cmd13-1"
    bool UsageShown = false;  // "Betätigung:" and lblhlp2
    int FunctionHeight = kHelpFunctionHeightFull;
};

// The page of `tag`; an unknown tag gives empty texts and no miniature.
QuickHelpPage ComposeQuickHelp(std::string_view tag, const HelpContext& context);

// The third line of "lbl14".."lbl16": the current role of barrier 0..2 (LS-A..LS-C), chosen in the
// order none, start, stop, split, start and stop, a later match replacing an earlier one.
std::string CurrentRoleText(int barrier, const BarrierRole& role);

// Left edge of a miniature of `width` in a box of `boxWidth`: centred, or at the left edge when it
// is wider than the box.
constexpr int MiniatureLeft(int boxWidth, int width) {
    return width > boxWidth ? 0 : (boxWidth - width) / 2;
}

} // namespace qrt
