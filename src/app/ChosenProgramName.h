#pragma once
// The names of the remote links as the extended settings panel edits them.

#include <cstddef>
#include <string>
#include <string_view>

namespace qrt {

// The source boxes Text3..Text6 hold at most this many characters.
inline constexpr std::size_t kRemoteNameLength = 20;

// The application name of a chosen remote program: the file name without its folder ("/" or "\"),
// in lower case (ASCII and the Latin-1 capitals), a ".exe" ending dropped:
// "C:\Office\EXCEL.EXE" -> "excel", "/usr/bin/Zeitnahme" -> "zeitnahme".
std::string ChosenProgramAppName(std::string_view chosenFile);

// The first `count` characters of UTF-8 text.
std::string LeadingCharacters(std::string_view text, std::size_t count);

} // namespace qrt
