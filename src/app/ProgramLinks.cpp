// The remote links' effects on the program, their controls, and the impulse journal.

#include "app/Program.h"
#include "display/Speed.h"
#include "results/ExportFile.h"
#include "results/ResultFields.h"

namespace qrt {

// --- RemoteHooks ----------------------------------------------------------------------------------

void Program::SetEntryText(std::string_view text) {
    ctx_.Text1 = std::string(text);
    ctx_.Text1Colour = TextEntryColour::LightYellow;
    ShowStatus();
}

void Program::SetRemoteDisplayText(std::string_view text) {
    modules_.RemoteDisplayText = std::string(text);
}

void Program::SetRemoteDisplayActive(bool active) {
    modules_.RemoteDisplayActive = active;
}

void Program::SetRemoteDistance(std::int64_t centimetres) {
    qrt::SetRemoteDistance(ctx_, speed_, centimetres);
    AfterSpeedChange();
}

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

void Program::UntickSwitch(RemoteLink link) {
    if (link == RemoteLink::Text)
        form_.Check(CheckId::Check73).Value = false;
    else if (link == RemoteLink::Display)
        form_.Check(CheckId::Check75).Value = false;
    ShowForm();
}

// --- Link names and start-up ----------------------------------------------------------------------

void Program::StartRemoteLinks(const RemoteStartOptions& options, const std::string& application) {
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

void Program::StartJournal(bool enabled) {
    if (!enabled || journal_)
        return;
    journal_ = std::make_unique<JournalWriter>(resultOptions_.ExportFolder,
                                               JournalWriterPorts{ports_.Ui, ports_.Messages});
    engineEvents_.SetJournal(journal_.get());
}

void Program::JournalResultIfFinished() {
    if (journal_ && ctx_.RunState == RunState::Fin) {
        const ResultFields fields = BuildResultFields(ctx_);
        engine_.JournalResult(fields, ctx_.ResultSaved);
    }
}

JournalReadResult Program::JournalToday(bool ignoredOnly) const {
    if (!journal_)
        return JournalReadResult{};
    journal_->Flush(); // what the program recorded so far is in the file
    return ReadJournalDay(journal_->Folder(), LocalJournalTime(std::chrono::system_clock::now()),
                          ignoredOnly);
}

bool Program::RecoverResult(const JournalRecord& record) {
    const auto exportRecord = RecoveredExportRecord(record);
    if (!journal_ || !exportRecord)
        return false;
    ExportJob job{resultOptions_.ExportPath, codec_.EncodeToString(kExportHeader),
                  codec_.EncodeToString(*exportRecord)};
    exports_.Append(std::move(job), [this](const AppendOutcome& outcome) {
        if (!outcome.Written)
            ports_.Messages.ShowMessage(outcome.Message, kResultMessageTitle);
    });
    return true;
}

} // namespace qrt
