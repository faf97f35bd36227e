#pragma once
// What the engine tells the impulse journal: one event for every impulse from the device or the
// demo buttons, every run command, every change of the run phase, every finished result and every
// loss or return of the device link. The journal adds the wall-clock time and writes it to disk.
// Texts are UTF-8; the kind, outcome and reason words are the journal file's own vocabulary.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RunState.h"

namespace qrt {

enum class JournalKind : std::uint8_t {
    Barrier,     // LS-A, LS-B or LS-C reported by the device, with its data byte
    DemoBarrier, // a barrier simulated in demo mode
    Button,      // a button of the device (232, k)
    Role,        // a role set at the device (233, r)
    Warning,     // a barrier that needs attention (243, n)
    Alarm,       // 253
    RunCommand,  // a run command of the operator, or the automatic reset or release
    State,       // RunState changed
    Result,      // a finished result with the fields of its export record
    LinkLost,    // the device link was lost
    LinkFound,   // the device link was found, or came back
    Dropped,     // written by the journal itself: records lost to a full queue
    Export,      // a record written to the export file, or a write that failed
};

enum class JournalOutcome : std::uint8_t {
    None,
    Taken,
    Ignored,
    Written, // Export: the record is in the export file
    Failed,  // Export: it is not; the reason says why
};

// Why an impulse or a command was ignored. When the roles of one barrier impulse were ignored for
// different reasons, the first in this order names the impulse's reason.
enum class JournalReason : std::uint8_t {
    None,
    LockTime,       // the lock time after the start of a start-stop barrier
    Overflow,       // the time overflowed; only Reset leaves that
    NotArmed,       // nothing released yet ("nul")
    NoRole,         // the barrier has no role
    RefusedInState, // the run phase does not allow it
    KeptByOperator, // the reset question was answered NEIN
    QuestionOpen,   // the unsaved-result question is already on the screen
    UnknownCode,    // a button or role code the program does not use
};

// Run commands as the journal names them.
enum class JournalCommand : std::uint8_t {
    Start,           // Command14 "S&tart"
    Stop,            // Command8 "Sto&pp"
    StopAtLastSplit, // Command11 "&Z-Stopp"
    Reset,           // Command1 "&Reset"
    Release,         // Command2 "&Freigabe"
    Break,           // Command4(0) "&Break"
    Continue,        // Command4(1) "Co&nt."
    ConfirmText,     // Command17 "&Ok", Enter in Text1
    SpaceKey,        // the space bar with "+l"
    AutoReset,       // the automatic reset after the finish
    AutoRelease,     // the automatic release after a reset
};

struct JournalEvent {
    JournalKind Kind = JournalKind::State;
    std::string Detail;       // "LS-A 43", "Freigabe", the cause of a state change, ...
    std::int32_t RunTime = 0; // hundredths; for a barrier the impulse's own time on the run clock
    RunState Before = RunState::Sfc;
    RunState After = RunState::Sfc;
    JournalOutcome Outcome = JournalOutcome::None;
    JournalReason Reason = JournalReason::None;
    std::vector<std::string> Fields; // Result and Export: the fields of the export record, in their order
    bool Saved = false;              // Result: written to the export file when it was recorded
    std::string ReasonText;          // Export: why the write failed, in the message's words
    std::string ResultId;            // Export: the record id (time) of the result record it wrote
};

std::string_view JournalKindText(JournalKind kind);
std::string_view JournalOutcomeText(JournalOutcome outcome);
std::string_view JournalCommandText(JournalCommand command);
// "lock time", "not armed", "refused in state fin", ...; empty for None. `state` is the phase the
// impulse or command met.
std::string JournalReasonText(JournalReason reason, RunState state);
// The reason a rule gives when the run phase alone refuses an impulse or command: "not armed" in
// "nul", "overflow" in "ovl", otherwise "refused in state ...".
JournalReason RefusalFor(RunState state);

} // namespace qrt
