/*
 * Fills every list with fixed rows, from local helpers and from the list builders of the engine
 * and the display, and builds the idle marquee text from the given address.
 */
#include "config/ControlLists.h"

namespace qrt {

namespace {

// Numbered(1, 20, 1, " sec", 100) gives "1 sec" with value 100 up to "20 sec" with value 2000. A
// factor of 0 gives every row the value 0.
std::vector<ListEntry> Numbered(int first, int last, int step, std::string_view unit, int valueFactor) {
    std::vector<ListEntry> list;
    for (int n = first; n <= last; n += step)
        list.push_back({std::to_string(n) + std::string(unit), n * valueFactor});
    return list;
}

// Rows "COM 1" to "COM 16" carry their port number only when `withValues` is set; otherwise every
// value is 0.
std::vector<ListEntry> ComPorts(bool withValues) {
    std::vector<ListEntry> list;
    for (int n = 1; n <= kComPortRows; ++n)
        list.push_back({"COM " + std::to_string(n), withValues ? n : 0});
    return list;
}

} // namespace

// The address appears twice, padded by 8, 7 and 9 blanks.
std::string MakeMarqueeText(std::string_view address) {
    return std::string(8, ' ') + std::string(address) + std::string(7, ' ') + std::string(address) +
           std::string(9, ' ');
}

ControlLists InitControls(std::string_view makerAddress) {
    ControlLists c;
    c.MarqueeText = MakeMarqueeText(makerAddress);

    c.unicmb = {{"Auswahl", 0}};
    c.Combo1 = CountdownList();
    c.Combo2 = SplitHoldList();
    c.Combo3 = LockTimeList();
    c.Combo4 = AutoTimeList();
    c.Combo6 = BarrierSetTimeList();
    c.Combo7 = BarrierReleaseTimeList();
    c.Combo5 = Numbered(1, 9, 1, "", 0);
    c.Combo9 = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"Exp", 4}};
    c.Combo10 = ComPorts(true);
    c.Combo12 = ComPorts(false);

    c.List3 = {"2.Monitor", "Sounds", "Speedmeter", "Punkte"};

    c.Cmbsf21 = Numbered(0, 99, 1, "", 0);
    c.Cmbsf22 = Numbered(0, 999, 1, "", 0);
    c.Cmbsf31 = Numbered(1, 20, 1, " sec", 100);
    return c;
}

} // namespace qrt
