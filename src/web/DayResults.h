#pragma once
// Today's results for the results page and /api/results. The results of this session come from the
// live feed as they happen; those of earlier sessions of the day from the impulse journal. This is
// the one place that reads results out of the journal (through its reader), so a change of the
// journal's records meets the scoreboard here only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feed/LiveFeed.h"
#include "journal/JournalReader.h"

namespace qrt::web {

// The results a journal holds, one per run, oldest first: a run's result may be recorded more than
// once (at the finish, when saved, when its text changes) and its last record before the phase
// leaves the finish counts. Times of the run are shown in `timeFormat` (the journal does not keep
// it); speed and points count as shown when they are not zero.
std::vector<FeedResult> JournalResults(const JournalReadResult& journal, int timeFormat);

// Milliseconds since the epoch of an ISO 8601 time with its UTC offset (FeedResult::Time, a
// journal record's time); nothing for a malformed one.
std::optional<std::int64_t> EpochMilliseconds(std::string_view isoTime);

// The day's list, newest first: the journal's results recorded before this session started on
// `day` ("yyyy-mm-dd"), and this session's results of that day (those the journal also holds are
// taken from the live feed, which knows them first).
struct DayResult {
    FeedResult Result;
    bool FromJournal = false;
};
std::vector<DayResult> MergeDayResults(const std::vector<FeedResult>& journal, const std::vector<FeedResult>& live,
                                        std::int64_t sessionStartMs, std::string_view day);

} // namespace qrt::web
