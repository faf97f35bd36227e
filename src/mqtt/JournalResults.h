#pragma once
// The one place where the publisher reads the impulse journal: today's saved results, each with
// the id the live feed gives it. At start-up the publisher queues those its own store does not know
// yet (a result saved in the moment before the program was killed, before its line reached the
// store).
//
// Ids: a result recorded in the journal is named by its record's id (FeedResult::RecordId on the
// live side). Without a journal the live side names a result by its fields and by how many saved
// results of the day had the same fields before it ("f<16 hex digits>-<n>").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "feed/LiveFeed.h"
#include "journal/JournalRecord.h"

namespace qrt::mqtt {

// "f<hash of the fields>-" : the part of a content id that the count follows.
std::string ContentIdPrefix(const ResultFields& fields);
// The content id of the `occurrence`-th (1, 2, ...) saved result of the day with these fields.
std::string ContentId(const ResultFields& fields, std::size_t occurrence);

struct JournalSavedResult {
    std::string Id;
    FeedResult Result; // from the export record's fields: minutes format, speed and points when set
};

// The saved results recorded in the journal of `day` in `folder`, oldest first.
std::vector<JournalSavedResult> SavedResultsInJournal(std::string_view folder, const JournalTime& day);
// The same from records already read (oldest first).
std::vector<JournalSavedResult> SavedResults(const std::vector<JournalRecord>& records);

} // namespace qrt::mqtt
