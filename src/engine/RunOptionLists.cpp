/*
 * Builds each run-option list once, as a function-local static, and looks up the value behind a
 * selected index. Second-based lists store hundredths (n × 100). The millisecond lists store the
 * entry's index instead of its time.
 */
#include "engine/RunOptionLists.h"

namespace qrt {

namespace {
// Each entry is labelled n plus the unit. Example: Build(5, 95, 5, " sec", 100, false) gives 19
// entries, from "5 sec" = 500 up to "95 sec" = 9500.
std::vector<ListEntry> Build(int first, int last, int step, const char* unit, int valueFactor,
                             bool valueIsIndex) {
    std::vector<ListEntry> list;
    int index = 0;
    for (int n = first; n <= last; n += step, ++index)
        list.push_back({std::to_string(n) + unit, valueIsIndex ? index : n * valueFactor});
    return list;
}
} // namespace

const std::vector<ListEntry>& CountdownList() {
    static const std::vector<ListEntry> list = [] {
        // The leading off entry has value 0, which DoReleaseStart treats as no countdown. Index 1
        // is therefore 5 seconds.
        std::vector<ListEntry> l{{" - aus -", 0}};
        for (auto& e : Build(5, 95, 5, " sec", 100, false))
            l.push_back(e);
        return l;
    }();
    return list;
}

const std::vector<ListEntry>& SplitHoldList() {
    static const std::vector<ListEntry> list = [] {
        std::vector<ListEntry> l{{"konst.", kSplitHoldUntilNextEvent}};
        for (auto& e : Build(2, 9, 1, " sec", 100, false))
            l.push_back(e);
        return l;
    }();
    return list;
}

const std::vector<ListEntry>& LockTimeList() {
    static const std::vector<ListEntry> list = Build(1, 9, 1, " sec", 100, false);
    return list;
}

const std::vector<ListEntry>& AutoTimeList() {
    // Fourteen entries: 4 to 30 seconds in steps of 2, values 400 to 3000.
    static const std::vector<ListEntry> list = Build(4, 30, 2, " sec", 100, false);
    return list;
}

const std::vector<ListEntry>& BarrierSetTimeList() {
    // 21 entries whose values are 0 to 20. The release list has 51 entries, values 0 to 50.
    static const std::vector<ListEntry> list = Build(0, 500, 25, "ms", 1, true);
    return list;
}

const std::vector<ListEntry>& BarrierReleaseTimeList() {
    static const std::vector<ListEntry> list = Build(0, 5000, 100, "ms", 1, true);
    return list;
}

int ListValue(const std::vector<ListEntry>& list, int index) {
    if (list.empty())
        return 0;
    // A bad index falls back to entry 0. For example, index 25 in CountdownList yields 0, which
    // means countdown off.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        index = 0;
    return list[static_cast<std::size_t>(index)].Value;
}

} // namespace qrt
