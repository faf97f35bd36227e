#pragma once
// The stored form of every settings key: one encoder and one decoder per key. A decoder sets every
// field of its key from the text alone. A field's value is the number at its start; a field that
// is empty, cut off or holds no number counts as 0, so an empty key clears its check boxes and
// selects the first row of its lists. Where a value has no meaning (a row the list does not have,
// a check box value other than 0 or 1) it counts as that empty case, so foreign values never reach
// a control. Only the export folder and "data24" to "data27" have a value of their own for an
// empty (missing) key.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/ProgramSettings.h"
#include "protocol/Cp1252.h"

namespace qrt {

inline constexpr std::array<std::string_view, 17> kSettingsKeys = {
    "data00", "data01", "data02", "data03", "data04", "data05", "data06", "data07", "data08",
    "data09", "data10", "data11", "data12", "data24", "data25", "data26", "data27"};

// Separator and end mark of "data10" names.
inline constexpr char kEndMark = '\x01';

// The fixed first-start texts (keys "data02" to "data12" except "data01" and "data05").
inline constexpr std::string_view kDefaultRoles = "100010001";
inline constexpr std::string_view kDefaultChecks = "0001000110100";
inline constexpr std::string_view kDefaultListRows = "001001003000000000000000000";
inline constexpr std::string_view kDefaultAddons = "0000000000";
inline constexpr std::string_view kDefaultRemoteNames = "source\x01trans\x01source\x01transD";
inline constexpr std::string_view kDefaultSpeed = "0001000000";
inline constexpr std::string_view kDefaultPoints = "0050";

// Window of 11835 x 5760 twips centred on the screen, rounded half up, never negative.
std::string CentredWindowPosition(std::int32_t screenWidth, std::int32_t screenHeight);

std::string EncodeWindowPosition(std::int32_t left, std::int32_t top);   // data01
std::string EncodeBarrierRoles(const std::array<BarrierRole, 3>& roles); // data02
std::string EncodeChecks(const ProgramSettings& s);                      // data03
std::string EncodeListRows(const ProgramSettings& s);                    // data04
std::string EncodeAddons(const ProgramSettings& s);                      // data09
std::string
EncodeRemoteNames(const RemoteLinkNames& n);        // data10 (a name's own code-1 characters are dropped)
std::string EncodeSpeed(const ProgramSettings& s);  // data11
std::string EncodePoints(const ProgramSettings& s); // data12

// Sound entries (sound/SoundEntries.h) of the rows first..last that have a sound. A row whose file
// name has a character outside the 8-bit code page, or that is no bare file name, cannot be stored:
// it is left out and named in `skippedRows`.
std::string EncodeStoredSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds, int firstRow,
                               int lastRow, Cp1252Codec& codec, std::vector<int>* skippedRows = nullptr);

void DecodeWindowPosition(std::string_view text, ProgramSettings& s);
void DecodeBarrierRoles(std::string_view text, ProgramSettings& s);
void DecodeChecks(std::string_view text, ProgramSettings& s);
void DecodeListRows(std::string_view text, ProgramSettings& s);
// An empty folder would put the export file into the file system's root: it gives the default.
void DecodeExportFolder(std::string_view text, std::string_view defaultFolder, ProgramSettings& s);
void DecodeAddons(std::string_view text, ProgramSettings& s);
void DecodeRemoteNames(std::string_view text, ProgramSettings& s); // names closed by the end mark
void DecodeSpeed(std::string_view text, ProgramSettings& s);
void DecodePoints(std::string_view text, ProgramSettings& s);
// "data24" to "data27": the number at the start of the text; empty gives -1, 0, 0, -1.
void DecodeDevicePortRow(std::string_view text, ProgramSettings& s);     // data24
void DecodeDisplayConnection(std::string_view text, ProgramSettings& s); // data25
void DecodeDisplayBaud(std::string_view text, ProgramSettings& s);       // data26
void DecodeDisplayPortRow(std::string_view text, ProgramSettings& s);    // data27

} // namespace qrt
