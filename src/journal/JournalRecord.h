#pragma once
// One line of the impulse journal: what happened, when (local wall-clock time with milliseconds)
// and at which run time, the run phase before and after, taken or ignored and why, and for a
// finished result the fields of its export record. All columns are texts, as they stand in the
// file; a record read back has the same form as one about to be written.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/JournalEvent.h"
#include "results/ResultFields.h"
#include "results/ResultPorts.h"

namespace qrt {

// A local time of day with milliseconds and the offset of local time from UTC.
struct JournalTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    int UtcOffsetMinutes = 0;
    bool operator==(const JournalTime&) const = default;
};

// The local time of a moment (through the system's time zone).
JournalTime LocalJournalTime(std::chrono::system_clock::time_point at);
// ISO 8601 with milliseconds and the offset: "2024-05-17T14:03:12.345+02:00". The offset keeps the
// hour that the end of summer time repeats apart.
std::string FormatJournalTime(const JournalTime& t);
std::optional<JournalTime> ParseJournalTime(std::string_view text);

struct JournalRecord {
    std::string Time;    // FormatJournalTime
    std::string RunTime; // hundredths; empty where no run time belongs (the dropped line)
    std::string Event;   // JournalKindText: "barrier", "command", "state", "result", ...
    std::string Detail;  // "LS-A 43", "Freigabe", the cause of a state change, ...
    std::string StateBefore;
    std::string StateAfter;
    std::string Outcome;   // "taken", "ignored" or empty
    std::string Reason;    // why it was ignored: "lock time", "refused in state fin", ...
    std::string Saved;     // results: "yes" when in the export file as it was recorded, else "no"
    ResultFields Fields{}; // results and export records: splits 1..9, end time, speed, points, text
    std::string Result;    // export records: the record id of the result they wrote (may be empty)
    bool operator==(const JournalRecord&) const = default;
};

// A record's id is its time stamp: the writer keeps those of result records unique, so a result
// is named by it (export records refer to it in their "result" column).
inline const std::string& RecordId(const JournalRecord& record) {
    return record.Time;
}

// The columns of the file, in order; the last one holds the check of the line. Files written
// before the "result" column have one column less; a reader takes both, and ignores columns it
// does not know between the known ones and the check.
inline constexpr std::size_t kJournalColumnCount = 9 + kResultFieldCount + 2;
inline constexpr std::size_t kJournalFirstColumnCount = kJournalColumnCount - 1;
inline constexpr std::string_view kJournalHeader =
    "time;run time;event;detail;state before;state after;outcome;reason;saved;"
    "split 1;split 2;split 3;split 4;split 5;split 6;split 7;split 8;split 9;"
    "end time;speed;points;text;result;check";
// How every header line begins, the first one's and the present one's.
inline constexpr std::string_view kJournalHeaderStart = "time;run time;event;";

inline constexpr std::string_view kOutcomeIgnored = "ignored";
inline constexpr std::string_view kOutcomeWritten = "written";
inline constexpr std::string_view kOutcomeFailed = "failed";
inline constexpr std::string_view kSavedYes = "yes";
inline constexpr std::string_view kSavedNo = "no";

// The record of an engine event at a local time. A Dropped event (the journal's own line after a
// full queue) carries the number of dropped records as its detail and no run time or phase. An
// Export event carries the export file as its detail, the written fields and the id of the result.
JournalRecord RecordFromEvent(const JournalEvent& event, const JournalTime& at);

} // namespace qrt
