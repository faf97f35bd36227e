#include "results/ExportWriter.h"

#include <exception>
#include <utility>

namespace qrt {

struct ExportWriter::Shared {
    std::mutex Mutex;
    std::condition_variable Wake;    // the worker: a record was queued, or the writer ends
    std::condition_variable Settled; // Drain: a record is done
    std::deque<std::pair<ExportJob, Completion>> Jobs;
    bool Writing = false; // the worker holds a record that is not done yet
    bool Stop = false;
    bool Abandoned = false; // records not written are given up; the worker ends after the one it holds
    std::deque<std::pair<Completion, AppendOutcome>> Done; // completions not run yet, in order
    bool Alive = true;       // false once the writer is gone: work still posted does nothing
    bool Delivering = false; // a completion is running (it may re-enter the event loop)
};

ExportWriter::ExportWriter(ExportSink& sink, UiDispatch& ui)
    : shared_(std::make_shared<Shared>()),
      worker_([shared = shared_, sink = &sink, ui = &ui] { Run(shared, *sink, *ui); }) {}

ExportWriter::~ExportWriter() {
    bool stuck = false;
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->Stop = true;
        // The worker sees Abandoned as soon as its record returns, and then ends without a word.
        stuck = shared_->Abandoned && shared_->Writing;
    }
    shared_->Wake.notify_all();
    if (stuck)
        worker_.detach();
    else
        worker_.join(); // the worker ends only once the queue is empty: no record is lost
    std::lock_guard lock(shared_->Mutex);
    shared_->Alive = false;
    shared_->Done.clear();
}

void ExportWriter::Append(ExportJob job, Completion done) {
    {
        std::lock_guard lock(shared_->Mutex);
        if (shared_->Abandoned)
            return; // the end has given up writing
        shared_->Jobs.emplace_back(std::move(job), std::move(done));
    }
    shared_->Wake.notify_one();
}

void ExportWriter::Drain() {
    {
        std::unique_lock lock(shared_->Mutex);
        shared_->Settled.wait(lock, [this] { return shared_->Jobs.empty() && !shared_->Writing; });
    }
    Deliver(shared_);
}

std::size_t ExportWriter::DrainFor(std::chrono::milliseconds limit) {
    std::size_t left = 0;
    {
        std::unique_lock lock(shared_->Mutex);
        shared_->Settled.wait_for(lock, limit, [this] { return shared_->Jobs.empty() && !shared_->Writing; });
        left = shared_->Jobs.size() + (shared_->Writing ? 1 : 0);
    }
    Deliver(shared_);
    return left;
}

void ExportWriter::Abandon() {
    std::lock_guard lock(shared_->Mutex);
    shared_->Abandoned = true;
    shared_->Jobs.clear();
}

std::size_t ExportWriter::Pending() const {
    std::lock_guard lock(shared_->Mutex);
    return shared_->Jobs.size() + (shared_->Writing ? 1 : 0);
}

void ExportWriter::Deliver(const std::shared_ptr<Shared>& shared) {
    {
        std::lock_guard lock(shared->Mutex);
        // A completion that shows a message lets events run; completions posted meanwhile wait
        // for it, so they still run in order.
        if (!shared->Alive || shared->Delivering)
            return;
        shared->Delivering = true;
    }
    for (;;) {
        std::pair<Completion, AppendOutcome> next;
        {
            std::lock_guard lock(shared->Mutex);
            if (!shared->Alive || shared->Done.empty()) {
                shared->Delivering = false;
                return;
            }
            next = std::move(shared->Done.front());
            shared->Done.pop_front();
        }
        if (next.first)
            next.first(next.second);
    }
}

void ExportWriter::Run(const std::shared_ptr<Shared>& shared, ExportSink& sink, UiDispatch& ui) {
    for (;;) {
        std::pair<ExportJob, Completion> item;
        {
            std::unique_lock lock(shared->Mutex);
            shared->Wake.wait(lock, [&] { return shared->Stop || !shared->Jobs.empty(); });
            if (shared->Jobs.empty())
                return;
            item = std::move(shared->Jobs.front());
            shared->Jobs.pop_front();
            shared->Writing = true;
        }
        AppendOutcome outcome;
        try {
            outcome = sink.Append(item.first.Path, item.first.Header, item.first.Record);
        } catch (const std::exception&) {
            // Out of memory or the like: reported like any other failed write, never a lost thread.
            outcome = {false, "Die Export-Datei konnte nicht geschrieben werden:\n" + item.first.Path +
                                  "\n\nDas Ergebnis wurde NICHT gespeichert."};
        }
        {
            std::lock_guard lock(shared->Mutex);
            shared->Writing = false;
            // Given up meanwhile: the writer, its sink and the dispatch may be gone already.
            if (shared->Abandoned)
                return;
            shared->Done.emplace_back(std::move(item.second), std::move(outcome));
        }
        shared->Settled.notify_all();
        ui.Post([shared] { Deliver(shared); });
    }
}

} // namespace qrt
