#include "results/ResultOutput.h"

#include <filesystem>

#include "protocol/Cp1252.h"
#include "results/ExportFile.h"
#include "results/ExportWriter.h"
#include "results/ResultFields.h"

namespace qrt {

ResultOutput::ResultOutput(RunContext& ctx, ResultOptions& options, WarningState& warnings, ResultPorts ports,
                           Cp1252Codec& codec, ExportWriter& writer)
    : ctx_(ctx), options_(options), warnings_(warnings), ports_(ports), codec_(codec), writer_(writer) {}

void ResultOutput::WriteResults(int mode) {
    const ResultFields fields = BuildResultFields(ctx_);
    WriteTransferItems(ctx_, fields);
    ports_.Clip.Clear();
    ports_.Clip.SetText(BuildClipboardLine(fields, options_));

    if (!options_.WindowShown)
        return;
    if (mode != 1 && !options_.AutoSave)
        return;
    // The record holds the result the question was about, even if events ran during the wait.
    const RunState stateAsked = ctx_.RunState;
    const std::uint64_t generation = ctx_.ResultGeneration;
    if (!ctx_.TextConfirmed && !CheckUnsavedWarnings(kTextQuestion))
        return;

    // The file is read by programs that expect CP1252; a character it cannot hold is written as "?".
    if (!codec_.HasIconv()) {
        const std::string message = "Die Export-Datei konnte nicht geschrieben werden:\n" +
                                    options_.ExportPath +
                                    "\nDer Zeichensatz CP1252 ist auf diesem System nicht verfügbar."
                                    "\n\nDas Ergebnis wurde NICHT gespeichert.";
        if (observer_)
            observer_(ExportAttempt{options_.ExportPath, fields, false, message, generation,
                                    stateAsked == RunState::Fin});
        ports_.Messages.ShowMessage(message, kResultMessageTitle);
        return;
    }
    ExportJob job{options_.ExportPath, codec_.EncodeToString(kExportHeader),
                  codec_.EncodeToString(BuildExportRecord(fields, ports_.Clock.Now()))};
    // Written on the writer's thread; ResultSaved follows only once the record is on the disk, so
    // a reset question in the meantime finds the result unsaved.
    writer_.Append(std::move(job), [this, fields, stateAsked, generation, text1 = ctx_.Text1,
                                    path = options_.ExportPath](const AppendOutcome& outcome) {
        if (observer_)
            observer_(ExportAttempt{path, fields, outcome.Written, outcome.Message, generation,
                                    stateAsked == RunState::Fin});
        RecordDone(outcome, fields, stateAsked, generation, text1);
    });
}

void ResultOutput::RecordDone(const AppendOutcome& outcome, const ResultFields& fields, RunState stateAsked,
                              std::uint64_t generation, const std::string& text1) {
    if (!outcome.Written) {
        ports_.Messages.ShowMessage(outcome.Message, kResultMessageTitle);
        return;
    }
    // A reset, a new result or the question's wait made the written record an old one. Marking
    // the current result saved then would let the reset discard it without asking.
    if (ctx_.ResultGeneration != generation || ctx_.RunState != stateAsked ||
        BuildResultFields(ctx_) != fields)
        return;
    ctx_.ResultSaved = true;
    // A text typed while the record was being written keeps the colour of a changed text.
    if (ctx_.Text1 != text1)
        return;
    ctx_.Text1Colour = TextEntryColour::LightOrange;
    ports_.View.ShowResultSaved();
}

void ResultOutput::Save() {
    if (ctx_.RunState == RunState::Fin)
        WriteResults(1);
}

bool ResultOutput::CheckUnsavedWarnings(int kind) {
    return qrt::CheckUnsavedWarnings(ctx_, warnings_, ports_.Questions, kind);
}

bool ResultOutput::MayChooseExportFile() const {
    return ctx_.RunState == RunState::Nul;
}

void ResultOutput::ApplyChosenExportFile(const std::string& fullPath) {
    if (fullPath.empty())
        return;
    const std::filesystem::path path(fullPath);
    options_.ExportFolder = path.parent_path().string();
    options_.ExportFileName = path.filename().string();
    options_.ExportPath = fullPath;
}

void ResultOutput::SetExportFolder(const std::string& folder) {
    options_.ExportFolder = folder;
    options_.ExportPath = JoinExportPath(options_.ExportFolder, options_.ExportFileName);
}

void ResultOutput::SetExportFile(const std::string& folder, const std::string& fileName) {
    options_.ExportFileName = fileName;
    SetExportFolder(folder);
}

} // namespace qrt
