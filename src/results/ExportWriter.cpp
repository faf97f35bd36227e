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
    std::deque<std::pair<Completion, AppendOutcome>> Done; // completions not run yet, in order
    bool Alive = true;       // false once the writer is gone: work still posted does nothing
    bool Delivering = false; // a completion is running (it may re-enter the event loop)
};

ExportWriter::ExportWriter(ExportSink& sink, UiDispatch& ui)
    : sink_(sink), ui_(ui), shared_(std::make_shared<Shared>()), worker_([this] { Run(); }) {}

ExportWriter::~ExportWriter() {
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->Stop = true;
    }
    shared_->Wake.notify_all();
    worker_.join(); // the worker ends only once the queue is empty: no record is lost
    std::lock_guard lock(shared_->Mutex);
    shared_->Alive = false;
    shared_->Done.clear();
}

void ExportWriter::Append(ExportJob job, Completion done) {
    {
        std::lock_guard lock(shared_->Mutex);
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

void ExportWriter::Run() {
    for (;;) {
        std::pair<ExportJob, Completion> item;
        {
            std::unique_lock lock(shared_->Mutex);
            shared_->Wake.wait(lock, [this] { return shared_->Stop || !shared_->Jobs.empty(); });
            if (shared_->Jobs.empty())
                return;
            item = std::move(shared_->Jobs.front());
            shared_->Jobs.pop_front();
            shared_->Writing = true;
        }
        AppendOutcome outcome;
        try {
            outcome = sink_.Append(item.first.Path, item.first.Header, item.first.Record);
        } catch (const std::exception&) {
            // Out of memory or the like: reported like any other failed write, never a lost thread.
            outcome = {false, "Die Export-Datei konnte nicht geschrieben werden:\n" + item.first.Path +
                                  "\n\nDas Ergebnis wurde NICHT gespeichert."};
        }
        {
            std::lock_guard lock(shared_->Mutex);
            shared_->Done.emplace_back(std::move(item.second), std::move(outcome));
            shared_->Writing = false;
        }
        shared_->Settled.notify_all();
        ui_.Post([shared = shared_] { Deliver(shared); });
    }
}

} // namespace qrt
