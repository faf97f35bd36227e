#pragma once
// Entries and values of the run-option lists. Values are hundredths of a second unless noted.

#include <string>
#include <vector>

namespace qrt {

struct ListEntry {
    std::string Text;
    int Value = 0;
};

const std::vector<ListEntry>& CountdownList();          // Combo1: " - aus -" = 0, "5 sec" .. "95 sec"
const std::vector<ListEntry>& SplitHoldList();          // Combo2: "konst." = 1, "2 sec" .. "9 sec"
const std::vector<ListEntry>& LockTimeList();           // Combo3: "1 sec" .. "9 sec"
const std::vector<ListEntry>& AutoTimeList();           // Combo4: "4 sec" .. "30 sec"
const std::vector<ListEntry>& BarrierSetTimeList();     // Combo6: "0ms" .. "500ms", value = index
const std::vector<ListEntry>& BarrierReleaseTimeList(); // Combo7: "0ms" .. "5000ms", value = index

// Value of a list entry; an index outside the list gives the first entry's value.
int ListValue(const std::vector<ListEntry>& list, int index);

inline constexpr int kSplitHoldUntilNextEvent = 1;

} // namespace qrt
