/*
 * Maps the journal enums to the words written in the journal file, and picks the reason a rule
 * gives when only the run phase refuses. Each text function switches over its enumerators and
 * falls back to "?" or an empty text for a value outside them. Command words also appear inside
 * the details that EngineJournal builds for buttons and commands.
 */
#include "engine/JournalEvent.h"

namespace qrt {

std::string_view JournalKindText(JournalKind kind) {
    switch (kind) {
    case JournalKind::Barrier:
        return "barrier";
    case JournalKind::DemoBarrier:
        return "demo barrier";
    case JournalKind::Button:
        return "button";
    case JournalKind::Role:
        return "role";
    case JournalKind::Warning:
        return "warning";
    case JournalKind::Alarm:
        return "alarm";
    case JournalKind::RunCommand:
        return "command";
    case JournalKind::State:
        return "state";
    case JournalKind::Result:
        return "result";
    case JournalKind::LinkLost:
        return "link lost";
    case JournalKind::LinkFound:
        return "link found";
    case JournalKind::Dropped:
        return "dropped";
    case JournalKind::Export:
        return "export";
    }
    return "?";
}

// None and any unknown value give an empty view, so a record without an outcome carries no outcome
// word.
std::string_view JournalOutcomeText(JournalOutcome outcome) {
    switch (outcome) {
    case JournalOutcome::Taken:
        return "taken";
    case JournalOutcome::Ignored:
        return "ignored";
    case JournalOutcome::Written:
        return "written";
    case JournalOutcome::Failed:
        return "failed";
    case JournalOutcome::None:
        break;
    }
    return {};
}

// Button details reuse these words for codes 1, 2 and 4, so changing one changes those details
// too.
std::string_view JournalCommandText(JournalCommand command) {
    switch (command) {
    case JournalCommand::Start:
        return "Start";
    case JournalCommand::Stop:
        return "Stopp";
    case JournalCommand::StopAtLastSplit:
        return "Z-Stopp";
    case JournalCommand::Reset:
        return "Reset";
    case JournalCommand::Release:
        return "Freigabe";
    case JournalCommand::Break:
        return "Break";
    case JournalCommand::Continue:
        return "Cont.";
    case JournalCommand::ConfirmText:
        return "Ok";
    case JournalCommand::SpaceKey:
        return "Leertaste";
    case JournalCommand::AutoReset:
        return "Auto Reset";
    case JournalCommand::AutoRelease:
        return "Auto Freig.";
    }
    return "?";
}

// Only RefusedInState builds its text from the phase, appending the phase's code to "refused in
// state"; every other reason ignores `state`.
std::string JournalReasonText(JournalReason reason, RunState state) {
    switch (reason) {
    case JournalReason::None:
        return {};
    case JournalReason::LockTime:
        return "lock time";
    case JournalReason::Overflow:
        return "overflow";
    case JournalReason::NotArmed:
        return "not armed";
    case JournalReason::NoRole:
        return "no role";
    case JournalReason::RefusedInState:
        return "refused in state " + std::string(RunStateCode(state));
    case JournalReason::KeptByOperator:
        return "kept by operator";
    case JournalReason::QuestionOpen:
        return "question open";
    case JournalReason::UnknownCode:
        return "unknown code";
    }
    return {};
}

// Close uses this for commands left without a reason, and Refuse uses it for the current phase.
// Only Nul and Ovl have a reason of their own.
JournalReason RefusalFor(RunState state) {
    switch (state) {
    case RunState::Nul:
        return JournalReason::NotArmed;
    case RunState::Ovl:
        return JournalReason::Overflow;
    default:
        return JournalReason::RefusedInState;
    }
}

} // namespace qrt
