#include "config/ControlLists.h"

#include <algorithm>
#include <cctype>

namespace qrt {

namespace {

std::vector<ListEntry> Numbered(int first, int last, int step, std::string_view unit, int valueFactor) {
    std::vector<ListEntry> list;
    for (int n = first; n <= last; n += step)
        list.push_back({std::to_string(n) + std::string(unit), n * valueFactor});
    return list;
}

std::vector<ListEntry> ComPorts(bool withValues) {
    std::vector<ListEntry> list;
    for (int n = 1; n <= kComPortRows; ++n)
        list.push_back({"COM " + std::to_string(n), withValues ? n : 0});
    return list;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool HasEnding(std::string_view name, std::string_view ending) {
    return name.size() > ending.size() && Lower(name.substr(name.size() - ending.size())) == ending;
}

} // namespace

std::string MakeMarqueeText(std::string_view address) {
    return std::string(8, ' ') + std::string(address) + std::string(7, ' ') + std::string(address) +
           std::string(9, ' ');
}

std::vector<std::string> MakeSoundFileList(const std::vector<std::string>& folderEntries) {
    std::vector<std::string> list;
    for (std::string_view ending : {".wav", ".mp3"})
        for (const auto& name : folderEntries)
            if (HasEnding(name, ending))
                list.push_back(name);
    // A sorted list box: case-insensitive order, stable for names that differ only in case.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    return list;
}

SegmentRows MakeSegmentPattern() {
    static constexpr std::array<std::string_view, 12> kLit = {
        "012345", "01", "02356", "01256", "0146", "12456", "123456", "015", "0123456", "012456", "6", ""};
    SegmentRows table{};
    for (std::size_t symbol = 0; symbol < kLit.size(); ++symbol)
        for (char e : kLit[symbol])
            table[symbol][static_cast<std::size_t>(e - '0')] = true;
    return table;
}

ControlLists InitControls(const std::vector<std::string>& soundFolderFiles, bool soundFolderExists,
                          std::string_view makerAddress) {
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

    c.SegmentPattern = MakeSegmentPattern();

    c.List3 = {"2.Monitor", "Sounds", "Speedmeter", "Punkte"};

    if (soundFolderExists)
        c.List1 = MakeSoundFileList(soundFolderFiles);

    for (const EventRow& row : MakeEventTable())
        c.EventTable.push_back({row.Name, row.SoundFile, row.Volume});
    c.CountdownEventRow = MakeCountdownEventRows();

    int files = static_cast<int>(c.List1.size());
    c.Scr2Max = std::max(0, files - kSoundListVisibleRows);
    c.SoundButtonsEnabled = files > 0;
    c.SelectedEvent = files > 0 ? 0 : -1;
    c.SelectedSoundFile = files > 0 ? 0 : -1;

    c.Cmbsf21 = Numbered(0, 99, 1, "", 0);
    c.Cmbsf22 = Numbered(0, 999, 1, "", 0);
    c.Cmbsf31 = Numbered(1, 20, 1, " sec", 100);
    return c;
}

} // namespace qrt
