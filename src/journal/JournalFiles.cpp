/*
 * Builds the day's journal file name and path, and reads the journal's on/off setting.
 */
#include "journal/JournalFiles.h"

#include <cstdio>

#include "results/ExportFile.h"

namespace qrt {

std::string JournalFileNameFor(const JournalTime& day) {
    // The remainders keep each number within its field width, so the text fits buf.
    char buf[48];
    std::snprintf(buf, sizeof buf, "QRT701-journal-%04d-%02d-%02d.csv", day.Year % 10000, day.Month % 100,
                  day.Day % 100);
    return buf;
}

std::string JournalPathFor(std::string_view folder, const JournalTime& day) {
    return JoinExportPath(folder, JournalFileNameFor(day));
}

// Only blanks are trimmed: " 0 " turns the journal off, while "00" leaves it on.
bool JournalEnabled(std::string_view storedValue) {
    while (!storedValue.empty() && storedValue.front() == ' ')
        storedValue.remove_prefix(1);
    while (!storedValue.empty() && storedValue.back() == ' ')
        storedValue.remove_suffix(1);
    return storedValue != "0";
}

} // namespace qrt
