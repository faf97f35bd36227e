#pragma once
// The impulse journal as a service of the program: started in the export folder when the settings
// keep one, moved with every change of the export folder, today's records for the journal view,
// and the ids of the results it recorded (for the live feed and the export records). It takes its
// events from the live feed like every other output, and hands them to the durable writer, which
// never lets the UI thread wait for the disk.

#include <memory>
#include <string>
#include <vector>

#include "feed/LiveFeed.h"
#include "journal/JournalReader.h"
#include "journal/JournalWriter.h"

namespace qrt {

class JournalService final : public LiveFeedObserver {
public:
    JournalService(LiveFeed& feed, JournalWriterPorts ports);
    ~JournalService() override; // writes what is queued
    JournalService(const JournalService&) = delete;
    JournalService& operator=(const JournalService&) = delete;

    // Starts the journal in `folder` (once; nothing when `enabled` is false). The options are the
    // writer's (tests put a slow disk there).
    void Start(bool enabled, const std::string& folder, JournalWriterOptions options = {});
    bool Kept() const { return writer_ != nullptr; }
    // The export folder changed: today's file goes along.
    void FollowExportFolder(const std::string& folder);
    // Today's file; empty while there is none.
    std::string TodayPath() const;
    // Today's file and the records not yet durable in it (any thread; never waits for the disk).
    JournalSnapshot SnapshotToday() const;
    // Today's records, newest first, read at once on the calling thread.
    JournalReadResult Today(bool ignoredOnly) const;
    // Everything recorded so far on the disk (the end of the program).
    void Flush();
    // The record id of the latest result recorded with these fields; empty when none is known.
    std::string ResultIdFor(const ResultFields& fields) const;

    void OnEngineEvent(const JournalEvent& event) override;

private:
    LiveFeed& feed_;
    JournalWriterPorts ports_;
    std::unique_ptr<JournalWriter> writer_;
    struct RecordedResult {
        std::string Id;
        ResultFields Fields;
    };
    std::vector<RecordedResult> results_; // the last few, newest last
};

} // namespace qrt
