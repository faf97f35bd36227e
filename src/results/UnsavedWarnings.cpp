/*
 * Asks the operator through the warning panel whether a result may be lost by a reset or saved
 * without text, and keeps the switches that silence these questions. CheckUnsavedWarnings and
 * AskQuestion both wrap the blocking panel.Ask in a QuestionScope. The scope sets the on-screen
 * flags, so a call re-entered during the wait is refused. The returned answer code then decides
 * the reply and, for the two switchable kinds, whether the question is turned off.
 */
#include "results/UnsavedWarnings.h"

#include <string>

namespace qrt {

namespace {

// Marks a question as on screen for exactly as long as it is asked, also when the wait unwinds
// early; QuestionOpen gets back whatever the caller had set.
class QuestionScope {
public:
    QuestionScope(RunContext& ctx, WarningState& warnings)
        : ctx_(ctx), warnings_(warnings), wasOpen_(ctx.QuestionOpen) {
        ctx_.QuestionOpen = true;
        warnings_.QuestionShown = true;
    }
    ~QuestionScope() {
        ctx_.QuestionOpen = wasOpen_;
        warnings_.QuestionShown = false;
    }
    // Copying is deleted because a copy would restore the flags a second time when it is
    // destroyed.
    QuestionScope(const QuestionScope&) = delete;
    QuestionScope& operator=(const QuestionScope&) = delete;

private:
    RunContext& ctx_;
    WarningState& warnings_;
    bool wasOpen_;
};

} // namespace

std::string_view QuestionText(int kind) {
    switch (kind) {
    case kResetQuestion:
        return "'Reset' ohne 'Save' ?";
    case kTextQuestion:
        return "'Save' ohne 'Eingabetext' ?";
    case kRecoverQuestion:
        return "Ergebnis schon in Export-Datei. Nochmal ?";
    default:
        return {};
    }
}

std::string_view AnswerCodeFor(bool yes, bool check76) {
    if (yes)
        return check76 ? "jj" : "jn";
    return check76 ? "nj" : "nn";
}

void ClickCheck74(WarningState& warnings, bool ticked) {
    warnings.Check74 = ticked;
    warnings.ResetWarningOff = !ticked;
    warnings.TextWarningOff = !ticked;
    warnings.Check76 = false;
}

bool CheckUnsavedWarnings(RunContext& ctx, WarningState& warnings, WarningPanel& panel, int kind) {
    // Only kinds 1 and 2 are handled here; any other kind gets false without a question.
    if (kind != kResetQuestion && kind != kTextQuestion)
        return false;
    if (warnings.NoWarnings || (kind == kResetQuestion && warnings.ResetWarningOff) ||
        (kind == kTextQuestion && warnings.TextWarningOff))
        return true;
    if (warnings.QuestionShown || (kind == kTextQuestion && ctx.QuestionOpen))
        return false;

    std::string code;
    {
        QuestionScope scope(ctx, warnings);
        code = panel.Ask(kind);
    }
    // Yes means exactly two letters, the first 'j' and the second 'j' or 'n'. A code such as "j"
    // or "jx" counts as no.
    const bool yes = code.size() == 2 && code[0] == 'j' && (code[1] == 'j' || code[1] == 'n');
    // A second letter 'j' is Check76's tick. It switches the asked question off whatever the
    // answer, so "nj" refuses this time but stops the asking later.
    if (code.size() == 2 && code[1] == 'j' && (code[0] == 'j' || code[0] == 'n')) {
        if (kind == kResetQuestion)
            warnings.ResetWarningOff = true;
        else
            warnings.TextWarningOff = true;
        // This condition holds after either assignment above. So a 'j' tick also unticks Check74,
        // and ClickCheck74(false) then switches both questions off before the panel is shown the
        // new ticks.
        if (warnings.ResetWarningOff || warnings.TextWarningOff) {
            ClickCheck74(warnings, false);
            panel.ShowWarningTicks(warnings.Check74, warnings.Check76);
        }
    }
    return yes;
}

bool AskQuestion(RunContext& ctx, WarningState& warnings, WarningPanel& panel, int kind) {
    if (QuestionText(kind).empty() || warnings.QuestionShown || ctx.QuestionOpen)
        return false;
    std::string code;
    {
        QuestionScope scope(ctx, warnings);
        code = panel.Ask(kind);
    }
    // Only the first letter counts here. Check76's tick is ignored and switches nothing off.
    return code.size() == 2 && code[0] == 'j';
}

} // namespace qrt
