// The operator's run commands. Each checks the run phase first and does nothing (or beeps)
// where the phase does not allow it.

#include <algorithm>

#include "engine/RunOptionLists.h"
#include "engine/TimingEngine.h"
#include "protocol/Commands.h"
#include "protocol/Utf8.h"

namespace qrt {

void TimingEngine::StartRun() {
    EngineJournal::Scope command(journal_, JournalCommand::Start);
    bool started = false;
    if (ctx_.RunState == RunState::Fre || ctx_.RunState == RunState::Pre) {
        ChangeState(RunState::Run);
        ctx_.RunTime = 0;
        hooks_.RefreshDisplay();
        started = true;
    }
    if (IsTiming(ctx_.RunState) && ctx_.RestartEnabled) {
        ChangeState(RunState::Run);
        ctx_.RunTime = 0;
        hooks_.RefreshDisplay();
        started = true;
    }
    if (!started)
        journal_.Refuse();
}

void TimingEngine::FinishRun() {
    ChangeState(RunState::Fin);
    hooks_.ComputeSpeed();
    hooks_.RefreshDisplay();
    hooks_.WriteResults(0);
}

void TimingEngine::StopRun() {
    EngineJournal::Scope command(journal_, JournalCommand::Stop);
    if (ctx_.RunState == RunState::Pre || ctx_.RunState == RunState::Brd) {
        DoResetRun(); // the countdown is abandoned
    } else if (IsTiming(ctx_.RunState)) {
        FinishRun(); // tenths resolution: the time as it stood at the last tick
    } else {
        journal_.Refuse();
    }
}

void TimingEngine::StopAtLastSplit() {
    EngineJournal::Scope command(journal_, JournalCommand::StopAtLastSplit);
    if (!IsTiming(ctx_.RunState)) {
        journal_.Refuse();
        return;
    }
    ctx_.RunTime = ctx_.LastSplit;
    FinishRun();
}

void TimingEngine::ResetRun() {
    EngineJournal::Scope command(journal_, JournalCommand::Reset);
    DoResetRun();
}

void TimingEngine::DoResetRun() {
    if (ctx_.RunState == RunState::Sfc || ctx_.RunState == RunState::Noc) {
        journal_.Refuse();
        return;
    }
    if (ctx_.RunState == RunState::Fin && !ctx_.ResultSaved) {
        // The automatic reset keeps ticking while the question is open: never ask twice at once.
        if (ctx_.QuestionOpen) {
            journal_.Ignore(JournalReason::QuestionOpen);
            return;
        }
        ctx_.QuestionOpen = true;
        const bool goOn = hooks_.CheckUnsavedWarnings(1);
        ctx_.QuestionOpen = false;
        if (!goOn) {
            journal_.Ignore(JournalReason::KeptByOperator);
            return; // the operator keeps the run
        }
    }
    ++ctx_.ResultGeneration; // before the wipe lets events run: a late save marks nothing now
    resetting_ = true;       // what arrives from now on waits until the reset has finished
    Send(wire::ResetSequence(ctx_.LightDimLevel, ctx_.RoleBits));
    ChangeState(RunState::Nul);
    ctx_.Ui.Check04Enabled = true;

    WipeTimeDigits(); // lets events run so the wipe shows; what arrives meanwhile waits

    ctx_.RunTime = 0;
    ctx_.LastSplit = 0;
    ctx_.Points = 0;
    ctx_.AutoResetElapsed = 0;
    ctx_.AutoReleaseElapsed = 0;
    ctx_.SplitCount = 0;
    ctx_.SplitTimes.fill(0); // a new run never exports the splits of an earlier one
    ctx_.FinishCycle = 0;
    ctx_.ResultSaved = false;
    journal_.ForgetResult();

    if (ctx_.EnteredText != ctx_.ConfirmedText) {
        ctx_.ConfirmedText = ctx_.EnteredText;
        ctx_.TextConfirmed = true;
        ctx_.Text1Colour = TextEntryColour::Green;
    }
    hooks_.ClearSpeedResult();
    hooks_.RefreshDisplay();
    resetting_ = false;
    if (!draining_)
        RunDeferred(); // otherwise the loop that handles the waiting work goes on with it
}

bool TimingEngine::DeferDuringReset(std::function<void()> work) {
    if (!resetting_)
        return false;
    deferred_.push_back(std::move(work));
    return true;
}

void TimingEngine::RunDeferred() {
    if (resetting_)
        return;
    // One loop at a time takes the queue from its front, so the order holds; a reset handled here
    // queues what arrives during it behind the rest instead of starting a loop of its own, so a
    // flood of commands never nests.
    const bool outer = !draining_;
    draining_ = true;
    while (!deferred_.empty() && !resetting_) {
        auto work = std::move(deferred_.front());
        deferred_.pop_front();
        work(); // may re-enter
    }
    if (outer)
        draining_ = false;
}

void TimingEngine::WipeTimeDigits() {
    // The split is always made in minutes and seconds, whatever the display format.
    const std::int32_t t = ctx_.RunTime < 0 ? 0 : ctx_.RunTime;
    const std::int32_t minutes = t / 6000;
    const std::int32_t seconds = (t / 100) % 60;
    int first = 0;
    if (minutes / 10 % 10 == 0) {
        first = 1;
        if (minutes % 10 == 0) {
            first = 2;
            if (seconds / 10 == 0)
                first = 3;
        }
    }
    for (int position = first; position <= 5; ++position) {
        hooks_.HideDigitPosition(position);
        pump_.ProcessPendingEvents();
        pump_.BusyWait(0.1);
    }
}

void TimingEngine::ReleaseStart() {
    EngineJournal::Scope command(journal_, JournalCommand::Release);
    DoReleaseStart();
}

void TimingEngine::DoReleaseStart() {
    if (ctx_.RunState != RunState::Nul) {
        hooks_.Beep();
        journal_.Refuse();
        return;
    }
    const int countdown = ListValue(CountdownList(), ctx_.Options.CountdownIndex);
    if (countdown <= 0) {
        ChangeState(RunState::Fre);
        hooks_.RefreshDisplay();
    } else {
        ctx_.RunTime = countdown; // the next tick refreshes the display
        ChangeState(RunState::Pre);
    }
    hooks_.PlayEventSound(kSoundRelease);
}

void TimingEngine::BreakRun() {
    EngineJournal::Scope command(journal_, JournalCommand::Break);
    DoBreakRun();
}

void TimingEngine::DoBreakRun() {
    if (IsTiming(ctx_.RunState)) {
        ChangeState(RunState::Brk); // a split held on the displays is dropped
    } else if (ctx_.RunState == RunState::Pre) {
        ChangeState(RunState::Brd);
    } else {
        journal_.Refuse();
        return;
    }
    ctx_.BlinkPhase = 0;
    hooks_.RefreshDisplay();
    hooks_.PlayEventSound(kSoundBreak);
}

void TimingEngine::ContinueRun() {
    EngineJournal::Scope command(journal_, JournalCommand::Continue);
    DoContinueRun();
}

void TimingEngine::DoContinueRun() {
    if (ctx_.RunState == RunState::Brk) {
        ChangeState(RunState::Run);
    } else if (ctx_.RunState == RunState::Brd) {
        ChangeState(RunState::Pre);
    } else {
        journal_.Refuse();
        return;
    }
    // The first tick after Cont. adds no running time.
    ctx_.ExpectedTick = ctx_.LastTickValue >= 90 ? 0 : ctx_.LastTickValue + 10;
    hooks_.RefreshDisplay();
    hooks_.PlayEventSound(kSoundContinue);
}

std::string TimingEngine::FitToSixCharacters(std::string_view text) {
    const auto starts = CharacterStarts(text);
    const std::size_t kept = std::min<std::size_t>(starts.size() - 1, 6);
    return std::string(text.substr(0, starts[kept])) + std::string(6 - kept, ' ');
}

void TimingEngine::ConfirmText() {
    EngineJournal::Scope command(journal_, JournalCommand::ConfirmText);
    ctx_.EnteredText = FitToSixCharacters(ctx_.Text1);
    journal_.Take();
    if (ctx_.RunState != RunState::Fin) {
        ctx_.ConfirmedText = ctx_.EnteredText;
        ctx_.TextConfirmed = true;
        hooks_.WriteResults(0);
        hooks_.RefreshDisplay();
        ctx_.Text1Colour = TextEntryColour::Green;
    } else {
        ctx_.Text1Colour = TextEntryColour::LightGreen; // becomes the run's text at the next reset
    }
}

void TimingEngine::ClearText() {
    ctx_.Text1.clear();
    ctx_.Text1Colour = TextEntryColour::LightYellow;
    hooks_.RefreshDisplay();
}

void TimingEngine::SpaceKey() {
    if (!ctx_.SpaceKeyControl)
        return;
    EngineJournal::Scope command(journal_, JournalCommand::SpaceKey);
    if (ctx_.RunState == RunState::Fre) {
        ChangeState(RunState::Run);
        ctx_.RunTime = 0;
        hooks_.RefreshDisplay();
    } else if (ctx_.RunState == RunState::Run) {
        FinishRun();
    } else {
        journal_.Refuse();
    }
}

void TimingEngine::SetStopButton(bool on) {
    ctx_.Ui.StopButtonEnabled = on;
}

} // namespace qrt
