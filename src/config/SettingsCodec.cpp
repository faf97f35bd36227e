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

// The numeric value of characters [pos, pos + width) counted from 0: the number at their start,
// 0 when they hold none or the text ends before them. A text cut short gives what is there.
int FieldValue(std::string_view text, std::size_t pos, std::size_t width) {
    if (pos >= text.size())
        return 0;
    return LeadingNumber(text.substr(pos, width));
}

// A list row; a row the list does not have counts as the first row, like an empty field.
int ListRow(std::string_view text, std::size_t pos, std::size_t width, int rows) {
    const int row = FieldValue(text, pos, width);
    return row >= 0 && row < rows ? row : 0;
}

// A check box or role: on where the value is 1; anything else (a grey 2, a letter) is off.
int FlagValue(std::string_view text, std::size_t pos) {
    return FieldValue(text, pos, 1) == 1 ? 1 : 0;
}

char Digit(bool on) {
    return on ? '1' : '0';
}
char FlagDigit(int value) {
    return value == 1 ? '1' : '0';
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
                               int lastRow, Cp1252Codec& codec, std::vector<int>* skippedRows) {
    std::string out;
    for (int row = std::max(firstRow, 0); row <= lastRow && row < kSoundEventRows; ++row) {
        const SoundAssignment& a = sounds[static_cast<std::size_t>(row)];
        if (!a.Assigned())
            continue;
        if (const std::optional<std::string> entry = EncodeSoundEntry(row, a.Volume, a.FileName, codec))
            out += *entry;
        else if (skippedRows)
            skippedRows->push_back(row);
    }
    return out;
}

void DecodeWindowPosition(std::string_view text, ProgramSettings& s) {
    s.WindowLeft = FieldValue(text, 0, 7);
    s.WindowTop = FieldValue(text, 7, 7);
}

void DecodeBarrierRoles(std::string_view text, ProgramSettings& s) {
    for (std::size_t b = 0; b < 3; ++b) {
        BarrierRole read{FlagValue(text, b * 3) == 1, FlagValue(text, b * 3 + 1) == 1,
                         FlagValue(text, b * 3 + 2) == 1};
        // Stop and split exclude each other and no click can set both; a barrier stored with both
        // keeps neither, so it neither ends the run nor takes a split by surprise.
        if (read.Stop && read.Split)
            read.Stop = read.Split = false;
        s.BarrierRoles[b] = read;
    }
}

void DecodeChecks(std::string_view text, ProgramSettings& s) {
    for (std::size_t i = 0; i < kChecks.size(); ++i)
        s.*kChecks[i] = FlagValue(text, i);
}

void DecodeListRows(std::string_view text, ProgramSettings& s) {
    for (std::size_t i = 0; i < kListFields.size(); ++i)
        if (kListFields[i].Member)
            s.*kListFields[i].Member = ListRow(text, i * 3, 3, kListFields[i].Rows);
}

void DecodeExportFolder(std::string_view text, std::string_view defaultFolder, ProgramSettings& s) {
    s.ExportFolder = std::string(text.empty() ? defaultFolder : text);
}

void DecodeAddons(std::string_view text, ProgramSettings& s) {
    for (std::size_t i = 0; i < s.AddonActive.size(); ++i)
        s.AddonActive[i] = FlagValue(text, i) == 1;
}

void DecodeRemoteNames(std::string_view text, ProgramSettings& s) {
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
    s.Cmbsf21 = ListRow(text, 0, 3, kCmbsf21Rows);
    s.Cmbsf22 = ListRow(text, 3, 3, kCmbsf22Rows);
    for (std::size_t i = 0; i < kSpeedChecks.size(); ++i)
        s.*kSpeedChecks[i] = FlagValue(text, 6 + i);
    // The two speed modes exclude each other; applied in order, checking "Zwz <> Stp" clears
    // "Sta <> Stp", so the record says what the panel will show.
    if (s.Chksf201 == 1 && s.Chksf202 == 1)
        s.Chksf201 = 0;
}

void DecodePoints(std::string_view text, ProgramSettings& s) {
    s.Cmbsf31 = ListRow(text, 0, 3, kCmbsf31Rows);
    s.Chksf301 = FlagValue(text, 3);
}

namespace {
// "data24" to "data27": the number at the start ("4x" and " 4" are 4); an empty text is a missing
// key and gives the key's default.
int StoredInteger(std::string_view text, int missing) {
    return text.empty() ? missing : LeadingNumber(text);
}

// A port row: -1 (none chosen) or a row of the port list; a row the list does not have counts as
// the first row.
int PortRow(std::string_view text) {
    const int row = StoredInteger(text, -1);
    return row >= -1 && row < kComPortRows ? row : 0;
}

// An option pair: index 1 or, for anything else, index 0.
int OptionIndex(std::string_view text) {
    return StoredInteger(text, 0) == 1 ? 1 : 0;
}
} // namespace

void DecodeDevicePortRow(std::string_view text, ProgramSettings& s) {
    s.Combo10 = PortRow(text);
}
void DecodeDisplayConnection(std::string_view text, ProgramSettings& s) {
    s.Option2 = OptionIndex(text);
}
void DecodeDisplayBaud(std::string_view text, ProgramSettings& s) {
    s.Option3 = OptionIndex(text);
}
void DecodeDisplayPortRow(std::string_view text, ProgramSettings& s) {
    s.Combo12 = PortRow(text);
}

} // namespace qrt
