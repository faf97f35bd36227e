#pragma once
// Appends export records on a thread of its own, so a slow disk (a USB stick syncing each record)
// never holds up the UI thread and the ticks behind it. Records are written strictly in the order
// they were handed over, each made durable (fsync) and rolled back on failure as
// AppendExportRecord does. When a record is done, its completion runs on the UI thread, through
// the UiDispatch port, in the same order.
//
// Ownership and threads: Append, Drain, Abandon and the completions belong to the UI thread; the
// sink is called on the writer's thread only, one record at a time. The sink and the dispatch must
// outlive the writer. The destructor writes every queued record before it returns, but completions
// that have not run by then are dropped: call Drain first where their outcome still matters (exit).
// After Abandon the destructor does not wait: a record the file system holds (a network mount that
// stopped answering) is left to the writer's thread, which ends on its own once the sink returns and
// then touches neither the sink nor the dispatch again; the sink must stay callable until then.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "results/ExportFile.h"
#include "ports/UiDispatch.h"

namespace qrt {

// Where the records go.
class ExportSink {
public:
    virtual ~ExportSink() = default;
    // Appends one record (bytes as they go to disk) to the file at path, with the header first
    // when it makes the file; see AppendExportRecord. Called on the writer's thread.
    virtual AppendOutcome Append(const std::string& path, std::string_view header,
                                 std::string_view record) = 0;
};

// The file system, through AppendExportRecord.
class FileExportSink final : public ExportSink {
public:
    AppendOutcome Append(const std::string& path, std::string_view header, std::string_view record) override {
        return AppendExportRecord(path, header, record);
    }
};

// One record to append, already in the file's code page.
struct ExportJob {
    std::string Path;
    std::string Header; // written first when the file is new
    std::string Record;
};

class ExportWriter {
public:
    // Runs on the UI thread once the record is on the disk, or has failed.
    using Completion = std::function<void(const AppendOutcome&)>;

    ExportWriter(ExportSink& sink, UiDispatch& ui);
    ~ExportWriter();
    ExportWriter(const ExportWriter&) = delete;
    ExportWriter& operator=(const ExportWriter&) = delete;

    // Queues the record behind those already queued and returns at once.
    void Append(ExportJob job, Completion done);

    // Waits until every queued record is written, then runs the completions that have not run
    // yet, in order, on the calling (UI) thread. For tests and for a disk known to answer.
    void Drain();
    // The same, waiting at most `limit`; runs the completions of the records done by then and
    // returns how many records are not written yet (queued or being written). For the program's
    // end, which must not wait for a file system that stopped answering.
    std::size_t DrainFor(std::chrono::milliseconds limit);
    // Gives up the records not written yet: queued ones are dropped without a completion, the one
    // being written gets none either, and the destructor no longer waits for it. For the end.
    void Abandon();

    // Records queued or being written.
    std::size_t Pending() const;

private:
    struct Shared;
    static void Deliver(const std::shared_ptr<Shared>& shared);
    // The writer's thread. It holds the shared state itself, so it may outlive an abandoned writer.
    static void Run(const std::shared_ptr<Shared>& shared, ExportSink& sink, UiDispatch& ui);

    // Shared with the work posted to the UI thread and with the writer's thread, which may both
    // outlive the writer.
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace qrt
