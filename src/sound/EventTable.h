#pragma once
// The table of sound events and the map from countdown seconds to its rows.
//
// Rows 0 to 41 are events; rows 42 to 50 have no name and never get a sound. Row 50 is the
// "no event" row that every countdown second without an event of its own points at.

#include <array>
#include <string>

namespace qrt {

inline constexpr int kEventRowCount = 51;
inline constexpr int kNamedEventRows = 42; // rows 0..41 can carry a sound
inline constexpr int kLastEventRow = kNamedEventRows - 1;
inline constexpr int kNoEventRow = 50;
inline constexpr int kCountdownSeconds = 100; // whole seconds 0..99
inline constexpr int kFirstCountdownRow = 7;  // "CD-Sec 0"
inline constexpr int kFirstFiveStepRow = 28;  // "CD-Sec 25"

// Column 1 of a row without a sound.
inline constexpr const char* kNoSoundText = "  --- kein ---";

// One row: column 0 the event name, column 1 the sound file name (bare, inside the sound
// folder), column 2 the volume "1".."100"; an empty volume means no sound is assigned.
struct EventRow {
    std::string Name;
    std::string SoundFile;
    std::string Volume;

    bool HasSound() const { return !Volume.empty(); }
};

using EventTable = std::array<EventRow, kEventRowCount>;

// The table as at start-up: every named row unassigned ("  --- kein ---", empty volume),
// rows from 42 on entirely empty.
EventTable MakeEventTable();

// The event name of a row; empty for rows without a name and for rows outside the table.
std::string EventName(int row);

// True for the rows 0..41 that may carry a sound.
constexpr bool IsAssignableRow(int row) {
    return row >= 0 && row <= kLastEventRow;
}

// Row whose sound plays when the countdown reaches `second` whole seconds left. Seconds
// without an event of their own, and seconds outside 0..99, give kNoEventRow.
constexpr int CountdownEventRow(int second) {
    if (second >= 0 && second <= 20) {
        return kFirstCountdownRow + second;
    }
    if (second >= 25 && second <= 90 && second % 5 == 0) {
        return kFirstFiveStepRow + (second - 25) / 5;
    }
    return kNoEventRow;
}

// The whole map as a fixed table (index = second), for callers that want the array itself.
std::array<int, kCountdownSeconds> MakeCountdownEventRows();

} // namespace qrt
