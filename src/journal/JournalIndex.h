#pragma once
// The journal view's rows for a journal of any length. A worker reads the day's file from its end
// backwards and hands over, batch by batch, where each line is (newest first): the first rows are
// there after one chunk of the file, and memory stays at a few bytes a line. A row's record is read
// from the file only when it is shown, a block of rows at a time.
//
// Threads: IndexJournal runs on a worker and calls `deliver` there; JournalRows belongs to the
// thread that shows the rows (the UI thread), which applies the batches in order.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "journal/JournalReader.h"
#include "journal/JournalRecord.h"
#include "journal/JournalWriter.h"

namespace qrt {

// Where a result row stands with the export file.
enum class RowExport : std::uint8_t {
    None,       // not a result
    NotWritten, // no export record wrote it
    Written,    // an export record wrote it
    Failed,     // writing it failed, and no write succeeded
};

struct JournalRow {
    std::uint64_t Offset = 0; // where the line begins in the file; a pending record's index
    std::uint32_t Length = 0; // bytes of the line without its line end; 0 for a pending record
    RowExport Export = RowExport::None;
};

// An open file descriptor, closed with its last owner.
class JournalFile {
public:
    explicit JournalFile(int fd) : fd_(fd) {}
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

struct JournalIndexBatch {
    // The first batch: the file (read through this descriptor, whatever happens to its name) and
    // the records not yet in it.
    bool First = false;
    std::string Path;
    std::shared_ptr<const JournalFile> File;
    std::vector<JournalRecord> Pending;

    std::vector<JournalRow> Rows;                             // newest first, after the earlier batches'
    std::vector<std::pair<std::string, std::string>> Written; // (result id, export file) found
    std::size_t SkippedLines = 0; // damaged lines so far, a torn last one included
    bool TornTail = false;
    bool Done = false;
    std::string Error; // the file exists but cannot be read
};

// Reads the snapshot's file (up to its limit) from the end and the pending records; with
// `ignoredOnly` only the ignored impulses and commands become rows. Stops early when `cancelled`
// turns true (then no batch has Done).
void IndexJournal(const JournalSnapshot& snapshot, bool ignoredOnly, const std::atomic<bool>& cancelled,
                  const std::function<void(JournalIndexBatch)>& deliver);

// The rows indexed so far and a small cache of their records.
class JournalRows {
public:
    // Applies the next batch.
    void Apply(JournalIndexBatch batch);
    void Clear();

    std::size_t Count() const { return rows_.size(); }
    const JournalRow& Row(std::size_t row) const { return rows_[row]; }
    // The row's record, read from the file with its block when not cached. A line that no longer
    // reads (the file was changed under the view) comes back with only its detail saying so.
    const JournalRecord& Record(std::size_t row);
    // The export files that hold the result of a row ("" for one not known); empty for other rows.
    std::vector<std::string> WrittenTo(std::size_t row);

    const std::string& Path() const { return path_; }
    std::size_t SkippedLines() const { return skipped_; }
    bool Done() const { return done_; }
    const std::string& Error() const { return error_; }
    // Memory held for the rows and the cache, in bytes (for the benchmark).
    std::size_t MemoryBytes() const;

private:
    static constexpr std::size_t kBlockRows = 128;
    static constexpr std::size_t kCachedBlocks = 8;
    struct Block {
        std::size_t Index = 0;
        std::vector<JournalRecord> Records;
    };
    const Block& Load(std::size_t block);

    std::string path_;
    std::shared_ptr<const JournalFile> file_;
    std::vector<JournalRecord> pending_;
    std::vector<JournalRow> rows_;
    std::unordered_map<std::string, std::vector<std::string>> written_;
    std::list<Block> cache_; // most recently used first
    std::size_t skipped_ = 0;
    bool done_ = false;
    std::string error_;
};

} // namespace qrt
