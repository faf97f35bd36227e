#pragma once
// The durable journal writer: the engine's JournalSink. Record() stamps the event with the wall
// clock and puts it into a queue; a thread of its own commits the queue in groups, as databases
// do: it writes every record queued so far to the day's file in one go and makes them durable with
// one fdatasync for the whole group. However slowly the disk syncs, the group grows to match, so
// the journal keeps up with the device line; a killed program loses only the group being written
// and what arrived after it. The UI thread never waits for the disk.
//
// The queue is bounded by the memory its records take (QueueBytes, generous: many minutes of the
// line's top rate). Only beyond it are records dropped; that is said once per spell (a message and
// a line on standard error) and one record in the file later says how many were lost.
//
// A file that cannot be written gives one German message (through the UI poster, on the UI thread)
// and one line on standard error per failure spell; the group goes back to the head of the queue,
// the file is cut back to where the group began, and everything is tried again when the next
// record arrives. A line torn by a crash is closed with a line end before the first new record, so
// it never merges with it.
//
// A new folder (the export folder changed) takes today's file along: the writer moves it there
// (appending it to a file the new folder already has for today), so one day's journal stays in one
// file, the one beside the export file.
//
// Ownership: the writer owns its thread; the poster and the message sink must outlive it, and the
// message sink also every task it posted. The options' functions run on the thread up to the end of
// the destructor, so whatever they use must outlive the writer too. The destructor writes what is
// queued (retrying a failing group once) and joins the thread.
//
// Wiring:
//     JournalWriter journal(exportFolder, {poster, messages});
//     engine.SetJournal(&journal);              // when JournalEnabled(store.Get(kJournalSettingKey))
//     journal.SetFolder(newFolder);             // whenever the export folder changes
//     std::printf("Journal: %s\n", journal.TodayPath().c_str());   // qrt701-console at start

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Ports.h"
#include "journal/JournalRecord.h"
#include "ports/MessageSink.h"
#include "ports/UiDispatch.h"

namespace qrt {

// The UI thread's queue: the program's one UiDispatch, shared with the export writer.
using UiPoster = UiDispatch;

struct JournalWriterPorts {
    UiPoster& Poster;
    MessageSink& Messages; // the message box with the program's title
};

struct JournalWriterOptions {
    // Memory the waiting records may take, the group being written included. 64 MiB hold about
    // 200 000 records: minutes of impulses at the line's top rate on a disk that has stopped.
    std::size_t QueueBytes = std::size_t{64} << 20;
    // A line for standard error; null writes to stderr.
    std::function<void(std::string_view)> ErrorLine;
    // The wall clock; null is the system clock.
    std::function<std::chrono::system_clock::time_point()> Now;
    // Makes what was written to the descriptor durable (0, or -1 with errno); null is fdatasync.
    // Tests and the benchmark put a slow or failing disk here.
    std::function<int(int fd)> Sync;
};

// What the journal holds of one day at one moment, for reading it without waiting for the writer:
// the file up to Limit, then Pending. Together they hold every record recorded so far, each once.
struct JournalSnapshot {
    std::string Path;
    // The file's bytes up to here hold every record of it that is not in Pending. Without it (the
    // writer is not at this file) the file may end in records that Pending holds too: the reader
    // leaves out of Pending the ones the file's last lines already hold.
    std::optional<std::uint64_t> Limit;
    std::vector<JournalRecord> Pending; // not yet durable in the file, oldest first
};

class JournalWriter final : public JournalSink {
public:
    JournalWriter(std::string folder, JournalWriterPorts ports, JournalWriterOptions options = {});
    ~JournalWriter() override;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // UI thread: stamps and queues; never waits for the disk. Result records get time stamps of
    // their own (a millisecond later than the last result's when the clock has not moved on), so
    // the stamp names the result: LastResultId.
    void Record(const JournalEvent& event) override;
    // The memory a queued record of the event takes, as the queue's bound counts it.
    static std::size_t QueuedBytes(const JournalEvent& event);
    // UI thread: the record id (time stamp) of the last result recorded; empty before the first.
    const std::string& LastResultId() const { return lastResultId_; }

    // The export folder the files go to; takes effect with the next record, and today's file
    // moves along to it.
    void SetFolder(std::string folder);
    std::string Folder() const;
    // The file of today, and of the day of `day`.
    std::string TodayPath() const;
    std::string PathFor(const JournalTime& day) const;

    // Waits until every record recorded before the call is written, or until the writer waits
    // for the next record to retry a failing group. For tests, benchmarks and the end of the
    // program.
    void Flush();

    // The day's file and the records not yet durable in it. Any thread; it never waits for the
    // disk, only for a move of today's file to a new folder to finish (so call it off the UI
    // thread).
    JournalSnapshot Snapshot(const JournalTime& day) const;

    struct Statistics {
        std::uint64_t Offered = 0;  // records handed to Record
        std::uint64_t Written = 0;  // records on the disk
        std::uint64_t Dropped = 0;  // records lost to a full queue
        std::uint64_t Failures = 0; // failed attempts to write a group
        std::uint64_t Groups = 0;   // groups written, each with one sync
        std::uint64_t Syncs = 0;    // syncs of the file, failed ones included
        std::size_t MaxDepth = 0;   // most records ever waiting, the group being written included
        std::size_t MaxBytes = 0;   // most memory they ever took
        std::size_t Depth = 0;      // records waiting now
    };
    Statistics Stats() const;

private:
    struct Item {
        std::chrono::system_clock::time_point At;
        JournalEvent Event;
        std::size_t Bytes = 0; // memory it takes, for the queue's bound
    };

    void Run();
    // Writes the group; returns how many of its records are durable.
    std::size_t WriteGroup(const std::vector<Item>& group, const std::string& folder);
    bool OpenFile(const std::string& path);
    void CloseFile();
    void MoveDay(const std::string& from, const std::string& to);
    // reason: the German words for the message; system: the system's words for standard error.
    void Failed(const std::string& path, const std::string& reason, const std::string& system);
    void Push(Item item); // under the lock
    int SyncFile(int fd);

    JournalWriterPorts ports_;
    JournalWriterOptions options_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;         // the thread waits for records
    mutable std::condition_variable idle_; // Flush and Snapshot wait for the thread
    std::deque<Item> queue_;
    std::vector<Item> group_;          // being written; read by the thread outside the lock
    std::size_t groupDone_ = 0;        // records at the head of group_ already durable
    std::size_t bytes_ = 0;            // memory of queue_ and group_
    std::uint64_t droppedPending_ = 0; // dropped since the last dropped line
    bool dropSpell_ = false;           // dropping was reported; ends when the queue runs empty
    std::uint64_t offers_ = 0;         // records offered so far, dropped ones included
    std::uint64_t queued_ = 0;         // records queued so far (the sequence number of the last)
    std::uint64_t done_ = 0;           // records written or given up so far
    std::uint64_t failedAt_ = 0;       // offers_ when the head group failed
    bool failing_ = false;
    bool stopping_ = false;
    bool waiting_ = false; // the thread sleeps on wake_
    std::string folder_;
    std::optional<std::string> moveFrom_; // today's file waits to move from this folder to folder_
    bool moving_ = false;
    // The file the thread has open and how far it is durable and holds no record of the queue.
    std::string committedPath_;
    std::uint64_t committedSize_ = 0;
    Statistics stats_;

    // The UI thread's own.
    std::chrono::system_clock::time_point lastResultAt_{};
    std::string lastResultId_;

    // The thread's own.
    int fd_ = -1;
    std::string openPath_;
    std::uint64_t openSize_ = 0; // the open file's length as the thread left it
    bool reported_ = false;      // the current failure spell has been reported

    std::thread thread_; // last: starts once everything above is ready
};

} // namespace qrt
