#pragma once
// The stored form of the sound assignments ("data06" to "data08"), and the message for an
// assignment whose file has gone. The settings load and save them (config/Settings.h).
//
// One entry: the row as three digits, the volume as three digits, then every character of the
// bare file name as its three-digit code in Windows-1252, then the character with code 1 as end
// mark. The settings keep rows 0-13, 14-27 and 28 upward under three keys.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Cp1252.h"
#include "sound/EventTable.h"

namespace qrt {

inline constexpr char kSoundEntryEnd = '\x01';

// The three settings keys and their rows (last row inclusive).
struct SoundEntryKey {
    std::string_view Key;
    int FirstRow;
    int LastRow;
};
inline constexpr std::array<SoundEntryKey, 3> kSoundEntryKeys = {SoundEntryKey{"data06", 0, 13},
                                                                 SoundEntryKey{"data07", 14, 27},
                                                                 SoundEntryKey{"data08", 28, kLastEventRow}};

struct StoredSoundEntry {
    int Row = 0;
    int Volume = 0;
    std::string FileName; // UTF-8
    bool operator==(const StoredSoundEntry&) const = default;
};

// Entries of one key in stored order; text after the last end mark is ignored. Each field falls
// back on its own: an entry of 10 characters or fewer is skipped, as is one that is not all
// digits, names a row outside 0..41 or a volume outside 1..100, or whose file name is incomplete,
// holds control or unassigned codes, or is no bare file name. Nothing foreign reaches a row.
std::vector<StoredSoundEntry> DecodeSoundEntries(std::string_view text, Cp1252Codec& codec);

// The codec is the program's one CP1252 converter (the calls run on the UI thread).

// One entry with its end mark (a volume above 100 is stored as 100). Nothing when the name cannot
// be stored as it is: no bare file name, or a character that Windows-1252 cannot hold.
std::optional<std::string> EncodeSoundEntry(int row, int volume, std::string_view fileName,
                                            Cp1252Codec& codec);

// "Kann Klang für   >" + event name + "<   nicht finden !", a line break, "Eintrag wird
// zurückgesetzt". The break is '\n', where the program's message boxes break lines.
std::string MissingSoundMessage(std::string_view eventName);

// The file test the settings use unless told otherwise: an existing regular file (or link to one).
bool SoundFileExists(const std::string& path);

} // namespace qrt
