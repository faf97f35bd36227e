#pragma once
// The live feed: what leaves the program for other eyes and programs beyond the window and the
// device (the impulse journal, the result server of the links, the browser scoreboard, the broker
// publisher). The program publishes on the UI thread: every display refresh as it was shown, every
// change of the run phase, every result, and every impulse and command the engine handled. A
// newcomer starts from Snapshot() and then follows the events.
//
// Contract for subscribers: every call arrives on the UI thread, inside the tick that caused it,
// and must return at once. A subscriber copies what it needs and hands disk or network work to its
// own thread or a bounded queue; it never waits for a peer, never asks a question and never calls
// back into the program. A slow peer is the subscriber's problem (coalesce, then cut it off), never
// the tick's. A subscriber may unsubscribe itself (or another) from inside a call.
//
// Plain C++: no Qt here, so the core and its tests can feed and read it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "display/Colours.h"
#include "display/TimeDisplay.h"
#include "engine/JournalEvent.h"
#include "engine/Ports.h"
#include "engine/RunContext.h"
#include "engine/RunState.h"
#include "results/ResultFields.h"

namespace qrt {

// One display refresh, as the main window showed it.
struct FeedRefresh {
    RunState Phase = RunState::Sfc;
    std::int32_t RunTime = 0;            // hundredths, as the run clock stood
    int TimeFormat = kTimeFormatMinutes; // kTimeFormatMinutes (mm:ss.hh) or kTimeFormatSeconds (ssss.hh)
    // The digits as the seven-segment display shows them, fixed width: "mm:ss.hh" (8 characters) or
    // "ssss.hh" (7); a dark digit is a blank, a dash is "-", a hidden colon is a blank.
    std::string Digits;
    Colour DigitColour = ColourYellow;
    std::string Status;               // the status line
    std::string NameText;             // the entry box's text
    std::vector<std::string> Modules; // what each group of display-module positions shows
    // A full display refresh (digits, modules, the run-phase items), not only the status line or
    // the entry box redrawn.
    bool Full = true;
    bool operator==(const FeedRefresh&) const = default;
};

// The run phase changed.
struct FeedStateChange {
    RunState From = RunState::Sfc;
    RunState To = RunState::Sfc;
    std::int32_t RunTime = 0;
    bool operator==(const FeedStateChange&) const = default;
};

enum class FeedResultKind : std::uint8_t {
    Updated, // the result of the finished run was (re)computed: at the finish, a new text, speed, points
    Saved,   // its export record is on the disk
};

// A result, in the fields of its export record and as values.
struct FeedResult {
    FeedResultKind Kind = FeedResultKind::Updated;
    std::uint64_t Run = 0;            // the run it belongs to: a new number after every reset
    std::string RecordId;             // the impulse journal's id of the record (empty without a journal)
    std::string Time;                 // local wall-clock time, ISO 8601 with milliseconds and UTC offset
    bool Saved = false;               // its export record is on the disk
    ResultFields Fields{};            // as in the export record: splits 1..9, end time, speed, points, text
    std::string Text;                 // the confirmed name text without its fill blanks
    std::int32_t EndTime = 0;         // hundredths
    std::vector<std::int32_t> Splits; // hundredths, in order
    int TimeFormat = kTimeFormatMinutes;
    bool SpeedShown = false; // the speed frame is on and measures
    std::string SpeedText;   // "36.00 km/h"; empty when there is none
    std::int32_t Speed = 0;  // hundredths of the chosen unit
    bool SpeedInMps = false;
    bool PointsShown = false; // the points frame is on
    std::int32_t Points = 0;  // whole points
    bool operator==(const FeedResult&) const = default;
};

// Everything a newcomer needs to show the current picture.
struct FeedSnapshot {
    FeedRefresh Refresh;
    std::optional<FeedResult> LastResult;
};

class LiveFeedObserver {
public:
    virtual ~LiveFeedObserver() = default;
    virtual void OnRefresh(const FeedRefresh& refresh) { (void)refresh; }
    virtual void OnStateChange(const FeedStateChange& change) { (void)change; }
    virtual void OnResult(const FeedResult& result) { (void)result; }
    // Every impulse, command, change of phase, result record, export write and link change the
    // engine reported (the journal's events).
    virtual void OnEngineEvent(const JournalEvent& event) { (void)event; }
    // The values offered to other programs (trans0..trans14) may have changed: after a result
    // update, a device byte (a split's plain value) or a button.
    virtual void OnTransferItems(const std::array<std::string, kTransCount>& items) { (void)items; }
};

// The engine reports its events here (it is the engine's journal sink); the feed hands them on.
class LiveFeed final : public JournalSink {
public:
    LiveFeed() = default;
    LiveFeed(const LiveFeed&) = delete;
    LiveFeed& operator=(const LiveFeed&) = delete;

    // The observer must stay alive until it unsubscribes. Subscribing twice has no effect.
    void Subscribe(LiveFeedObserver& observer);
    void Unsubscribe(LiveFeedObserver& observer);
    std::size_t SubscriberCount() const;

    const FeedSnapshot& Snapshot() const { return snapshot_; }

    // The publishing side: the program, on the UI thread.
    void PublishRefresh(const FeedRefresh& refresh);
    void PublishResult(const FeedResult& result);
    // An engine event; a change of phase also goes out as OnStateChange.
    void PublishEngineEvent(const JournalEvent& event);
    void Record(const JournalEvent& event) override { PublishEngineEvent(event); }
    void PublishTransferItems(const std::array<std::string, kTransCount>& items);

private:
    template <typename Call> void Each(Call call);

    std::vector<LiveFeedObserver*> observers_; // null where one left during a call
    int depth_ = 0;
    FeedSnapshot snapshot_;
};

// The digits of a time display as FeedRefresh::Digits holds them.
std::string ShownDigits(const TimeDisplay& time, int timeFormat);

} // namespace qrt
