// The one way out: "X" with its question, and the end without one (a signal, "quit", a broken-off
// text link). Settings are saved only when the operator answers the question with yes.

#include "app/Program.h"
#include "config/Settings.h"

namespace qrt {

namespace {

// Results the disk did not take before the end: how many, and where they are still to be found.
std::string UnwrittenAtEndMessage(std::size_t count, const std::string& exportPath,
                                  const std::string& journal) {
    const bool one = count == 1;
    std::string text = std::to_string(count) + (one ? " Ergebnis wurde" : " Ergebnisse wurden") +
                       " nicht in die Export-Datei geschrieben:\n" + exportPath +
                       "\nDer Datenträger hat nicht rechtzeitig geantwortet.\n\n";
    if (journal.empty())
        return text + "Es wird kein Journal geführt: " + (one ? "das Ergebnis ist" : "die Ergebnisse sind") +
               " verloren.";
    return text + "Das Journal hält " + (one ? "es" : "sie") + " fest:\n" + journal;
}

} // namespace

ProgramSettings Program::CurrentSettings() const {
    ProgramSettings s;
    s.WindowLeft = form_.Window.Left;
    s.WindowTop = form_.Window.Top;
    s.BarrierRoles = ctx_.BarrierRoles;
    auto check = [&](CheckId id) { return form_.Check(id).Value ? 1 : 0; };
    s.Check01 = check(CheckId::Check01);
    s.Check02 = check(CheckId::Check02);
    s.Check03 = check(CheckId::Check03);
    s.Check04 = check(CheckId::Check04);
    s.Check05 = check(CheckId::Check05);
    s.Check06 = check(CheckId::Check06);
    s.Check07 = check(CheckId::Check07);
    s.Check08 = check(CheckId::Check08);
    s.Check09 = check(CheckId::Check09);
    s.Check10 = check(CheckId::Check10);
    s.Check11 = check(CheckId::Check11);
    s.Check12 = check(CheckId::Check12);
    s.Check13 = check(CheckId::Check13);
    auto row = [&](ListId id) { return form_.Row(id) < 0 ? 0 : form_.Row(id); };
    s.Combo1 = row(ListId::Combo1);
    s.Combo2 = row(ListId::Combo2);
    s.Combo3 = row(ListId::Combo3);
    s.Combo4 = row(ListId::Combo4);
    s.Combo5 = row(ListId::Combo5);
    s.Combo6 = row(ListId::Combo6);
    s.Combo7 = row(ListId::Combo7);
    s.Combo9 = row(ListId::Combo9);
    s.ExportFolder = resultOptions_.ExportFolder;
    s.Sounds = sounds_.StoredSounds();
    s.AddonActive = form_.AddonActive;
    s.RemoteNames = form_.RemoteNames;
    s.Cmbsf21 = row(ListId::Cmbsf21);
    s.Cmbsf22 = row(ListId::Cmbsf22);
    s.Chksf201 = check(CheckId::Chksf201);
    s.Chksf202 = check(CheckId::Chksf202);
    s.Chksf203 = check(CheckId::Chksf203);
    s.Chksf204 = check(CheckId::Chksf204);
    s.Cmbsf31 = row(ListId::Cmbsf31);
    s.Chksf301 = check(CheckId::Chksf301);
    s.Combo10 = form_.Row(ListId::Combo10);
    s.Option2 = form_.Option(OptionId::Option2);
    s.Option3 = form_.Option(OptionId::Option3);
    s.Combo12 = form_.Row(ListId::Combo12);
    return s;
}

void Program::ClickExit() {
    if (ending_)
        return;
    if (!flags_.ExitWithoutQuestion) {
        const ExitAnswer answer = ports_.View.AskSaveConfiguration(); // may re-enter
        if (ending_)
            return; // ended meanwhile: that end stands, nothing is saved
        if (answer == ExitAnswer::Cancel) {
            Focus(FocusTarget::MainWindow);
            return;
        }
        if (answer == ExitAnswer::Yes) {
            const ScreenArea screen = ports_.View.Screen();
            const WindowAndScreen geometry{form_.Window.Width, form_.Window.Height,
                                           screen.Left + screen.Width, screen.Top + screen.Height};
            const SaveResult saved = SaveSettings(ports_.Store, CurrentSettings(), geometry, codec_);
            if (saved.WindowMoved)
                window_.SetPosition(saved.WindowLeft, saved.WindowTop);
            if (!saved.Written) {
                // Ending now would lose the settings without a word: say so and stay.
                ShowMessage("Die Konfiguration konnte nicht gespeichert werden.");
                return;
            }
        }
    }
    EndProgram(0);
}

void Program::EndProgram(int exitCode) {
    if (ending_)
        return;
    ending_ = true;
    engine_.DropDeferred(); // commands still waiting behind a reset come too late
    ports_.Timers.SetInterval(TimerId::Timer1, 0);
    ports_.Timers.SetInterval(TimerId::Timer2, 0);
    ports_.Timers.SetInterval(TimerId::Timer3, 0);
    link_.CloseAll();
    remote_.End();
    // Every queued record on the disk; a failure still gives its message. A file system that does
    // not answer (a network mount gone) must not keep the program from ending: the journal has
    // the results, and the message says where.
    if (const std::size_t unwritten = exports_.DrainFor(kExitDrainTime); unwritten > 0) {
        exports_.Abandon();
        ports_.Messages.ShowMessage(
            UnwrittenAtEndMessage(unwritten, resultOptions_.ExportPath, JournalPath()), kResultMessageTitle);
    }
    journal_.Flush();
    ports_.Process.EndProcess(exitCode);
}

} // namespace qrt
