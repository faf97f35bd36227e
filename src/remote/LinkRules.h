#pragma once
// The rules the remote links apply to what they receive, and the name rule of the remote-program
// choice. Pure functions on UTF-8 text.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/RunState.h"

namespace qrt {

inline constexpr std::size_t kEntryTextMax = 6;             // Text1 keeps its first 6 characters
inline constexpr std::size_t kRemoteDisplayCharacters = 40; // RemoteDisplayText keeps its first 40
inline constexpr std::size_t kEmptyRemoteDisplayBlanks = 30;

// Removes every trailing character whose code is below 32 (CR, LF and other control characters).
std::string StripTrailingControls(std::string_view text);

// A text-remote value as it goes into Text1: trailing control characters removed, ";" and "," (the
// field separators of the export line) and any other control character turned into blanks, then
// cut to the box's 6 characters.
std::string TextRemoteEntry(std::string_view received);

// A display-remote value as RemoteDisplayText: its first 40 characters; an empty text is 30 blanks.
std::string RemoteDisplayTextFor(std::string_view received);

// Whether a new display text is shown at once (a refresh) in this run state: "nul", "fin", "lap".
bool RemoteTextRefreshesAt(RunState state);

// A distance-remote value read as a decimal number in centimetres: its leading numeric part
// (blanks before it skipped, an optional sign, "." as the decimal point), rounded to the nearest
// whole number with a half going to the even neighbour; nothing numeric gives 0. Saturates at the
// ends of the 64-bit range.
std::int64_t DistanceCentimetres(std::string_view received);

// The application name of a chosen remote program: the file name without its folder ("/" or "\"),
// in lower case, a ".exe" ending dropped ("C:\Office\EXCEL.EXE" -> "excel").
std::string RemoteProgramName(std::string_view chosenFile);

// Lower case for ASCII and the Latin-1 letters ("Ä" -> "ä"); other characters are kept.
std::string LowerCaseName(std::string_view text);

} // namespace qrt
