/*
 * Maps each control id to the name the window gives its widget, and a name back to its id, through
 * one name table per control kind indexed by the enum's value.
 */
#include "app/Controls.h"

namespace qrt {

namespace {

// Each table lists the names in the enum's order. ControlName indexes it with Index(id), and Find
// turns a position back into an id, so a reordered entry would pair ids with the wrong names.
constexpr std::array<std::string_view, kCheckCount> kCheckNames = {
    "Check01",  "Check02",  "Check03",  "Check04",  "Check05", "Check06", "Check07", "Check08",
    "Check09",  "Check10",  "Check11",  "Check12",  "Check13", "Check70", "Check71", "Check73",
    "Check74",  "Check75",  "Check76",  "Check77",  "Check78", "Check79", "CheckSD", "CheckSP",
    "Chksf201", "Chksf202", "Chksf203", "Chksf204", "Chksf301"};

constexpr std::array<std::string_view, kListCount> kListNames = {
    "Combo1", "Combo2",  "Combo3",  "Combo4",  "Combo5",  "Combo6", "Combo7",
    "Combo9", "Combo10", "Combo12", "Cmbsf21", "Cmbsf22", "Cmbsf31"};

constexpr std::array<std::string_view, kOptionCount> kOptionNames = {"Option1", "Option2", "Option3"};

constexpr std::array<std::string_view, kButtonCount> kButtonNames = {
    "Command1",   "Command2",   "Command3",   "Command4_0", "Command4_1", "Command5",    "Command6_0",
    "Command6_1", "Command7_0", "Command7_1", "Command8",   "Command9",   "Command10",   "Command11",
    "Command12",  "Command14",  "Command15",  "Command16",  "Command17",  "Command20_0", "Command20_1",
    "Command21",  "Command22",  "Command23",  "Command24",  "Command27",  "Command28",   "Command29",
    "Command30",  "Command31",  "Command32",  "ComFunc"};

// A linear scan with exact, case-sensitive comparison. The first match wins, and an unknown name
// gives nullopt, so "check05" finds nothing.
template <class Id, std::size_t N>
std::optional<Id> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return static_cast<Id>(i);
    return std::nullopt;
}

} // namespace

// Index(id) must be below the table size. Count is not a control and would read past the end.
std::string_view ControlName(CheckId id) {
    return kCheckNames[Index(id)];
}
std::string_view ControlName(ListId id) {
    return kListNames[Index(id)];
}
std::string_view ControlName(OptionId id) {
    return kOptionNames[Index(id)];
}
std::string_view ControlName(ButtonId id) {
    return kButtonNames[Index(id)];
}

std::optional<CheckId> CheckByName(std::string_view name) {
    return Find<CheckId>(kCheckNames, name);
}
std::optional<ListId> ListByName(std::string_view name) {
    return Find<ListId>(kListNames, name);
}
std::optional<ButtonId> ButtonByName(std::string_view name) {
    return Find<ButtonId>(kButtonNames, name);
}

} // namespace qrt
