/*
 * Owns the journal writer once it is started and passes every live-feed event on to it. It
 * remembers the ids of the latest recorded results so that export attempts and feed results can
 * name their record. Until a writer is started, every query returns an empty value and events are
 * dropped.
 */
#include "app/JournalService.h"

#include <algorithm>
#include <chrono>

namespace qrt {

namespace {

constexpr std::size_t kRememberedResults = 8;

} // namespace

JournalService::JournalService(LiveFeed& feed, JournalWriterPorts ports) : feed_(feed), ports_(ports) {
    feed_.Subscribe(*this);
}

// Unsubscribes before the writer goes, so no event reaches a destroyed writer.
JournalService::~JournalService() {
    feed_.Unsubscribe(*this);
    writer_.reset(); // writes what is queued
}

void JournalService::Start(bool enabled, const std::string& folder, JournalWriterOptions options) {
    // A second Start is ignored and keeps the first folder and options.
    if (!enabled || writer_)
        return;
    writer_ = std::make_unique<JournalWriter>(folder, ports_, std::move(options));
}

void JournalService::FollowExportFolder(const std::string& folder) {
    if (writer_)
        writer_->SetFolder(folder);
}

std::string JournalService::TodayPath() const {
    return writer_ ? writer_->TodayPath() : std::string();
}

JournalSnapshot JournalService::SnapshotToday() const {
    if (!writer_)
        return JournalSnapshot{};
    return writer_->Snapshot(LocalJournalTime(std::chrono::system_clock::now()));
}

JournalReadResult JournalService::Today(bool ignoredOnly) const {
    if (!writer_)
        return JournalReadResult{};
    JournalReadResult out = ReadJournalSnapshot(SnapshotToday(), ignoredOnly);
    // The snapshot's order is reversed so the newest records lead.
    std::reverse(out.Records.begin(), out.Records.end());
    return out;
}

void JournalService::Flush() {
    if (writer_)
        writer_->Flush();
}

std::string JournalService::ResultIdFor(const ResultFields& fields) const {
    for (auto it = results_.rbegin(); it != results_.rend(); ++it)
        if (it->Fields == fields)
            return it->Id;
    return {};
}

void JournalService::OnEngineEvent(const JournalEvent& event) {
    if (!writer_)
        return;
    // The last result id is compared before and after recording to tell whether this event made a
    // new record. If the id is unchanged, nothing is remembered.
    const std::string before = event.Kind == JournalKind::Result ? writer_->LastResultId() : std::string();
    writer_->Record(event);
    if (event.Kind != JournalKind::Result || writer_->LastResultId() == before)
        return;
    RecordedResult recorded{writer_->LastResultId(), {}};
    for (std::size_t i = 0; i < recorded.Fields.size() && i < event.Fields.size(); ++i)
        recorded.Fields[i] = event.Fields[i];
    results_.push_back(std::move(recorded));
    // Only the latest eight are kept, and the oldest is dropped first. ResultIdFor searches from
    // the newest, so equal fields name the most recent record.
    if (results_.size() > kRememberedResults)
        results_.erase(results_.begin());
}

} // namespace qrt
