#include "sound/SoundEntries.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "sound/SoundFiles.h"
#include "sound/SoundVolume.h"

namespace qrt {

namespace {

// Code points of Windows-1252 0x80..0x9F; the five unassigned codes pass through as the C1
// controls of the same number, as the Windows conversion does.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t Cp1252CodePoint(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80U];
    }
    return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Next code point of a UTF-8 text; malformed bytes come out as one U+FFFD each.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos++]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07U;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= text.size() || (static_cast<std::uint8_t>(text[pos]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<std::uint8_t>(text[pos++]) & 0x3FU);
    }
    return cp;
}

// The number at the start of the characters: blanks skipped, then digits; 0 when none.
int LeadingNumber(std::string_view text) {
    return VolumeFromText(text);
}

void AppendThreeDigits(std::string& out, int value) {
    const int v = std::clamp(value, 0, 999);
    out += static_cast<char>('0' + v / 100);
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        AppendUtf8(out, Cp1252CodePoint(static_cast<std::uint8_t>(c)));
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = NextCodePoint(utf8, pos);
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        const auto* hit = std::find(kHighControls.begin(), kHighControls.end(), cp);
        out += hit != kHighControls.end() ? static_cast<char>(0x80 + (hit - kHighControls.begin())) : '?';
    }
    return out;
}

std::vector<StoredSoundEntry> DecodeSoundEntries(std::string_view text) {
    std::vector<StoredSoundEntry> entries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(kSoundEntryEnd, start);
        if (end == std::string_view::npos) {
            break; // text after the last end mark is ignored
        }
        const std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        if (entry.size() <= 10) {
            continue;
        }
        StoredSoundEntry decoded;
        decoded.Row = LeadingNumber(entry.substr(0, 3));
        decoded.Volume = LeadingNumber(entry.substr(3, 3));
        std::string bytes;
        for (std::size_t pos = 6; pos < entry.size(); pos += 3) {
            const int code = LeadingNumber(entry.substr(pos, 3));
            if (code > 255) {
                decoded.FileNameValid = false;
                continue;
            }
            bytes += static_cast<char>(code);
        }
        decoded.FileName = Cp1252ToUtf8(bytes);
        entries.push_back(std::move(decoded));
    }
    return entries;
}

std::string EncodeSoundEntries(const EventTable& table, int firstRow, int lastRow) {
    std::string out;
    const int from = std::max(firstRow, 0);
    const int to = std::min(lastRow, kLastEventRow);
    for (int row = from; row <= to; ++row) {
        const auto& entry = table[static_cast<std::size_t>(row)];
        if (!entry.HasSound()) {
            continue;
        }
        AppendThreeDigits(out, row);
        AppendThreeDigits(out, VolumeFromText(entry.Volume));
        for (const char c : Utf8ToCp1252(entry.SoundFile)) {
            AppendThreeDigits(out, static_cast<std::uint8_t>(c));
        }
        out += kSoundEntryEnd;
    }
    return out;
}

std::string MissingSoundMessage(std::string_view eventName) {
    std::string text = "Kann Klang für   >";
    text += eventName;
    text += "<   nicht finden !";
    text += '\r';
    text += "Eintrag wird zurückgesetzt";
    return text;
}

bool SoundFileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

int LoadSoundEntries(EventTable& table, std::string_view text, const std::string& soundFolder,
                     const FileExistsFn& fileExists, const ShowMessageFn& showMessage) {
    int assigned = 0;
    for (const auto& entry : DecodeSoundEntries(text)) {
        if (!IsAssignableRow(entry.Row)) {
            continue;
        }
        auto& row = table[static_cast<std::size_t>(entry.Row)];
        const bool found = entry.FileNameValid && IsBareFileName(entry.FileName) &&
                           (fileExists ? fileExists(SoundFilePath(soundFolder, entry.FileName))
                                       : SoundFileExists(SoundFilePath(soundFolder, entry.FileName)));
        if (!found) {
            if (showMessage) {
                showMessage(MissingSoundMessage(row.Name));
            }
            continue;
        }
        row.SoundFile = entry.FileName;
        row.Volume = std::to_string(std::clamp(entry.Volume, kMinSoundVolume, kMaxSoundVolume));
        ++assigned;
    }
    return assigned;
}

} // namespace qrt
