#pragma once
// Where the journal lives: one file per local day in the export folder, and the setting that
// switches it off.

#include <string>
#include <string_view>

#include "journal/JournalRecord.h"

namespace qrt {

// "QRT701-journal-yyyy-mm-dd.csv" of the day of `day`.
std::string JournalFileNameFor(const JournalTime& day);
// The export folder joined with the day's file name.
std::string JournalPathFor(std::string_view folder, const JournalTime& day);

// The journal's own key in the settings group [Settings], beside the system's keys "data00" to
// "data27". The program only reads it: nothing is ever written under it, so the settings file
// stays as it is with the journal on or off.
inline constexpr std::string_view kJournalSettingKey = "Journal";

// The stored value of kJournalSettingKey (empty when the key is missing): "0" switches the journal
// off; anything else, and no value, leaves it on.
bool JournalEnabled(std::string_view storedValue);

} // namespace qrt
