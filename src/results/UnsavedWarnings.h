#pragma once
// The questions before a result is lost by a reset or saved without a name text, and the switches
// that turn them off.

#include <string_view>

#include "engine/RunContext.h"
#include "results/ResultPorts.h"

namespace qrt {

inline constexpr int kResetQuestion = 1; // "'Reset' ohne 'Save' ?"
inline constexpr int kTextQuestion = 2;  // "'Save' ohne 'Eingabetext' ?"
// Asked before a result from the journal goes into an export file that already holds it.
inline constexpr int kRecoverQuestion = 3; // "Ergebnis schon in Export-Datei. Nochmal ?"

// Program-wide, none of it stored with the settings. The defaults are the state after start-up,
// where the control initialisation ticks Check74.
struct WarningState {
    bool ResetWarningOff = false; // kind 1 is not asked; the reset proceeds
    bool TextWarningOff = false;  // kind 2 is not asked; the save proceeds
    bool NoWarnings = false;      // "-w": no question is ever asked, every call answers yes
    bool Check74 = true;          // "Warnungen"
    bool Check76 = false;         // "Meldung NICHT wieder anzeigen !"
    bool QuestionShown = false;   // one of these questions is on screen right now
};

// The question of a kind; empty for an unknown kind.
std::string_view QuestionText(int kind);

// The answer code of the buttons: Command26 "JA" (yes) and Command25 "NEIN", with Check76's tick.
std::string_view AnswerCodeFor(bool yes, bool check76);

// Click of Check74 "Warnungen", also when the program changes its tick: ticked switches both
// questions on, unticked both off; either way Check76 is unticked.
void ClickCheck74(WarningState& warnings, bool ticked);

// Asks the question of the kind unless it is switched off, and tells whether the caller may go on.
// RunContext::QuestionOpen is set while the question is on screen and restored afterwards.
// A question is never nested: while one is on screen a further request is refused (false) without
// asking; so is the text question while QuestionOpen is set by someone else. (The reset sets
// QuestionOpen itself before it asks for kind 1.) May re-enter.
bool CheckUnsavedWarnings(RunContext& ctx, WarningState& warnings, WarningPanel& panel, int kind);

// Asks a question that no switch turns off (kRecoverQuestion) and tells whether it was answered
// "JA"; the tick of Check76 changes nothing here. Never nested: while another question is on screen
// it is refused (false) without asking. May re-enter.
bool AskQuestion(RunContext& ctx, WarningState& warnings, WarningPanel& panel, int kind);

} // namespace qrt
