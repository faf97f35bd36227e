#pragma once
// The engine's side of the impulse journal: the impulses and commands being handled and the
// records they write once their rule has decided. The rules report their own decisions here
// (Take, Ignore, Refuse, and every change of the run phase), so the reason in a record is the one
// the deciding rule gave; nothing here knows the rules.
//
// A Scope lives on the stack for the handling of one impulse or command and nests with the calls:
// a tick or a button handled inside the reset question gets its own scope, so its decisions never
// touch the entries of the reset. A record is written at the moment its rule takes the impulse
// (before the rule calls out to the display, the results or a question), or, when nothing took
// it, as ignored when its scope ends. Without a sink nothing is built or recorded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JournalEvent.h"
#include "engine/Ports.h"
#include "engine/RunContext.h"

namespace qrt {

class EngineJournal {
public:
    // The slots of a barrier impulse: which of its roles the data byte is serving.
    static constexpr std::uint8_t kSlotStart = 1;
    static constexpr std::uint8_t kSlotStop = 2;
    static constexpr std::uint8_t kSlotSplit = 4;
    static constexpr std::uint8_t kAllSlots = 0xFF;
    // Barrier impulses waiting for their data byte; a device never sends more than one before it.
    static constexpr std::size_t kMaxPending = 4;

    struct Entry {
        JournalKind Kind = JournalKind::RunCommand;
        JournalCommand CommandId = JournalCommand::Start;
        std::uint8_t Barrier = 0;
        std::uint8_t Code = 0; // data byte, button or role code
        bool HasCode = false;
        std::uint8_t Slots = kAllSlots; // the slots whose rules decide this entry
        std::string_view Text;          // detail of the link entries
        std::int32_t RunTime = 0;
        RunState Before = RunState::Sfc;
        JournalReason Reason = JournalReason::None;
        bool Done = false;
    };

    class Scope {
    public:
        // An empty scope: shields outer entries from the rules that run inside it.
        explicit Scope(EngineJournal& journal);
        Scope(EngineJournal& journal, JournalCommand command);
        Scope(EngineJournal& journal, JournalKind kind, std::uint8_t code);
        ~Scope(); // records what nothing took as ignored
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        void Add(const Entry& entry);
        // The slot of a barrier impulse whose rule runs next.
        void Serve(std::uint8_t slot) { active_ = slot; }

    private:
        friend class EngineJournal;
        EngineJournal& journal_;
        Scope* outer_;
        std::array<Entry, kMaxPending> entries_{};
        std::size_t count_ = 0;
        std::uint8_t active_ = kAllSlots;
    };

    struct PendingBarrier {
        std::uint8_t Barrier = 0;
        std::uint8_t Slots = 0; // the roles read when the barrier reported
        bool Simulated = false;
    };
    struct PendingBarriers {
        std::array<PendingBarrier, kMaxPending> Items{};
        std::size_t Count = 0;
    };

    explicit EngineJournal(RunContext& ctx) : ctx_(ctx) {}

    void SetSink(JournalSink* sink);
    bool On() const { return sink_ != nullptr; }

    // Decisions of the rule that runs now, for the entries of the innermost scope it concerns.
    void Take();
    void Ignore(JournalReason reason);
    void Refuse() { Ignore(RefusalFor(ctx_.RunState)); } // the run phase does not allow it

    // The engine has just written RunState, coming from `from`: the rule took what it handles,
    // and a change is recorded. `cause` names the rule when no impulse or command is handled.
    void StateChanged(RunState from, std::string_view cause);
    // Records a change of RunState made outside the engine since the last record.
    void SyncState();

    // A barrier reported by the device (or simulated); recorded with the next data byte.
    void NoteBarrier(Barrier barrier, const BarrierRole& roles, bool simulated);
    PendingBarriers TakePending();
    // Entries for pending barrier impulses served by `data`; the run time is the impulse's own.
    Entry BarrierEntry(const PendingBarrier& pending, std::uint8_t data) const;

    // Writes one entry at once with the given outcome.
    void RecordNow(const Entry& entry, JournalOutcome outcome, JournalReason reason = JournalReason::None);

    Entry MakeEntry(JournalKind kind) const;
    // The link lost (`found` false) or back; written when the rule changes the run phase.
    Entry LinkEntry(bool found, std::string_view text) const;

    // A result; the same fields again are not recorded again (a result is one record, whose time
    // names it), whatever `saved` says by then.
    void Result(std::span<const std::string> fields, bool saved);
    void Link(bool found, std::string_view detail);
    // An event of the program's own, stamped with the run time and phase now.
    void Note(JournalEvent event);
    // A new run begins: the next result is recorded even when it equals the last one.
    void ForgetResult() { lastResult_.clear(); }

private:
    void Emit(const Entry& entry, JournalOutcome outcome, JournalReason reason);
    std::string DetailOf(const Entry& entry) const;
    void Close(Scope& scope);
    // `runTime`: the time of the impulse or command that caused the change.
    void RecordState(RunState from, RunState to, std::string_view cause, std::int32_t runTime);

    RunContext& ctx_;
    JournalSink* sink_ = nullptr;
    Scope* scope_ = nullptr;
    RunState journaled_ = RunState::Sfc; // RunState as the journal last recorded it
    PendingBarriers pending_;
    std::vector<std::string> lastResult_; // the fields of the last result, to skip repeats
};

} // namespace qrt
