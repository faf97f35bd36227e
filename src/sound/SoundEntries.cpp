/*
 * Converts sound assignments between table rows and the stored digit text. DecodeSoundEntries
 * splits text at end marks and lets DecodeEntry check each piece, and EncodeSoundEntry writes the
 * same layout. ThreeDigits and AppendThreeDigits are the field reader and writer that both
 * directions share. The last two functions build the missing-file message and test for the file.
 */
#include "sound/SoundEntries.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "protocol/Cp1252.h"
#include "sound/SoundFiles.h"

namespace qrt {

namespace {

// A field of exactly three decimal digits (no blank, no sign).
std::optional<int> ThreeDigits(std::string_view field) {
    if (field.size() != 3)
        return std::nullopt;
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void AppendThreeDigits(std::string& out, int value) {
    const int v = std::clamp(value, 0, 999);
    out += static_cast<char>('0' + v / 100);
    out += static_cast<char>('0' + v / 10 % 10);
    out += static_cast<char>('0' + v % 10);
}

std::optional<StoredSoundEntry> DecodeEntry(std::string_view entry, Cp1252Codec& codec) {
    // An entry is six digits of row and volume followed by whole three-digit codes. Requiring more
    // than 10 characters means at least two codes, so an entry with a one-character name (9
    // characters) is skipped.
    if (entry.size() <= 10 || (entry.size() - 6) % 3 != 0)
        return std::nullopt;
    const auto row = ThreeDigits(entry.substr(0, 3));
    const auto volume = ThreeDigits(entry.substr(3, 3));
    if (!row || !volume || !IsAssignableRow(*row) || *volume < 1 || *volume > 100)
        return std::nullopt;
    std::vector<std::uint8_t> codes;
    for (std::size_t p = 6; p < entry.size(); p += 3) {
        const auto code = ThreeDigits(entry.substr(p, 3));
        if (!code || *code > 255)
            return std::nullopt;
        codes.push_back(static_cast<std::uint8_t>(*code));
    }
    // An entry whose codes give no name, or whose name is not bare, is dropped as a whole rather
    // than shortened.
    std::optional<std::string> name = codec.DecodeExact(codes);
    if (!name || !IsBareFileName(*name))
        return std::nullopt;
    return StoredSoundEntry{*row, *volume, std::move(*name)};
}

} // namespace

std::vector<StoredSoundEntry> DecodeSoundEntries(std::string_view text, Cp1252Codec& codec) {
    std::vector<StoredSoundEntry> entries;
    std::size_t start = 0;
    // Each search starts one past the previous end mark. Text after the last mark never forms an
    // entry, and an empty piece between two marks fails the length test.
    for (std::size_t end = text.find(kSoundEntryEnd); end != std::string_view::npos;
         end = text.find(kSoundEntryEnd, start)) {
        if (auto entry = DecodeEntry(text.substr(start, end - start), codec))
            entries.push_back(std::move(*entry));
        start = end + 1;
    }
    return entries;
}

std::optional<std::string> EncodeSoundEntry(int row, int volume, std::string_view fileName,
                                            Cp1252Codec& codec) {
    if (!IsBareFileName(fileName))
        return std::nullopt;
    // A name changed on the way would point at another file: such a name is refused, not altered.
    const std::optional<std::string> bytes = codec.EncodeExact(fileName);
    if (!bytes)
        return std::nullopt;
    std::string out;
    AppendThreeDigits(out, row);
    // The row is only clamped into 0..999 by AppendThreeDigits, while the volume is capped at 100
    // first, so 150 is written as 100.
    AppendThreeDigits(out, std::min(volume, 100));
    for (const char c : *bytes)
        AppendThreeDigits(out, static_cast<std::uint8_t>(c));
    out += kSoundEntryEnd;
    return out;
}

std::string MissingSoundMessage(std::string_view eventName) {
    std::string text = "Kann Klang für   >";
    text += eventName;
    text += "<   nicht finden !";
    text += '\n';
    text += "Eintrag wird zurückgesetzt";
    return text;
}

bool SoundFileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

} // namespace qrt
