// The remote links' effects on the program, their controls, and the impulse journal.

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/Program.h"
#include "display/Speed.h"
#include "results/ExportFile.h"
#include "results/ResultFields.h"
#include "results/UnsavedWarnings.h"

namespace qrt {

// --- RemoteHooks ----------------------------------------------------------------------------------

void Program::SetEntryText(std::string_view text) {
    // Replaces the entry text, colours it light yellow and redraws the status.
    ctx_.Text1 = std::string(text);
    ctx_.Text1Colour = TextEntryColour::LightYellow;
    ShowStatus();
}

// Only stored here, with no redraw of its own.
void Program::SetRemoteDisplayText(std::string_view text) {
    modules_.RemoteDisplayText = std::string(text);
}

void Program::SetRemoteDisplayActive(bool active) {
    modules_.RemoteDisplayActive = active;
}

void Program::SetRemoteDistance(std::int64_t centimetres) {
    // The qualified name reaches the free function; unqualified, the name would resolve to this
    // member.
    qrt::SetRemoteDistance(ctx_, speed_, centimetres);
    AfterSpeedChange();
}

// Links beyond LinkStatus are ignored. Without a colour, the previous colour and Coloured flag
// stay as they were.
void Program::ShowLinkStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour) {
    const auto i = static_cast<std::size_t>(link);
    if (i >= form_.LinkStatus.size())
        return;
    auto& status = form_.LinkStatus[i];
    status.Text = std::string(text);
    if (colour) {
        status.TextColour = *colour;
        status.Coloured = true;
    }
    ShowForm();
}

// Only the text and display links have a switch to untick, but every call redraws the form.
void Program::UntickSwitch(RemoteLink link) {
    if (link == RemoteLink::Text)
        form_.Check(CheckId::Check73).Value = false;
    else if (link == RemoteLink::Display)
        form_.Check(CheckId::Check75).Value = false;
    ShowForm();
}

// --- Link names and start-up ----------------------------------------------------------------------

void Program::StartRemoteLinks(const RemoteStartOptions& options, const std::string& application) {
    // Addresses are set before the command-line start. The boxes are overwritten only for the
    // links named in options. A result-server error is shown and does not stop the program.
    const auto& n = form_.RemoteNames;
    remote_.SetAddress(RemoteLink::Text, LinkAddress{n.TextRemoteApp, n.TextRemoteTopic, n.TextRemoteItem});
    remote_.SetAddress(RemoteLink::Display,
                       LinkAddress{n.DisplayRemoteApp, n.DisplayRemoteTopic, n.DisplayRemoteItem});
    const RemoteStartEffects fx = remote_.StartFromCommandLine(options, modules_.DisplayCount);
    if (options.Text) {
        form_.Check(CheckId::Check73).Value = fx.Check73Ticked;
        form_.Check(CheckId::Check73).Enabled = !fx.Check73Disabled;
    }
    if (options.Display) {
        form_.Check(CheckId::Check75).Value = fx.Check75Ticked;
        form_.Check(CheckId::Check75).Enabled = !fx.Check75Disabled;
    }
    if (fx.HidePicsf2)
        form_.picsf2 = false;
    ShowForm();
    if (auto error = remote_.StartResultServer(application))
        ShowMessage(*error); // the program runs on without serving its items
}

// --- Impulse journal ------------------------------------------------------------------------------

namespace {

// A message as one line of the journal.
std::string OneLine(std::string_view text) {
    // Line breaks turn into a single space, and only between pieces of text. "a\r\nb\n" becomes "a
    // b", and leading or trailing breaks vanish.
    std::string out;
    bool gap = false;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            gap = !out.empty();
            continue;
        }
        if (gap)
            out += ' ';
        gap = false;
        out += c;
    }
    return out;
}

// Compares lexically normalised paths, so "d/./x.csv" matches "d/x.csv". An empty entry counts as
// a match.
bool AlreadyIn(const std::vector<std::string>& writtenTo, const std::string& exportPath) {
    namespace fs = std::filesystem;
    const fs::path target = fs::path(exportPath).lexically_normal();
    for (const std::string& path : writtenTo)
        if (path.empty() || fs::path(path).lexically_normal() == target)
            return true; // "": saved, the file not named; so perhaps this one
    return false;
}

} // namespace

void Program::StartJournal(bool enabled, JournalWriterOptions options) {
    // Creates the writer at most once. journal_ owns it, and engineEvents_ gets a raw pointer to
    // it.
    if (!enabled || journal_)
        return;
    journal_ = std::make_unique<JournalWriter>(
        resultOptions_.ExportFolder, JournalWriterPorts{ports_.Ui, ports_.Messages}, std::move(options));
    engineEvents_.SetJournal(journal_.get());
}

// Acts only in Fin. A new journal record is detected by a change of LastResultId. The last eight
// ids are kept with their fields, and the oldest is dropped first.
void Program::JournalResultIfFinished() {
    if (journal_ && ctx_.RunState == RunState::Fin) {
        const ResultFields fields = BuildResultFields(ctx_);
        const std::string before = journal_->LastResultId();
        engine_.JournalResult(fields, ctx_.ResultSaved);
        if (journal_->LastResultId() != before) {
            journaledResults_.push_back({journal_->LastResultId(), fields});
            if (journaledResults_.size() > 8)
                journaledResults_.erase(journaledResults_.begin());
        }
    }
}

// Searches newest first, so the latest id for equal fields wins. Returns an empty string when
// nothing matches.
std::string Program::JournaledResultId(const ResultFields& fields) const {
    for (auto it = journaledResults_.rbegin(); it != journaledResults_.rend(); ++it)
        if (it->Fields == fields)
            return it->Id;
    return {};
}

void Program::JournalExport(const ExportAttempt& attempt, const std::string& resultId) {
    if (!journal_)
        return;
    JournalEvent ev;
    ev.Kind = JournalKind::Export;
    ev.Detail = attempt.Path;
    ev.Outcome = attempt.Written ? JournalOutcome::Written : JournalOutcome::Failed;
    // The failure reason is flattened so the entry stays on one journal line.
    if (!attempt.Written)
        ev.ReasonText = OneLine(attempt.Message);
    ev.Fields.assign(attempt.Fields.begin(), attempt.Fields.end());
    ev.ResultId = resultId;
    engine_.JournalNote(std::move(ev));
}

JournalSnapshot Program::JournalSnapshotToday() const {
    if (!journal_)
        return JournalSnapshot{};
    return journal_->Snapshot(LocalJournalTime(std::chrono::system_clock::now()));
}

JournalReadResult Program::JournalToday(bool ignoredOnly) const {
    if (!journal_)
        return JournalReadResult{};
    JournalReadResult out = ReadJournalSnapshot(JournalSnapshotToday(), ignoredOnly);
    // Returns the snapshot's records in reverse order.
    std::reverse(out.Records.begin(), out.Records.end());
    return out;
}

// Returns false with nothing queued when there is no journal, the record cannot be recovered, or
// the program is ending. It also returns false when the result is already in the file and the
// operator declines or the program ends during the question. True means the append is queued, and
// its outcome reaches done later.
bool Program::RecoverResult(const JournalRecord& record, const std::vector<std::string>& writtenTo,
                            std::function<void(const AppendOutcome&)> done) {
    const auto exportRecord = RecoveredExportRecord(record);
    const auto fields = RecoveredFields(record);
    if (!journal_ || !exportRecord || !fields || ending_)
        return false;
    // The export file holds it already: a second copy only with the operator's word.
    if (AlreadyIn(writtenTo, resultOptions_.ExportPath) &&
        (!AskQuestion(ctx_, warnings_, questions_, kRecoverQuestion) || ending_))
        return false;
    const std::string path = resultOptions_.ExportPath;
    ExportJob job{path, codec_.EncodeToString(kExportHeader), codec_.EncodeToString(*exportRecord)};
    // The path is captured by value, so the journal entry names the file that was actually
    // appended to, even if ExportPath changes meanwhile.
    exports_.Append(std::move(job), [this, path, written = *fields, id = RecordId(record),
                                     done = std::move(done)](const AppendOutcome& outcome) {
        JournalExport(ExportAttempt{path, written, outcome.Written, outcome.Message}, id);
        if (!outcome.Written)
            ports_.Messages.ShowMessage(outcome.Message, kResultMessageTitle);
        if (done)
            done(outcome);
    });
    return true;
}

} // namespace qrt
