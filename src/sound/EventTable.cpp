/*
 * Builds the start-up event table and names its rows. Rows 0..6 take fixed names, and the
 * countdown rows take a name derived from their second. MakeCountdownEventRows tabulates
 * CountdownEventRow for seconds 0..99.
 */
#include "sound/EventTable.h"

namespace qrt {

namespace {

// The blanks inside the names are part of them (they line up in the panel's narrow column).
constexpr std::array<const char*, 7> kFixedNames = {
    "Start   LS", "ReStart LS", "Zw.Zt. LS", "Stopp  LS", "Freigabe", "Break", "Cont.",
};

} // namespace

std::string EventName(int row) {
    if (row < 0 || row > kLastEventRow) {
        return {};
    }
    if (row < kFirstCountdownRow) {
        return kFixedNames[static_cast<std::size_t>(row)];
    }
    // Rows 7..27 count single seconds, so row 7 is 0 and row 27 is 20. From row 28 the step is
    // five: row 30 gives 25 + 2 * 5 = 35, and row 41 gives 90.
    const int second =
        row < kFirstFiveStepRow ? row - kFirstCountdownRow : 25 + (row - kFirstFiveStepRow) * 5;
    return "CD-Sec " + std::to_string(second);
}

EventTable MakeEventTable() {
    EventTable table{};
    for (int row = 0; row < kNamedEventRows; ++row) {
        auto& entry = table[static_cast<std::size_t>(row)];
        entry.Name = EventName(row);
        entry.SoundFile = kNoSoundText;
        entry.Volume.clear();
    }
    return table;
}

std::array<int, kCountdownSeconds> MakeCountdownEventRows() {
    std::array<int, kCountdownSeconds> rows{};
    for (int second = 0; second < kCountdownSeconds; ++second) {
        rows[static_cast<std::size_t>(second)] = CountdownEventRow(second);
    }
    return rows;
}

} // namespace qrt
