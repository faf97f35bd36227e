#pragma once
// The controls of the main window that the operator works: check boxes, lists, option pairs and
// buttons, each named as the window names it (the view uses the name as the widget's objectName).
// Every reaction to one of them is a call on Program, whoever makes it: the stored settings at
// start-up, the console's commands or the window.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qrt {

enum class CheckId : std::uint8_t {
    Check01,  // "Vordergrund"
    Check02,  // "Auto Reset"
    Check03,  // "Auto Freig."
    Check04,  // "Anz: 99:59.99"
    Check05,  // "Anz: 9999.99"
    Check06,  // "Auto Save"
    Check07,  // "RE-Start"
    Check08,  // "Klänge aktiv"
    Check09,  // "Eingabetext"
    Check10,  // "Zwischenzeit(en)"
    Check11,  // "Endzeit"
    Check12,  // "Geschwindigk."
    Check13,  // "Strafzeit"
    Check70,  // "Sound  cfg."
    Check71,  // "Erweitert"
    Check73,  // "Textzeilen Remote"
    Check74,  // "Warnungen"
    Check75,  // "Display Remote"
    Check76,  // "Meldung NICHT wieder anzeigen !"
    Check77,  // "Stopp-Taste"
    Check78,  // "5 Dig."
    Check79,  // "6 Dig."
    CheckSD,  // "Software Module"
    CheckSP,  // "DEMO"
    Chksf201, // "Sta <> Stp"
    Chksf202, // "Zwz <> Stp"
    Chksf203, // "m/s"
    Chksf204, // "auf 2. Monitor" (speed)
    Chksf301, // "auf 2. Monitor" (points)
    Count
};

enum class ListId : std::uint8_t {
    Combo1,  // "CD-Zeit:"
    Combo2,  // "ZwZ-Anz.:"
    Combo3,  // "StSpVerzg.:"
    Combo4,  // "Auto-Zeit:"
    Combo5,  // "Anzahl:"
    Combo6,  // "LS-settime:"
    Combo7,  // "LS-reltime:"
    Combo9,  // "Displays:"
    Combo10, // "Com-Schnittstelle:"
    Combo12, // "Com-Nummer:"
    Cmbsf21, // distance, km
    Cmbsf22, // distance, m
    Cmbsf31, // points step
    Count
};

enum class OptionId : std::uint8_t {
    Option1, // "links" / "rechts"
    Option2, // same / separate display port
    Option3, // "19200 BD" / "57600 BD"
    Count
};

enum class ButtonId : std::uint8_t {
    Command1,    // "&Reset"
    Command2,    // "&Freigabe"
    Command3,    // "&Konfig"
    Command4_0,  // "&Break"
    Command4_1,  // "Co&nt."
    Command5,    // "..." export file
    Command6_0,  // "Pkt. +"
    Command6_1,  // "Pkt. -"
    Command7_0,  // "Setzen"
    Command7_1,  // "Löschen"
    Command8,    // "Sto&pp"
    Command9,    // "_"
    Command10,   // "X"
    Command11,   // "&Z-Stopp"
    Command12,   // "&Save"
    Command14,   // "S&tart"
    Command15,   // "Weiter" (demo frame)
    Command16,   // "Weiter" (hint pages)
    Command17,   // "&Ok"
    Command20_0, // "A+"
    Command20_1, // "A-"
    Command21,   // "Schließen" (sound panel)
    Command22,   // "LCD-Demo"
    Command23,   // "&C"
    Command24,   // "Schließen" (quick help)
    Command27,   // "Schließen" (extended settings)
    Command28,   // "Schließen" (displays)
    Command29,   // "Displays"
    Command30,   // "..." display settings
    Command31,   // "..." remote program
    Command32,   // "Gerätemanager"
    ComFunc,     // "Aktivieren" / "Deaktivieren"
    Count
};

inline constexpr std::size_t kCheckCount = static_cast<std::size_t>(CheckId::Count);
inline constexpr std::size_t kListCount = static_cast<std::size_t>(ListId::Count);
inline constexpr std::size_t kOptionCount = static_cast<std::size_t>(OptionId::Count);
inline constexpr std::size_t kButtonCount = static_cast<std::size_t>(ButtonId::Count);

template <class Id> constexpr std::size_t Index(Id id) {
    return static_cast<std::size_t>(id);
}

// Control names as the window names its widgets ("Check05", "Command4_1", "Cmbsf21").
std::string_view ControlName(CheckId id);
std::string_view ControlName(ListId id);
std::string_view ControlName(OptionId id);
std::string_view ControlName(ButtonId id);

// The control of a name, for views and tests that go by name.
std::optional<CheckId> CheckByName(std::string_view name);
std::optional<ListId> ListByName(std::string_view name);
std::optional<ButtonId> ButtonByName(std::string_view name);

} // namespace qrt
