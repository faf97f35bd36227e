/*
 * Turns the engine's handling of impulses and commands into journal events for the sink. A Scope
 * constructor pushes itself onto scope_ and may add one entry. Rules then call Take, Ignore,
 * Refuse or StateChanged, which act only on entries of the innermost scope whose Slots overlap its
 * active slot. The Scope destructor closes each impulse or command still open as ignored, then
 * makes the outer scope current again. journaled_ holds the RunState last written, so SyncState
 * and StateChanged can first record a change made outside the engine. Barrier impulses wait in
 * pending_ until their data byte builds their entries.
 */
#include "engine/EngineJournal.h"

namespace qrt {

namespace {

// Indexed by barrier number. DetailOf reduces the index modulo 3, so any byte stays in range.
constexpr std::string_view kBarrierNames[] = {"LS-A", "LS-B", "LS-C"};
// The cause of a change of RunState that the engine did not make (the device search, demo mode).
constexpr std::string_view kOutsideCause = "set by the program";

// Link entries are the only kinds no rule decides. Close skips them, and Take records them with no
// outcome.
bool IsImpulseOrCommand(JournalKind kind) {
    return kind != JournalKind::LinkLost && kind != JournalKind::LinkFound;
}

// Any code other than 0 to 2 gives "?", although DetailOf only passes values below 3.
std::string_view RoleWord(int role) {
    switch (role) {
    case 0:
        return "-";
    case 1:
        return "Start";
    case 2:
        return "Stopp";
    default:
        return "?";
    }
}

} // namespace

// --- Scopes -----------------------------------------------------------------------------------------

EngineJournal::Scope::Scope(EngineJournal& journal) : journal_(journal), outer_(journal.scope_) {
    journal.SyncState(); // a change made outside the engine comes before what happens now
    // Until the destructor restores outer_, Take, Ignore and StateChanged see only this scope's
    // entries, so nested scopes must end in the reverse order of their creation.
    journal.scope_ = this;
}

EngineJournal::Scope::Scope(EngineJournal& journal, JournalCommand command) : Scope(journal) {
    // Without a sink no entry is built, but the scope is still pushed so nesting stays balanced.
    if (!journal.On())
        return;
    Entry e = journal.MakeEntry(JournalKind::RunCommand);
    e.CommandId = command;
    Add(e);
}

// HasCode is set so a barrier detail shows the code; the other kinds print Code regardless.
EngineJournal::Scope::Scope(EngineJournal& journal, JournalKind kind, std::uint8_t code) : Scope(journal) {
    if (!journal.On())
        return;
    Entry e = journal.MakeEntry(kind);
    e.Code = code;
    e.HasCode = true;
    Add(e);
}

// Entries that nothing took are recorded as ignored first, and only then does the outer scope
// become current again.
EngineJournal::Scope::~Scope() {
    journal_.Close(*this);
    journal_.scope_ = outer_;
}

// At most kMaxPending (4) entries are kept; further ones are dropped without a record.
void EngineJournal::Scope::Add(const Entry& entry) {
    if (count_ < entries_.size())
        entries_[count_++] = entry;
}

// Each open entry gets one Ignored record. A reason set by Ignore is kept. Otherwise a barrier
// with no role slots gets NoRole, and a command gets the refusal for the phase it met, for example
// NotArmed for a command that arrived in Nul. Other kinds close with no reason.
void EngineJournal::Close(Scope& scope) {
    if (!On())
        return;
    for (std::size_t i = 0; i < scope.count_; ++i) {
        Entry& e = scope.entries_[i];
        if (e.Done || !IsImpulseOrCommand(e.Kind))
            continue;
        e.Done = true;
        JournalReason reason = e.Reason;
        if (reason == JournalReason::None) {
            const bool barrier = e.Kind == JournalKind::Barrier || e.Kind == JournalKind::DemoBarrier;
            if (barrier && e.Slots == 0)
                reason = JournalReason::NoRole;
            else if (e.Kind == JournalKind::RunCommand)
                reason = RefusalFor(e.Before);
        }
        Emit(e, JournalOutcome::Ignored, reason);
    }
}

// --- Decisions --------------------------------------------------------------------------------------

void EngineJournal::SetSink(JournalSink* sink) {
    // Starting from the current phase keeps the first SyncState from reporting the phase the
    // program already had as an outside change.
    sink_ = sink;
    journaled_ = ctx_.RunState;
}

EngineJournal::Entry EngineJournal::LinkEntry(bool found, std::string_view text) const {
    Entry e = MakeEntry(found ? JournalKind::LinkFound : JournalKind::LinkLost);
    e.Text = text;
    return e;
}

// Stamps the time and phase at arrival. Emit later sets After to the phase at record time, so one
// record shows both phases.
EngineJournal::Entry EngineJournal::MakeEntry(JournalKind kind) const {
    Entry e;
    e.Kind = kind;
    e.RunTime = ctx_.RunTime;
    e.Before = ctx_.RunState;
    return e;
}

// Records as taken every open entry that serves the active slot. Command entries keep Slots at
// kAllSlots, so they match any nonzero active slot. A barrier entry with Slots 0 never matches and
// is left for Close.
void EngineJournal::Take() {
    if (!On() || scope_ == nullptr)
        return;
    Scope& scope = *scope_;
    for (std::size_t i = 0; i < scope.count_; ++i) {
        Entry& e = scope.entries_[i];
        if (e.Done || (e.Slots & scope.active_) == 0)
            continue;
        e.Done = true;
        Emit(e, IsImpulseOrCommand(e.Kind) ? JournalOutcome::Taken : JournalOutcome::None,
             JournalReason::None);
    }
}

// Only stores the reason. The record is written when the scope closes, unless a later Take in the
// same scope records the entry as taken with no reason. For example, LockTime followed by
// RefusedInState leaves LockTime.
void EngineJournal::Ignore(JournalReason reason) {
    if (!On() || scope_ == nullptr)
        return;
    Scope& scope = *scope_;
    for (std::size_t i = 0; i < scope.count_; ++i) {
        Entry& e = scope.entries_[i];
        if (e.Done || (e.Slots & scope.active_) == 0)
            continue;
        // The lowest reason wins: "lock time" says more than the start role's refusal.
        if (e.Reason == JournalReason::None || reason < e.Reason)
            e.Reason = reason;
    }
}

void EngineJournal::StateChanged(RunState from, std::string_view cause) {
    if (!On())
        return;
    // A gap between journaled_ and `from` means something outside the engine changed RunState
    // first, so that change is recorded before this one.
    if (journaled_ != from)
        RecordState(journaled_, from, kOutsideCause, ctx_.RunTime);
    // Take runs even when the phase did not change, because a call here means the rule acted on
    // what it handles.
    Take();
    const RunState to = ctx_.RunState;
    journaled_ = to;
    if (from == to)
        return;
    // With no matching entry, or no scope, the change is recorded with the given cause and the
    // current time, even when that cause is empty.
    if (cause.empty() && scope_ != nullptr) {
        for (std::size_t i = 0; i < scope_->count_; ++i) {
            const Entry& e = scope_->entries_[i];
            if ((e.Slots & scope_->active_) != 0) {
                // The change carries the time of the impulse that caused it, as the impulse's record.
                RecordState(from, to, DetailOf(e), e.RunTime);
                return;
            }
        }
    }
    RecordState(from, to, cause, ctx_.RunTime);
}

// Runs before records that are not tied to an impulse, so a phase set by the device search or demo
// mode appears ahead of them.
void EngineJournal::SyncState() {
    if (On() && journaled_ != ctx_.RunState) {
        RecordState(journaled_, ctx_.RunState, kOutsideCause, ctx_.RunTime);
        journaled_ = ctx_.RunState;
    }
}

// Every caller checks On first, since sink_ is used here without a test.
void EngineJournal::RecordState(RunState from, RunState to, std::string_view cause, std::int32_t runTime) {
    JournalEvent ev;
    ev.Kind = JournalKind::State;
    ev.Detail = cause;
    ev.RunTime = runTime;
    ev.Before = from;
    ev.After = to;
    sink_->Record(ev);
}

// --- Barrier impulses -------------------------------------------------------------------------------

void EngineJournal::NoteBarrier(Barrier barrier, const BarrierRole& roles, bool simulated) {
    // Reports beyond four waiting barriers are dropped.
    if (!On() || pending_.Count >= pending_.Items.size())
        return;
    PendingBarrier& p = pending_.Items[pending_.Count++];
    p.Barrier = static_cast<std::uint8_t>(barrier);
    // For example, the start and stop roles give Slots 3. No role gives 0, which Close later
    // records as NoRole.
    p.Slots = static_cast<std::uint8_t>((roles.Start ? kSlotStart : 0) | (roles.Stop ? kSlotStop : 0) |
                                        (roles.Split ? kSlotSplit : 0));
    p.Simulated = simulated;
}

EngineJournal::PendingBarriers EngineJournal::TakePending() {
    // Only Count is reset; stale items beyond it are never read.
    PendingBarriers out = pending_;
    pending_.Count = 0;
    return out;
}

// For example, a running time of 1200 and data byte 43 give 1203 while timing; in other phases the
// running time stays as it is.
EngineJournal::Entry EngineJournal::BarrierEntry(const PendingBarrier& pending, std::uint8_t data) const {
    Entry e = MakeEntry(pending.Simulated ? JournalKind::DemoBarrier : JournalKind::Barrier);
    e.Barrier = pending.Barrier;
    e.Code = data;
    e.HasCode = true;
    e.Slots = pending.Slots;
    // The impulse's own time: the hundredths of the data byte on top of the running time.
    if (IsTiming(ctx_.RunState))
        e.RunTime += data % 10;
    return e;
}

// --- Records ----------------------------------------------------------------------------------------

void EngineJournal::RecordNow(const Entry& entry, JournalOutcome outcome, JournalReason reason) {
    if (On())
        Emit(entry, outcome, reason);
}

// After is the phase now, so a record written by Take after the rule changed RunState shows both
// the old and new phase.
void EngineJournal::Emit(const Entry& entry, JournalOutcome outcome, JournalReason reason) {
    JournalEvent ev;
    ev.Kind = entry.Kind;
    ev.Detail = DetailOf(entry);
    ev.RunTime = entry.RunTime;
    ev.Before = entry.Before;
    ev.After = ctx_.RunState;
    ev.Outcome = outcome;
    ev.Reason = reason;
    sink_->Record(ev);
}

std::string EngineJournal::DetailOf(const Entry& e) const {
    switch (e.Kind) {
    case JournalKind::Barrier:
    case JournalKind::DemoBarrier: {
        // The modulo keeps an out-of-range barrier number inside the three names.
        std::string text(kBarrierNames[e.Barrier % 3]);
        if (e.HasCode) {
            text += ' ';
            text += std::to_string(e.Code);
        }
        return text;
    }
    case JournalKind::Button:
        // Only codes 1, 2 and 4 have a command word; any other code shows as its number.
        switch (e.Code) {
        case 1:
            return "1 " + std::string(JournalCommandText(JournalCommand::Break));
        case 2:
            return "2 " + std::string(JournalCommandText(JournalCommand::Continue));
        case 4:
            return "4 " + std::string(JournalCommandText(JournalCommand::Release));
        default:
            return std::to_string(e.Code);
        }
    case JournalKind::Role: {
        // For example, code 6 gives barrier 1 and role 2, read as "6 LS-B Stopp". A code whose
        // barrier bits are 3 shows only the number.
        const int barrier = (e.Code >> 2) & 3;
        const int role = e.Code & 3;
        std::string text = std::to_string(e.Code);
        if (barrier < 3 && role < 3) {
            text += ' ';
            text += kBarrierNames[barrier];
            text += ' ';
            text += RoleWord(role);
        }
        return text;
    }
    case JournalKind::Warning:
        // Codes 0 to 25 become a letter, for example 2 gives "LS-C".
        if (e.Code < 26)
            return "LS-" + std::string(1, static_cast<char>('A' + e.Code));
        return std::to_string(e.Code);
    case JournalKind::Alarm:
        return std::to_string(e.Code);
    case JournalKind::RunCommand:
        // The confirmation carries the text the operator entered at the time of recording.
        if (e.CommandId == JournalCommand::ConfirmText)
            return std::string(JournalCommandText(e.CommandId)) + " " + ctx_.EnteredText;
        return std::string(JournalCommandText(e.CommandId));
    default:
        return std::string(e.Text);
    }
}

// Repeats are compared by fields alone, so a later call with saved true for the same fields writes
// nothing.
void EngineJournal::Result(std::span<const std::string> fields, bool saved) {
    if (!On())
        return;
    SyncState();
    std::vector<std::string> key(fields.begin(), fields.end());
    if (key == lastResult_)
        return; // the same result again (speed and result updates, and a save, all write it)
    lastResult_ = key;
    JournalEvent ev;
    ev.Kind = JournalKind::Result;
    ev.RunTime = ctx_.RunTime;
    ev.Before = ev.After = ctx_.RunState;
    ev.Fields.assign(fields.begin(), fields.end());
    ev.Saved = saved;
    sink_->Record(ev);
}

// Whatever time and phases the caller filled in are overwritten with the current ones.
void EngineJournal::Note(JournalEvent event) {
    if (!On())
        return;
    SyncState();
    event.RunTime = ctx_.RunTime;
    event.Before = event.After = ctx_.RunState;
    sink_->Record(event);
}

// Writes at once with no outcome, unlike LinkEntry, whose entry waits for a rule.
void EngineJournal::Link(bool found, std::string_view detail) {
    if (!On())
        return;
    SyncState();
    JournalEvent ev;
    ev.Kind = found ? JournalKind::LinkFound : JournalKind::LinkLost;
    ev.Detail = detail;
    ev.RunTime = ctx_.RunTime;
    ev.Before = ev.After = ctx_.RunState;
    sink_->Record(ev);
}

} // namespace qrt
