#pragma once
// Appends export records on a thread of its own, so a slow disk (a USB stick syncing each record)
// never holds up the UI thread and the ticks behind it. Records are written strictly in the order
// they were handed over, each made durable (fsync) and rolled back on failure as
// AppendExportRecord does. When a record is done, its completion runs on the UI thread, through
// the UiDispatch port, in the same order.
//
// Ownership and threads: Append, Drain and the completions belong to the UI thread; the sink is
// called on the writer's thread only, one record at a time. The sink and the dispatch must outlive
// the writer. The destructor writes every queued record before it returns, but completions that
// have not run by then are dropped: call Drain first where their outcome still matters (exit).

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
#include "results/UiDispatch.h"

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
    // yet, in order, on the calling (UI) thread. For the program's end, and for tests.
    void Drain();

    // Records queued or being written.
    std::size_t Pending() const;

private:
    struct Shared;
    static void Deliver(const std::shared_ptr<Shared>& shared);
    void Run();

    ExportSink& sink_;
    UiDispatch& ui_;
    // Shared with the work posted to the UI thread, which may outlive the writer.
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace qrt
