#pragma once
// WriteResults and the commands around it: "&Save", "Auto Save", the export file choice and the
// unsaved-result questions, acting on the run context and the result options.
//
// Ownership: holds references only; the program owns the context, the options, the warning state,
// the codec, the export writer and the ports and keeps them alive as long as this object (the
// writer's completions call back into it: the writer must not deliver after this object is gone).
// Everything here runs on the UI thread; only the file writing runs on the writer's thread.
// WriteResults and CheckUnsavedWarnings may re-enter the event loop (question, message box).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/RunContext.h"
#include "protocol/Cp1252.h"
#include "results/ExportWriter.h"
#include "results/ResultFields.h"
#include "results/ResultOptions.h"
#include "results/ResultPorts.h"
#include "results/UnsavedWarnings.h"

namespace qrt {

struct ResultPorts {
    Clipboard& Clip;
    ResultClock& Clock;
    MessageSink& Messages;
    WarningPanel& Questions;
    ResultView& View;
};

// Title of the message boxes of the result output.
inline constexpr std::string_view kResultMessageTitle = "QRT701";

// What became of one record meant for the export file: written, or why not.
struct ExportAttempt {
    std::string Path;
    ResultFields Fields;
    bool Written = false;
    std::string Message; // the message the operator is shown when it is not written
    std::uint64_t Run = 0;  // ResultGeneration of the run the record belongs to
    bool Finished = false; // the record holds a finished run's result ("Auto Save" also writes others)
};

class ResultOutput {
public:
    // codec: the program's CP1252 converter, for the export records. writer: appends the records
    // off the UI thread.
    ResultOutput(RunContext& ctx, ResultOptions& options, WarningState& warnings, ResultPorts ports,
                 Cp1252Codec& codec, ExportWriter& writer);

    // Mode 1: explicit save; mode 0: automatic update. Always updates the transfer items and the
    // clipboard; appends a record to the export file on mode 1 or with "Auto Save" (once the window
    // is shown), after the question when no text is confirmed. The record is handed to the writer
    // and the call returns at once. ResultSaved and the light orange of Text1 follow when the record
    // is on the disk, and only if it still holds the current result (no reset, no new values since);
    // a file that cannot be written gives a message naming it and leaves ResultSaved false.
    void WriteResults(int mode);

    // Click of Command12 "&Save" (the view puts the focus into Text1): saves only in "fin".
    void Save();

    // Click of Check06 "Auto Save".
    void SetAutoSave(bool on) { options_.AutoSave = on; }

    // The question of kind 1 (reset) or 2 (save without text); true lets the caller go on. See
    // UnsavedWarnings.h.
    bool CheckUnsavedWarnings(int kind);

    // Command5 "...": the dialog may be offered only while the run is idle after a reset.
    bool MayChooseExportFile() const;
    // The file chosen in the dialog (full path): folder, name and path follow it.
    void ApplyChosenExportFile(const std::string& fullPath);
    // The export folder and the dated file name worked out at start-up; the path follows them.
    void SetExportFile(const std::string& folder, const std::string& fileName);
    // The export folder read from the settings; the path follows it.
    void SetExportFolder(const std::string& folder);

    // Told of every record meant for the export file and what became of it (the impulse journal
    // keeps them), on the UI thread, before the message of a failed write.
    void SetExportObserver(std::function<void(const ExportAttempt&)> observer) {
        observer_ = std::move(observer);
    }

private:
    // The writer is done with a record (on the UI thread).
    void RecordDone(const AppendOutcome& outcome, const ResultFields& fields, RunState stateAsked,
                    std::uint64_t generation, const std::string& text1);

    RunContext& ctx_;
    ResultOptions& options_;
    WarningState& warnings_;
    ResultPorts ports_;
    Cp1252Codec& codec_;
    ExportWriter& writer_;
    std::function<void(const ExportAttempt&)> observer_;
};

} // namespace qrt
