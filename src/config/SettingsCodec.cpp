#include "config/SettingsCodec.h"

#include "config/ControlLists.h"
#include "config/TextCodes.h"
#include "sound/SoundEntries.h"

namespace qrt {

namespace {

constexpr std::int32_t kDefaultWindowWidth = 11835;
constexpr std::int32_t kDefaultWindowHeight = 5760;

struct RowField {
    int ProgramSettings::*Member;
    int Rows;
};

// "data04" in position order; positions 22-24 are always "000".
constexpr std::array<RowField, 9> kListFields = {
    RowField{&ProgramSettings::Combo1, kCombo1Rows}, RowField{&ProgramSettings::Combo2, kCombo2Rows},
    RowField{&ProgramSettings::Combo3, kCombo3Rows}, RowField{&ProgramSettings::Combo4, kCombo4Rows},
    RowField{&ProgramSettings::Combo5, kCombo5Rows}, RowField{&ProgramSettings::Combo6, kCombo6Rows},
    RowField{&ProgramSettings::Combo7, kCombo7Rows}, RowField{nullptr, 0},
    RowField{&ProgramSettings::Combo9, kCombo9Rows}};

constexpr std::array<int ProgramSettings::*, kCheckBoxCount> kChecks = {
    &ProgramSettings::Check01, &ProgramSettings::Check02, &ProgramSettings::Check03,
    &ProgramSettings::Check04, &ProgramSettings::Check05, &ProgramSettings::Check06,
    &ProgramSettings::Check07, &ProgramSettings::Check08, &ProgramSettings::Check09,
    &ProgramSettings::Check10, &ProgramSettings::Check11, &ProgramSettings::Check12,
    &ProgramSettings::Check13};

constexpr std::array<int ProgramSettings::*, 4> kSpeedChecks = {
    &ProgramSettings::Chksf201, &ProgramSettings::Chksf202, &ProgramSettings::Chksf203,
    &ProgramSettings::Chksf204};

// Characters [pos, pos + width) counted from 0; empty when the text is too short.
std::string_view Field(std::string_view text, std::size_t pos, std::size_t width) {
    if (pos + width > text.size())
        return {};
    return text.substr(pos, width);
}

// Keeps `target` unless the field holds digits forming a value in [0, limit).
void ReadRow(std::string_view text, std::size_t pos, std::size_t width, int limit, int& target) {
    auto value = DigitField(Field(text, pos, width));
    if (value && *value < limit)
        target = *value;
}

void ReadFlag(std::string_view text, std::size_t pos, int& target) {
    ReadRow(text, pos, 1, 2, target);
}

char Digit(bool on) {
    return on ? '1' : '0';
}
char FlagDigit(int value) {
    return value == 1 ? '1' : '0';
}

bool ValidRoleCombination(const BarrierRole& r) {
    return !(r.Stop && r.Split);
}

} // namespace

std::string CentredWindowPosition(std::int32_t screenWidth, std::int32_t screenHeight) {
    auto centre = [](std::int64_t screen, std::int64_t window) {
        std::int64_t twice = screen - window;
        return twice <= 0 ? 0 : (twice + 1) / 2;
    };
    return ZeroPadded(centre(screenWidth, kDefaultWindowWidth), 7) +
           ZeroPadded(centre(screenHeight, kDefaultWindowHeight), 7);
}

std::string EncodeWindowPosition(std::int32_t left, std::int32_t top) {
    return ZeroPadded(left, 7) + ZeroPadded(top, 7);
}

std::string EncodeBarrierRoles(const std::array<BarrierRole, 3>& roles) {
    std::string out;
    for (const auto& r : roles) {
        out.push_back(Digit(r.Start));
        out.push_back(Digit(r.Stop));
        out.push_back(Digit(r.Split));
    }
    return out;
}

std::string EncodeChecks(const ProgramSettings& s) {
    std::string out;
    for (auto member : kChecks)
        out.push_back(FlagDigit(s.*member));
    return out;
}

std::string EncodeListRows(const ProgramSettings& s) {
    std::string out;
    for (const auto& f : kListFields)
        out += f.Member ? ZeroPadded(s.*f.Member, 3) : "000";
    return out;
}

std::string EncodeAddons(const ProgramSettings& s) {
    std::string out;
    for (bool on : s.AddonActive)
        out.push_back(Digit(on));
    return out;
}

std::string EncodeRemoteNames(const RemoteLinkNames& n) {
    std::string out;
    for (const std::string* name : {&n.TextRemoteApp, &n.TextRemoteTopic, &n.TextRemoteItem,
                                    &n.DisplayRemoteApp, &n.DisplayRemoteTopic, &n.DisplayRemoteItem}) {
        for (char c : *name)
            if (c != kEndMark)
                out.push_back(c);
        out.push_back(kEndMark);
    }
    return out;
}

std::string EncodeSpeed(const ProgramSettings& s) {
    std::string out = ZeroPadded(s.Cmbsf21, 3) + ZeroPadded(s.Cmbsf22, 3);
    for (auto member : kSpeedChecks)
        out.push_back(FlagDigit(s.*member));
    return out;
}

std::string EncodePoints(const ProgramSettings& s) {
    return ZeroPadded(s.Cmbsf31, 3) + std::string(1, FlagDigit(s.Chksf301));
}

std::string EncodeStoredSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds, int firstRow,
                               int lastRow, std::vector<int>* skippedRows) {
    std::string out;
    for (int row = std::max(firstRow, 0); row <= lastRow && row < kSoundEventRows; ++row) {
        const SoundAssignment& a = sounds[static_cast<std::size_t>(row)];
        if (!a.Assigned())
            continue;
        if (const std::optional<std::string> entry = EncodeSoundEntry(row, a.Volume, a.FileName))
            out += *entry;
        else if (skippedRows)
            skippedRows->push_back(row);
    }
    return out;
}

void DecodeWindowPosition(std::string_view text, ProgramSettings& s) {
    ReadRow(text, 0, 7, 10000000, s.WindowLeft);
    ReadRow(text, 7, 7, 10000000, s.WindowTop);
}

void DecodeBarrierRoles(std::string_view text, ProgramSettings& s) {
    for (std::size_t b = 0; b < 3; ++b) {
        BarrierRole role = s.BarrierRoles[b];
        int flags[3] = {role.Start ? 1 : 0, role.Stop ? 1 : 0, role.Split ? 1 : 0};
        for (std::size_t k = 0; k < 3; ++k)
            ReadFlag(text, b * 3 + k, flags[k]);
        BarrierRole read{flags[0] == 1, flags[1] == 1, flags[2] == 1};
        // Stop and split on one barrier cannot be set by the user; such a barrier keeps its default.
        if (ValidRoleCombination(read))
            s.BarrierRoles[b] = read;
    }
}

void DecodeChecks(std::string_view text, ProgramSettings& s) {
    for (std::size_t i = 0; i < kChecks.size(); ++i)
        ReadFlag(text, i, s.*kChecks[i]);
}

void DecodeListRows(std::string_view text, ProgramSettings& s) {
    for (std::size_t i = 0; i < kListFields.size(); ++i)
        if (kListFields[i].Member)
            ReadRow(text, i * 3, 3, kListFields[i].Rows, s.*kListFields[i].Member);
}

void DecodeExportFolder(std::string_view text, ProgramSettings& s) {
    if (!text.empty())
        s.ExportFolder = std::string(text);
}

void DecodeAddons(std::string_view text, ProgramSettings& s) {
    for (std::size_t i = 0; i < s.AddonActive.size(); ++i) {
        int flag = s.AddonActive[i] ? 1 : 0;
        ReadFlag(text, i, flag);
        s.AddonActive[i] = flag == 1;
    }
}

void DecodeRemoteNames(std::string_view text, ProgramSettings& s) {
    if (text.empty())
        return;
    std::array<std::string*, 6> names = {&s.RemoteNames.TextRemoteApp,      &s.RemoteNames.TextRemoteTopic,
                                         &s.RemoteNames.TextRemoteItem,     &s.RemoteNames.DisplayRemoteApp,
                                         &s.RemoteNames.DisplayRemoteTopic, &s.RemoteNames.DisplayRemoteItem};
    // Only names closed by the end mark count; the others are empty.
    for (std::string* name : names)
        name->clear();
    std::size_t index = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && index < names.size(); ++i) {
        if (text[i] == kEndMark) {
            *names[index++] = std::string(text.substr(start, i - start));
            start = i + 1;
        }
    }
}

void DecodeSpeed(std::string_view text, ProgramSettings& s) {
    ReadRow(text, 0, 3, kCmbsf21Rows, s.Cmbsf21);
    ReadRow(text, 3, 3, kCmbsf22Rows, s.Cmbsf22);
    for (std::size_t i = 0; i < kSpeedChecks.size(); ++i)
        ReadFlag(text, 6 + i, s.*kSpeedChecks[i]);
    // The two speed modes exclude each other; applied in order, checking "Zwz <> Stp" clears
    // "Sta <> Stp", so the record says what the panel will show.
    if (s.Chksf201 == 1 && s.Chksf202 == 1)
        s.Chksf201 = 0;
}

void DecodePoints(std::string_view text, ProgramSettings& s) {
    ReadRow(text, 0, 3, kCmbsf31Rows, s.Cmbsf31);
    ReadFlag(text, 3, s.Chksf301);
}

namespace {
void ReadInteger(std::string_view text, int low, int high, int& target) {
    auto value = WholeInteger(text);
    if (value && *value >= low && *value <= high)
        target = *value;
}
} // namespace

void DecodeDevicePortRow(std::string_view text, ProgramSettings& s) {
    ReadInteger(text, -1, kComPortRows - 1, s.Combo10);
}
void DecodeDisplayConnection(std::string_view text, ProgramSettings& s) {
    ReadInteger(text, 0, 1, s.Option2);
}
void DecodeDisplayBaud(std::string_view text, ProgramSettings& s) {
    ReadInteger(text, 0, 1, s.Option3);
}
void DecodeDisplayPortRow(std::string_view text, ProgramSettings& s) {
    ReadInteger(text, -1, kComPortRows - 1, s.Combo12);
}

} // namespace qrt
