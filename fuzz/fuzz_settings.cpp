// The settings decoder takes any stored texts: no crash, every decoded value lies in its list, and
// what it decodes is written and read back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/ControlLists.h"
#include "config/Settings.h"
#include "config/SettingsCodec.h"

namespace {
void Require(bool ok) {
    if (!ok)
        std::abort();
}

bool Flag(int v) {
    return v == 0 || v == 1;
}
bool InList(int row, int rows) {
    return row >= 0 && row < rows;
}

void CheckRanges(const qrt::ProgramSettings& s) {
    // Seven characters: "-999999" to "9999999".
    Require(s.WindowLeft >= -999999 && s.WindowLeft <= 9999999 && s.WindowTop >= -999999 &&
            s.WindowTop <= 9999999);
    for (const auto& r : s.BarrierRoles)
        Require(!(r.Stop && r.Split));
    for (int v : {s.Check01,  s.Check02,  s.Check03,  s.Check04,  s.Check05, s.Check06, s.Check07,
                  s.Check08,  s.Check09,  s.Check10,  s.Check11,  s.Check12, s.Check13, s.Chksf201,
                  s.Chksf202, s.Chksf203, s.Chksf204, s.Chksf301, s.Option2, s.Option3})
        Require(Flag(v));
    Require(InList(s.Combo1, qrt::kCombo1Rows) && InList(s.Combo2, qrt::kCombo2Rows) &&
            InList(s.Combo3, qrt::kCombo3Rows) && InList(s.Combo4, qrt::kCombo4Rows) &&
            InList(s.Combo5, qrt::kCombo5Rows) && InList(s.Combo6, qrt::kCombo6Rows) &&
            InList(s.Combo7, qrt::kCombo7Rows) && InList(s.Combo9, qrt::kCombo9Rows));
    Require(!(s.Chksf201 == 1 && s.Chksf202 == 1));
    Require(InList(s.Cmbsf21, qrt::kCmbsf21Rows) && InList(s.Cmbsf22, qrt::kCmbsf22Rows) &&
            InList(s.Cmbsf31, qrt::kCmbsf31Rows));
    Require(s.Combo10 >= -1 && s.Combo10 < qrt::kComPortRows && s.Combo12 >= -1 &&
            s.Combo12 < qrt::kComPortRows);
    Require(!s.ExportFolder.empty());
    for (const auto& a : s.Sounds) {
        Require(a.Volume >= 0 && a.Volume <= 100);
        Require(a.Volume == 0 || (!a.FileName.empty() && a.FileName.find('/') == std::string::npos));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qrt::Cp1252Codec codec;
    std::string_view input =
        size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);

    // Lines of the input are the values of the keys in key order.
    qrt::MemorySettingsStore store;
    for (std::string_view key : qrt::kSettingsKeys) {
        std::size_t end = input.find('\n');
        store.Set(key, input.substr(0, end));
        if (end == std::string_view::npos) {
            input = {};
            break;
        }
        input.remove_prefix(end + 1);
    }

    qrt::SettingsEnvironment env;
    env.ScreenWidth = 28800;
    env.ScreenHeight = 16200;
    env.DefaultExportFolder = "/home/user/Documents/QRT701";
    env.ExportFileName = "QRT701-01-01-2020-01.txt";
    // Every other name counts as missing, so both paths are taken.
    env.SoundFileExists = [](const std::string& name) { return name.size() % 2 == 0; };

    std::vector<std::string> messages;
    qrt::ProgramSettings s = qrt::ReadSettings(store, env, codec, &messages);
    CheckRanges(s);

    // A screen large enough that the stored position is not pulled back; a negative edge is
    // stored as 0.
    qrt::MemorySettingsStore saved;
    qrt::SaveResult r = qrt::SaveSettings(saved, s, {0, 0, 20000000, 20000400}, codec);
    Require(r.Written && r.UnsavedSoundRows.empty());
    env.SoundFileExists = [](const std::string&) { return true; };
    qrt::ProgramSettings expected = s;
    expected.WindowLeft = std::max(expected.WindowLeft, 0);
    expected.WindowTop = std::max(expected.WindowTop, 0);
    Require(qrt::ReadSettings(saved, env, codec) == expected);
    return 0;
}
