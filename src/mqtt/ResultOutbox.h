#pragma once
// The results that go to the broker, kept on the disk until the broker has acknowledged them: one
// file per local day beside the impulse journal, "QRT701-mqtt-yyyy-mm-dd.tsv" in the export folder.
//
// A result gets its sequence number once, when it is first queued, and its line (number, id,
// payload) is on the disk (written and fdatasynced) before Add returns, so nothing is ever sent
// under two numbers: a result met again (its id is known) keeps its number. The broker's
// acknowledgement adds a short line without a sync: losing it to a power cut only sends that result
// once more under the same number, which a consumer drops by (station, seq) or by id.
//
// Lines, tab-separated, the last field a check of the rest (FNV-1a, 8 hex digits):
//     q <seq> <id> <payload> <check>      queued
//     a <seq> <check>                     acknowledged by the broker
// Tabs, line ends and "%" in the id and payload are written as %09, %0A, %0D and %25. A damaged or
// torn line is skipped. The numbers go on from the newest file of an earlier day.
//
// Not thread-safe: the publisher's thread owns it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "journal/JournalRecord.h"

namespace qrt::mqtt {

struct OutboxEntry {
    std::uint64_t Seq = 0;
    std::string Id;
    std::string Payload; // cleared once acknowledged
    bool Acked = false;
    bool operator==(const OutboxEntry&) const = default;
};

// "QRT701-mqtt-yyyy-mm-dd.tsv" of the day of `day`.
std::string OutboxFileNameFor(const JournalTime& day);

class ResultOutbox {
public:
    ResultOutbox(std::string folder, const JournalTime& today);
    ~ResultOutbox();
    ResultOutbox(const ResultOutbox&) = delete;
    ResultOutbox& operator=(const ResultOutbox&) = delete;

    // Reads today's file and the last number used on an earlier day. Call once, before Add.
    void Load();

    bool Knows(std::string_view id) const { return ids_.count(std::string(id)) != 0; }
    // How many of the known ids start with `prefix`.
    std::size_t CountIdsWithPrefix(std::string_view prefix) const;

    struct Added {
        const OutboxEntry* Entry = nullptr; // valid until the next Add, Ack or NewDay
        bool New = false;                   // false: the id was known, it keeps its number
    };
    // Queues the result `id` with the payload made for its number. When the file cannot be written,
    // the result is still queued (Failing() tells). Without `sync` the line is written but not yet
    // synced: Sync() must follow before the result is sent (several results, one sync).
    Added Add(std::string id, const std::function<std::string(std::uint64_t seq)>& payload, bool sync = true);
    // Syncs today's file (the lines Add wrote without a sync).
    void Sync();
    void Ack(std::uint64_t seq);

    // Everything not acknowledged, by number.
    std::vector<OutboxEntry> Unacked() const;
    std::size_t UnackedCount() const;
    std::uint64_t LastSeq() const { return lastSeq_; }

    // A new local day: a new file; what still waits stays queued (and is acknowledged in its own
    // day's file), the numbers go on.
    void NewDay(const JournalTime& today);
    const JournalTime& Today() const { return today_; }

    // The file of today.
    std::string Path() const;
    // The last write failed (the folder is missing or read-only, the disk is full).
    bool Failing() const { return failing_; }

private:
    struct Item {
        OutboxEntry Entry;
        std::string File; // the day file that holds its line
    };
    bool Append(const std::string& file, const std::string& line, bool sync);
    void ReadFile(const std::string& path, bool today);

    std::string folder_;
    JournalTime today_;
    std::map<std::uint64_t, Item> items_;
    std::unordered_map<std::string, std::uint64_t> ids_;
    std::uint64_t lastSeq_ = 0;
    int fd_ = -1; // today's file, open for appending
    std::string openPath_;
    bool needsLineEnd_ = false; // today's file ends in a torn line
    bool failing_ = false;
};

// What a day file holds: the queued results by number with their acknowledgements, the highest
// number, and whether the last line was torn. Damaged lines are skipped.
struct OutboxText {
    std::map<std::uint64_t, OutboxEntry> Entries;
    std::uint64_t LastSeq = 0;
    bool TornTail = false;
};
OutboxText ParseOutboxText(std::string_view text);

// The escaping of the outbox lines, and the check (exposed for the tests).
std::string EscapeField(std::string_view text);
std::string UnescapeField(std::string_view text);
std::string LineCheck(std::string_view text);

} // namespace qrt::mqtt
