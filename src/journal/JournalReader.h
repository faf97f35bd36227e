#pragma once
// Reading the journal back: for the window's "Journal" view (today's records newest first, with a
// filter for ignored impulses) and to copy a recorded result back into the export file. Damaged
// lines and a last line torn by a crash are skipped and counted; nothing here writes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/JournalRecord.h"
#include "results/ResultPorts.h"

namespace qrt {

struct JournalReadResult {
    std::vector<JournalRecord> Records; // in file order, oldest first
    std::size_t SkippedLines = 0;       // damaged lines, the torn last line included
    bool TornTail = false;              // the last line had no line end (a write was cut off)
    bool Missing = false;               // no such file (no record yet that day)
    std::string Error;                  // the file exists but could not be read
};

JournalReadResult ParseJournalText(std::string_view text);
JournalReadResult ReadJournalFile(const std::string& path);

// The records of the day of `day` in `folder`, newest first; with `ignoredOnly` only the impulses
// and commands that were ignored.
JournalReadResult ReadJournalDay(std::string_view folder, const JournalTime& day, bool ignoredOnly);

bool IsIgnored(const JournalRecord& record);
bool IsResult(const JournalRecord& record);

// The result fields of a recorded result; nothing for other records.
std::optional<ResultFields> RecoveredFields(const JournalRecord& record);
// The local date and time of a record (seconds precision, as the export record has it).
std::optional<LocalDateTime> RecordDateTime(const JournalRecord& record);
// The export record of a recorded result, stamped with the time it was recorded (or with `at`),
// exactly as the export file takes it (UTF-8 here, like BuildExportRecord).
std::optional<std::string> RecoveredExportRecord(const JournalRecord& record);
std::optional<std::string> RecoveredExportRecord(const JournalRecord& record, const LocalDateTime& at);

} // namespace qrt
