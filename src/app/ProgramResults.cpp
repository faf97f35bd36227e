// The results' way out: the one way the export file changes, the result and every export write
// into the journal and the live feed, a recorded result written back, and the journal's start.

#include <filesystem>

#include "app/Program.h"
#include "results/ExportFile.h"
#include "results/ResultFields.h"
#include "results/UnsavedWarnings.h"

namespace qrt {

namespace {

// A message as one line of the journal.
std::string OneLine(std::string_view text) {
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

bool AlreadyIn(const std::vector<std::string>& writtenTo, const std::string& exportPath) {
    namespace fs = std::filesystem;
    const fs::path target = fs::path(exportPath).lexically_normal();
    for (const std::string& path : writtenTo)
        if (path.empty() || fs::path(path).lexically_normal() == target)
            return true; // "": saved, the file not named; so perhaps this one
    return false;
}

} // namespace

void Program::ChangeExportFile(const std::string& folder, const std::string& fileName) {
    // A relative folder (from a settings file) is taken from where the program started, once, so
    // the export and the journal never part when the working folder changes.
    std::error_code ec;
    std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    if (where.is_relative()) {
        const std::filesystem::path absolute = std::filesystem::absolute(where, ec);
        if (!ec)
            where = absolute.lexically_normal();
    }
    std::string resolved = where.string();
    if (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back(); // "a/b/." normalises to "a/b/"
    results_.SetExportFile(resolved, fileName);
    journal_.FollowExportFolder(resultOptions_.ExportFolder);
}

void Program::ChooseExportFile() {
    Focus(FocusTarget::Text1);
    if (!results_.MayChooseExportFile())
        return;
    const auto chosen =
        ports_.View.ChooseExportFile(resultOptions_.ExportFolder, resultOptions_.ExportFileName);
    if (chosen && !chosen->empty() && !ending_) {
        const std::filesystem::path path(*chosen);
        ChangeExportFile(path.parent_path().string(), path.filename().string());
    }
}

void Program::StartJournal(bool enabled, JournalWriterOptions options) {
    journal_.Start(enabled, resultOptions_.ExportFolder, std::move(options));
}

void Program::JournalResultIfFinished() {
    // The engine reports the result (once, however often it is recomputed unchanged) to the live
    // feed; the journal records it there and names it.
    if (ctx_.RunState == RunState::Fin)
        engine_.JournalResult(BuildResultFields(ctx_), ctx_.ResultSaved);
}

void Program::ExportAttempted(const ExportAttempt& attempt, const std::string& resultId) {
    JournalEvent ev;
    ev.Kind = JournalKind::Export;
    ev.Detail = attempt.Path;
    ev.Outcome = attempt.Written ? JournalOutcome::Written : JournalOutcome::Failed;
    if (!attempt.Written)
        ev.ReasonText = OneLine(attempt.Message);
    ev.Fields.assign(attempt.Fields.begin(), attempt.Fields.end());
    ev.ResultId = resultId;
    engine_.JournalNote(std::move(ev));
    if (attempt.Written && attempt.Finished)
        PublishResult(FeedResultKind::Saved, attempt.Fields, true, attempt.Run);
}

bool Program::RecoverResult(const JournalRecord& record, const std::vector<std::string>& writtenTo,
                            std::function<void(const AppendOutcome&)> done) {
    const auto exportRecord = RecoveredExportRecord(record);
    const auto fields = RecoveredFields(record);
    if (!journal_.Kept() || !exportRecord || !fields || ending_)
        return false;
    // The export file holds it already: a second copy only with the operator's word.
    if (AlreadyIn(writtenTo, resultOptions_.ExportPath) &&
        (!AskQuestion(ctx_, warnings_, questions_, kRecoverQuestion) || ending_))
        return false;
    const std::string path = resultOptions_.ExportPath;
    ExportJob job{path, codec_.EncodeToString(kExportHeader), codec_.EncodeToString(*exportRecord)};
    exports_.Append(std::move(job), [this, path, written = *fields, id = RecordId(record),
                                     done = std::move(done)](const AppendOutcome& outcome) {
        ExportAttempted(ExportAttempt{path, written, outcome.Written, outcome.Message, 0, true}, id);
        if (!outcome.Written)
            ports_.Messages.ShowMessage(outcome.Message, kResultMessageTitle);
        if (done)
            done(outcome);
    });
    return true;
}

} // namespace qrt
