#pragma once
// The durable journal writer: the engine's JournalSink. Record() stamps the event with the wall
// clock and puts it into a bounded queue; a thread of its own writes each record to the day's file
// and fdatasyncs it before it takes the next, so a killed program loses at most the record being
// written. The UI thread never waits for the disk: when the queue is full, records are dropped and
// one line later says how many.
//
// A file that cannot be written gives one German message (through the UI poster, on the UI thread)
// and one line on standard error per failure spell; the record stays at the head of the queue and
// is tried again when the next record arrives. A line torn by a crash is closed with a line end
// before the first new record, so it never merges with it.
//
// Ownership: the writer owns its thread; the poster and the message sink must outlive it, and the
// message sink also every task it posted. The destructor writes what is queued (retrying a failing
// record once) and joins the thread.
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
#include <string>
#include <string_view>
#include <thread>

#include "engine/Ports.h"
#include "journal/JournalRecord.h"
#include "results/ResultPorts.h"

namespace qrt {

// Runs a task on the UI thread; Post may be called from any thread and returns at once.
class UiPoster {
public:
    virtual ~UiPoster() = default;
    virtual void Post(std::function<void()> task) = 0;
};

struct JournalWriterPorts {
    UiPoster& Poster;
    MessageSink& Messages; // the message box with the program's title
};

struct JournalWriterOptions {
    std::size_t QueueCapacity = 1024; // records waiting, the one being written included
    // A line for standard error; null writes to stderr.
    std::function<void(std::string_view)> ErrorLine;
    // The wall clock; null is the system clock.
    std::function<std::chrono::system_clock::time_point()> Now;
};

class JournalWriter final : public JournalSink {
public:
    JournalWriter(std::string folder, JournalWriterPorts ports, JournalWriterOptions options = {});
    ~JournalWriter() override;
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // UI thread: stamps and queues; never waits for the disk.
    void Record(const JournalEvent& event) override;

    // The export folder the files go to; takes effect with the next record.
    void SetFolder(std::string folder);
    std::string Folder() const;
    // The file of today, and of the day of `day`.
    std::string TodayPath() const;
    std::string PathFor(const JournalTime& day) const;

    // Waits until every queued record is written, or until the writer waits for the next record
    // to retry a failing one. For tests, benchmarks and the end of the program.
    void Flush();

    struct Statistics {
        std::uint64_t Written = 0;  // records on the disk
        std::uint64_t Dropped = 0;  // records lost to a full queue
        std::uint64_t Failures = 0; // failed attempts to write a record
        std::size_t MaxDepth = 0;   // most records ever waiting, the one being written included
        std::size_t Depth = 0;      // records waiting now
    };
    Statistics Stats() const;

private:
    struct Item {
        std::chrono::system_clock::time_point At;
        JournalEvent Event;
    };

    void Run();
    bool Write(const Item& item, const std::string& folder);
    bool OpenFile(const std::string& path);
    void CloseFile();
    void Failed(const std::string& path, int error);
    void Push(Item item); // under the lock

    JournalWriterPorts ports_;
    JournalWriterOptions options_;

    mutable std::mutex mutex_;
    std::condition_variable wake_; // the thread waits for records
    std::condition_variable idle_; // Flush waits for the thread
    std::deque<Item> queue_;
    bool writing_ = false;             // the thread holds a record outside the queue
    std::uint64_t droppedPending_ = 0; // dropped since the last dropped line
    std::uint64_t offers_ = 0;         // records offered so far, dropped ones included
    std::uint64_t failedAt_ = 0;       // offers_ when the head record failed
    bool failing_ = false;
    bool stopping_ = false;
    bool waiting_ = false; // the thread sleeps on wake_
    std::string folder_;
    Statistics stats_;

    // The thread's own.
    int fd_ = -1;
    std::string openPath_;
    bool reported_ = false; // the current failure spell has been reported

    std::thread thread_; // last: starts once everything above is ready
};

} // namespace qrt
