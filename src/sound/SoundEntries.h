#pragma once
// The stored form of the sound assignments and their loading at start-up.
//
// One entry: the row as three digits, the volume as three digits, then every character of the
// bare file name as its three-digit code in Windows-1252, then the character with code 1 as end
// mark. The settings keep rows 0-13, 14-27 and 28 upward under three keys.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/EventTable.h"

namespace qrt {

inline constexpr char kSoundEntryEnd = '\x01';

// Row ranges of the three settings keys "data06", "data07", "data08" (last row inclusive).
struct SoundEntryRange {
    int FirstRow;
    int LastRow;
};
inline constexpr SoundEntryRange kSoundEntryRanges[3] = {{0, 13}, {14, 27}, {28, kEventRowCount - 1}};

struct StoredSoundEntry {
    int Row = 0;
    int Volume = 0;
    std::string FileName;      // UTF-8
    bool FileNameValid = true; // false when a code was above 255 or stood for no character
};

// Splits one key's text into entries. Text after the last end mark and entries of 10 characters
// or fewer are skipped; row and volume are the numbers at the start of their three characters
// (0 when there is none); the name's codes are read three digits at a time (a shorter last
// group counts as it stands).
std::vector<StoredSoundEntry> DecodeSoundEntries(std::string_view text);

// The entries of every row in [firstRow, lastRow] that has a sound, in row order. A character
// that Windows-1252 cannot hold is written as "?" (063).
std::string EncodeSoundEntries(const EventTable& table, int firstRow, int lastRow);

// "Kann Klang für   >" + event name + "<   nicht finden !" + CR + "Eintrag wird zurückgesetzt".
std::string MissingSoundMessage(std::string_view eventName);

using FileExistsFn = std::function<bool(const std::string& path)>;
using ShowMessageFn = std::function<void(const std::string& text)>;

// Loads one key's entries into the table. An entry whose file is not in the sound folder (or
// whose name could not point into it) shows MissingSoundMessage for its row and leaves the row
// without sound; the message call returns only once the user has closed it. Entries naming a
// row that cannot carry a sound (outside 0..41) are dropped without a message: there is no event
// to name. Volumes are kept inside 1..100. Returns the number of rows assigned.
int LoadSoundEntries(EventTable& table, std::string_view text, const std::string& soundFolder,
                     const FileExistsFn& fileExists, const ShowMessageFn& showMessage);

// The file test LoadSoundEntries normally uses: an existing regular file (or link to one).
bool SoundFileExists(const std::string& path);

// Windows-1252 <-> UTF-8 for file names; characters 1252 cannot hold become "?".
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8);

} // namespace qrt
