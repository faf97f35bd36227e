#pragma once
// The sound folder and the list of its sound files.

#include <string>
#include <string_view>
#include <vector>

namespace qrt {

// The bare names of the "*.wav" and "*.mp3" files in `folder` (extension matched without
// regard to case, as the platform's file patterns do), in case-insensitive alphabetical order.
// A missing or unreadable folder gives an empty list; folders and other non-files are left out.
std::vector<std::string> ListSoundFiles(const std::string& folder);

// Sorts names the way the sound file list keeps them: case-insensitive, ties by byte value so
// that the order never depends on the order the folder was read in.
void SortSoundFileNames(std::vector<std::string>& names);

// The sound files among these names ("*.wav" and "*.mp3", endings in any case), sorted as the list
// keeps them.
std::vector<std::string> SelectSoundFiles(std::vector<std::string> names);

// `folder` joined with the bare file name `fileName`.
std::string SoundFilePath(const std::string& folder, std::string_view fileName);

// True when `fileName` is a plain name that can only point inside the sound folder: not empty,
// no folder separators, not "." or "..", no control characters (codes below 32 and 127).
bool IsBareFileName(std::string_view fileName);

} // namespace qrt
