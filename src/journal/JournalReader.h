#pragma once
// Reading the journal back: for the window's "Journal" view (today's records newest first, with a
// filter for ignored impulses) and to copy a recorded result back into the export file. Damaged
// lines and a last line torn by a crash are skipped and counted; nothing here writes.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "journal/JournalRecord.h"
#include "journal/JournalWriter.h"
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
// The file of a snapshot up to its limit, then its pending records (without those the file's last
// lines already hold, when the snapshot has no limit). Reads the whole file on the calling thread.
JournalReadResult ReadJournalSnapshot(const JournalSnapshot& snapshot, bool ignoredOnly);
// How many of `pending`'s first records `fileRecords`' last records already are.
std::size_t PendingAlreadyInFile(const std::vector<JournalRecord>& fileRecords,
                                 const std::vector<JournalRecord>& pending);

// The records of the day of `day` in `folder`, newest first; with `ignoredOnly` only the impulses
// and commands that were ignored.
JournalReadResult ReadJournalDay(std::string_view folder, const JournalTime& day, bool ignoredOnly);

bool IsIgnored(const JournalRecord& record);
bool IsResult(const JournalRecord& record);
bool IsExport(const JournalRecord& record);

// What the journal says of each result's way into the export file, from its export records.
class ExportLedger {
public:
    struct Entry {
        std::vector<std::string> WrittenTo; // export files that took it ("" when not known which)
        bool Failed = false;                // a write of it failed (perhaps before one succeeded)
    };
    // Notes an export record; other records are passed over.
    void Add(const JournalRecord& record);
    // The entry of a result record: from the export records that name it; for a result recorded
    // as saved without any ("yes" in files written before the export records), one unknown file.
    Entry For(const JournalRecord& result) const;

private:
    std::unordered_map<std::string, Entry> entries_;
};

// The result fields of a recorded result; nothing for other records.
std::optional<ResultFields> RecoveredFields(const JournalRecord& record);
// The local date and time of a record (seconds precision, as the export record has it).
std::optional<LocalDateTime> RecordDateTime(const JournalRecord& record);
// The export record of a recorded result, stamped with the time it was recorded (or with `at`),
// exactly as the export file takes it (UTF-8 here, like BuildExportRecord).
std::optional<std::string> RecoveredExportRecord(const JournalRecord& record);
std::optional<std::string> RecoveredExportRecord(const JournalRecord& record, const LocalDateTime& at);

} // namespace qrt
