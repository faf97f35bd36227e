// The device-byte interpreter: one received byte per call.

#include <cstdio>

#include "engine/RunOptionLists.h"
#include "engine/StateReport.h"
#include "engine/TimingEngine.h"
#include "protocol/WireBytes.h"

namespace qrt {

// The journal is built over the same context, then gets its sink.
TimingEngine::TimingEngine(RunContext& ctx, DeviceLine& line, EventPump& pump, EngineHooks& hooks,
                           JournalSink* journal)
    : ctx_(ctx), line_(line), pump_(pump), hooks_(hooks), journal_(ctx) {
    journal_.SetSink(journal);
}

// With the line closed the bytes are dropped, not queued; an empty span is never written.
void TimingEngine::Send(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty() && line_.IsOpen())
        line_.Write(bytes);
}

// The previous state is taken before the write so the journal records the transition.
void TimingEngine::ChangeState(RunState state, std::string_view cause) {
    const RunState from = ctx_.RunState;
    ctx_.RunState = state;
    journal_.StateChanged(from, cause);
}

void TimingEngine::SetRunState(RunState state, std::string_view cause) {
    // Opens a journal scope of its own for calls from outside the byte handler.
    EngineJournal::Scope outside(journal_);
    ChangeState(state, cause);
}

void TimingEngine::JournalResult(std::span<const std::string> fields, bool saved) {
    journal_.Result(fields, saved);
}

// The device speaks in pairs: a command byte marks slots as pending and sets PrefixPending, and
// the next data byte serves them. A byte that arrives while a reset is in progress is queued and
// handled again later through this same function.
void TimingEngine::HandleDeviceByte(std::uint8_t byte) {
    if (DeferDuringReset([this, byte] { HandleDeviceByte(byte); }))
        return;
    EngineJournal::Scope byteScope(journal_); // the rules run here decide nothing of an outer call
    ctx_.ByteReceived = true;
    auto& s = ctx_.Slots;
    s.InputByte = byte;

    // Command bytes only mark slots and return. The barrier reports mark slots by role, the alarm
    // acts at once without waiting for a data byte, and the ident report marks the device
    // connected before its version byte comes.
    if (wire::IsCommandByte(byte)) {
        switch (byte) {
        case wire::kTickReport:
            s.PrefixPending = s.TickPending = true;
            break;
        case wire::kBarrierReportA:
            BarrierInterrupted(Barrier::A);
            break;
        case wire::kBarrierReportB:
            BarrierInterrupted(Barrier::B);
            break;
        case wire::kBarrierReportC:
            BarrierInterrupted(Barrier::C);
            break;
        case wire::kBarrierWarning:
            s.PrefixPending = s.CheckPending = true;
            break;
        case wire::kBarrierAlarm:
            ctx_.Ui.LblErrVisible = true;
            if (journal_.On()) {
                auto alarm = journal_.MakeEntry(JournalKind::Alarm);
                alarm.Code = byte;
                journal_.RecordNow(alarm, JournalOutcome::Taken);
            }
            break;
        case wire::kButtonReport:
            s.PrefixPending = s.ButtonPending = true;
            break;
        case wire::kRoleReport:
            s.PrefixPending = s.RolePending = true;
            break;
        case wire::kIdentReport:
            s.PrefixPending = s.VersionPending = true;
            ctx_.DeviceConnected = true;
            break;
        default:
            break; // unknown command bytes leave the pending slots alone
        }
        return;
    }

    // Barrier impulses are recorded with the data byte that serves them.
    const EngineJournal::PendingBarriers impulses = journal_.TakePending();
    // A data byte with no command before it serves nothing; any impulses it meets are journaled as
    // unserved, and the barriers that set no slot are the ones without a role.
    if (!s.PrefixPending) {
        // Only barriers without a role can wait here; their data byte serves nothing.
        EngineJournal::Scope unserved(journal_);
        for (std::size_t i = 0; i < impulses.Count; ++i)
            unserved.Add(journal_.BarrierEntry(impulses.Items[i], byte));
        return;
    }
    s.PrefixPending = false;

    // Fixed order: a barrier that is stop and start ends a running time rather than restarting it.
    // Each slot is cleared before it is served, because serving may re-enter this function.
    if (s.TickPending) {
        s.TickPending = false;
        ServeTick(byte);
    }
    {
        // The barrier impulses meet the run after the tick has been accounted.
        EngineJournal::Scope barriers(journal_);
        for (std::size_t i = 0; i < impulses.Count; ++i)
            barriers.Add(journal_.BarrierEntry(impulses.Items[i], byte));
        if (s.StopPending) {
            s.StopPending = false;
            barriers.Serve(EngineJournal::kSlotStop);
            ServeStop(byte);
        }
        if (s.StartPending) {
            s.StartPending = false;
            barriers.Serve(EngineJournal::kSlotStart);
            ServeStart(byte);
        }
        if (s.SplitPending) {
            s.SplitPending = false;
            barriers.Serve(EngineJournal::kSlotSplit);
            ServeSplit(byte);
        }
    }
    if (s.CheckPending) {
        s.CheckPending = false;
        ServeCheck(byte);
    }
    if (s.ButtonPending) {
        s.ButtonPending = false;
        ServeButton(byte);
    }
    if (s.RolePending) {
        s.RolePending = false;
        ServeRole(byte);
    }
    // The version byte is stored as it arrives, with no check.
    if (s.VersionPending) {
        s.VersionPending = false;
        ctx_.HardwareVersion = byte;
    }
}

void TimingEngine::BarrierInterrupted(Barrier barrier) {
    auto& s = ctx_.Slots;
    const auto i = static_cast<std::size_t>(barrier);
    // Copied, so a role change before the data byte cannot alter which slots this impulse marked.
    // A barrier with no role sets no slot and no prefix.
    const BarrierRole role = ctx_.BarrierRoles[i]; // roles are read at this moment
    if (role.Start)
        s.PrefixPending = s.StartPending = true;
    if (role.Stop)
        s.PrefixPending = s.StopPending = true;
    if (role.Split)
        s.PrefixPending = s.SplitPending = true;
    journal_.NoteBarrier(barrier, role, simulating_);
    ctx_.Ui.Led[i] = true;
    ctx_.Ui.LblErrVisible = false;
    ctx_.Ui.Lbler2Visible = false;
    static constexpr const char* kNames[] = {"LS-A", "LS-B", "LS-C"};
    ctx_.Ui.Label9 = kNames[i];
}

void TimingEngine::TickStep() {
    // ExpectedTick runs 0, 10, ..., 90 and back to 0, one step per tenth of a second.
    ctx_.ExpectedTick = ctx_.ExpectedTick >= 90 ? 0 : ctx_.ExpectedTick + 10;
    if (IsTiming(ctx_.RunState)) {
        ctx_.RunTime += 10;
    } else if (ctx_.RunState == RunState::Fin) {
        // FinishCycle counts 0..39, so after the finish the display refreshes on every tenth step,
        // four times per cycle.
        ctx_.FinishCycle = ctx_.FinishCycle >= 39 ? 0 : ctx_.FinishCycle + 1;
        if (ctx_.FinishCycle % 10 == 0)
            hooks_.RefreshDisplay();
    }
    if (++ctx_.IdleTicks >= kTicksPerIdleMinute) {
        ctx_.IdleTicks = 0;
        ++ctx_.IdleMinutes;
    }
    // The equality means arming happens only in that one idle minute, and MarqueeArmed keeps the
    // minute's later ticks from arming again until ResetIdleCounters clears it.
    if (ctx_.IdleMinutes == kIdleMinutesForMarquee && !ctx_.MarqueeArmed) {
        ctx_.MarqueeArmed = true; // arming again would only push the first frame further away
        hooks_.SetTimerInterval(TimerId::Timer2, kTimer2MarqueeMs);
    }
}

// With ExpectedTick 30 and t = 60, three steps add 30 to RunTime; a repeated 60 adds nothing; with
// ExpectedTick 70 and t = 60 the loop wraps through 0 and takes the full nine steps. The first
// tick after sync only sets ExpectedTick.
void TimingEngine::ServeTick(std::uint8_t t) {
    // The device only sends 0, 10, ..., 90; anything else would never meet ExpectedTick.
    if (t % 10 != 0 || t > 90)
        return;
    ctx_.LastTickValue = t;
    if (!ctx_.TickSynced) {
        ctx_.ExpectedTick = t;
        ctx_.TickSynced = true;
    }
    // Catch-up: a lost tick message is made up by the next one, a repeated one adds nothing.
    // ExpectedTick is always on the grid here, so this takes at most nine steps.
    while (ctx_.ExpectedTick != t)
        TickStep();

    // Overflow of the display capacity.
    if (IsTiming(ctx_.RunState)) {
        // The limit depends on the format, and in seconds format Check04 is disabled from a lower
        // threshold before the overflow itself.
        if (ctx_.TimeFormat == kTimeFormatMinutes) {
            if (ctx_.RunTime >= kMaxTimeMinutesFormat) {
                ChangeState(RunState::Ovl, "overflow");
                hooks_.RefreshDisplay();
            }
        } else {
            if (ctx_.RunTime >= kCheck04DisabledFrom)
                ctx_.Ui.Check04Enabled = false;
            if (ctx_.RunTime >= kMaxTimeSecondsFormat) {
                ChangeState(RunState::Ovl, "overflow");
                hooks_.RefreshDisplay();
            }
        }
    }

    // Split hold.
    if (ctx_.RunState == RunState::Lap && ctx_.SplitHoldLeft != kSplitHoldUntilNextEvent) {
        ctx_.SplitHoldLeft -= 10;
        if (ctx_.SplitHoldLeft <= 0)
            ChangeState(RunState::Run, "split hold over");
    }

    // Countdown.
    if (ctx_.RunState == RunState::Pre) {
        // From 300 the time falls by 10 per tick; each whole second from 2 down to 0 plays its
        // sound, and at 0 or below the run starts.
        ctx_.RunTime -= 10;
        ctx_.Slots.CountdownSecond = ctx_.RunTime / 100.0;
        if (ctx_.RunTime % 100 == 0 && ctx_.RunTime >= 0)
            hooks_.PlayCountdownSound(ctx_.RunTime / 100);
        if (ctx_.RunTime <= 0)
            ChangeState(RunState::Run, "countdown over");
    }

    // Automatic reset after the finish and automatic release after a reset.
    if (ctx_.RunState == RunState::Fin && ctx_.AutoResetEnabled) {
        bool fired = false;
        ApplyAutoLabel(ctx_.AutoResetElapsed, ctx_.AutoResetTime, fired);
        if (fired) {
            EngineJournal::Scope command(journal_, JournalCommand::AutoReset);
            DoResetRun(); // may still be refused by the unsaved-result question
        }
    }
    if (ctx_.RunState == RunState::Nul && ctx_.AutoReleaseEnabled) {
        bool fired = false;
        ApplyAutoLabel(ctx_.AutoReleaseElapsed, ctx_.AutoReleaseTime, fired);
        if (fired) {
            EngineJournal::Scope command(journal_, JournalCommand::AutoRelease);
            DoReleaseStart();
        }
    }

    // Refreshes on every tick while running or counting down; after the finish they come from
    // TickStep.
    if (ctx_.RunState == RunState::Run || ctx_.RunState == RunState::Pre)
        hooks_.RefreshDisplay();

    // Indicator holds and the state report run once per served tick, after every change above.
    HoldIndicators();
    ReportState();
}

// With total 500: elapsed 10 leaves 490 and shows "Auto: 05 sec"; elapsed 500 leaves 0 and shows
// 01; elapsed 510 passes the total, so the counter restarts, the label goes back to 05 and fired
// is set.
void TimingEngine::ApplyAutoLabel(std::int32_t& elapsed, std::int32_t total, bool& fired) {
    elapsed += 10;
    const std::int32_t left = total - elapsed;
    const std::int32_t floorSeconds = left >= 0 ? left / 100 : -((-left + 99) / 100);
    ctx_.Ui.Label7 = AutoLabelText((floorSeconds + 1) * 100);
    if (elapsed > total) {
        elapsed = 0;
        ctx_.Ui.Label7 = AutoLabelText(total);
        fired = true;
    }
}

std::string TimingEngine::AutoLabelText(std::int32_t hundredths) {
    // Clamped to 0..99 whole seconds, so the label always has two digits.
    std::int32_t seconds = hundredths >= 0 ? hundredths / 100 : 0;
    if (seconds > 99)
        seconds = 99;
    char buf[24];
    std::snprintf(buf, sizeof buf, "Auto: %02d sec", static_cast<int>(seconds));
    return buf;
}

// Each hold counter advances only while its indicator is shown, and a served tick is the unit: the
// LED, Label9 and the error labels go off after their own tick counts.
void TimingEngine::HoldIndicators() {
    auto& s = ctx_.Slots;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!ctx_.Ui.Led[i])
            continue;
        if (++s.LedHold[i] >= kLedHoldTicks) {
            ctx_.Ui.Led[i] = false;
            s.LedHold[i] = 0;
        }
    }
    if (!ctx_.Ui.Label9.empty() && ++s.SourceHold >= kSourceHoldTicks) {
        ctx_.Ui.Label9.clear();
        s.SourceHold = 0;
    }
    if (ctx_.Ui.LblErrVisible && ++s.CheckHold >= kCheckHoldTicks) {
        ctx_.Ui.LblErrVisible = false;
        ctx_.Ui.Lbler2Visible = false;
        s.CheckHold = 0;
    }
}

void TimingEngine::ReportState() {
    auto& last = ctx_.Slots.LastReportedState;
    // LastReportedState starts empty, so the first tick always reports; after that only changes
    // are sent.
    if (last && *last == ctx_.RunState)
        return;
    last = ctx_.RunState;
    Send(StateReport(ctx_.RunState, ctx_.LightDimLevel));
}

bool TimingEngine::LockAllows() const {
    // The lock applies only when some barrier is start together with stop or split; then a stop or
    // split is accepted only once RunTime is past the lock time after the start.
    return !ctx_.StartStopBarrier || ctx_.RunTime > ctx_.StartStopLockTime;
}

void TimingEngine::ServeStop(std::uint8_t d) {
    if (!IsTiming(ctx_.RunState)) {
        journal_.Refuse();
        return;
    }
    if (!LockAllows()) {
        journal_.Ignore(JournalReason::LockTime);
        return;
    }
    ChangeState(RunState::Fin);
    // Ticks count in tens, and the data byte's units digit gives the hundredth: 1230 with d = 7
    // ends at 1237. The display, sound, speed and result follow in that order, all on the final
    // time.
    ctx_.RunTime += d % 10; // the final time has hundredths resolution
    hooks_.RefreshDisplay();
    hooks_.PlayEventSound(kSoundStop);
    hooks_.ComputeSpeed();
    hooks_.WriteResults(0);
}

void TimingEngine::ServeStart(std::uint8_t d) {
    // A start is taken from "fre", or from "pre" where it cuts the countdown short; while timing,
    // it is taken only as a restart with Re-Start on.
    int sound;
    if (ctx_.RunState == RunState::Fre || ctx_.RunState == RunState::Pre)
        sound = kSoundStart;
    else if (IsTiming(ctx_.RunState) && ctx_.RestartEnabled)
        sound = kSoundRestart;
    else {
        journal_.Refuse();
        return;
    }
    ChangeState(RunState::Run);
    // d = 3 gives -3, and the next tick makes it 7.
    ctx_.RunTime = -(d % 10); // the next tick adds 10: the time counts from the exact hundredth
    hooks_.PlayEventSound(sound);
}

void TimingEngine::ServeSplit(std::uint8_t d) {
    if (!IsTiming(ctx_.RunState)) {
        journal_.Refuse();
        return;
    }
    if (!LockAllows()) {
        journal_.Ignore(JournalReason::LockTime);
        return;
    }
    ChangeState(RunState::Lap);
    ctx_.SplitHoldLeft = ListValue(SplitHoldList(), ctx_.Options.SplitHoldIndex);
    const std::int32_t hundredths = d % 10;
    const std::int32_t split = ctx_.RunTime + hundredths;
    ctx_.LastSplit = split;
    // SplitCount is forced into 0..8 before it indexes SplitTimes.
    if (ctx_.SplitCount < 0 || ctx_.SplitCount > 8)
        ctx_.SplitCount = 8;
    ctx_.SplitTimes[static_cast<std::size_t>(ctx_.SplitCount)] = split;
    if (ctx_.SplitCount < 8)
        ++ctx_.SplitCount; // the ninth and later splits overwrite entry 8
    // RunTime holds the exact split only while the display and the speed read it: 4560 with d = 4
    // shows and computes 4564, then goes back to 4560.
    ctx_.RunTime = split;
    hooks_.RefreshDisplay();
    hooks_.ComputeSpeed();
    ctx_.RunTime -= hundredths; // back on the tick grid
    hooks_.PlayEventSound(kSoundSplit);
    ctx_.Trans[kTransSplit9] = std::to_string(ctx_.LastSplit);
}

void TimingEngine::ServeCheck(std::uint8_t n) {
    EngineJournal::Scope warning(journal_, JournalKind::Warning, n);
    ctx_.Ui.LblErrVisible = true;
    ctx_.Ui.Lbler2Visible = true;
    // Lbler2Code is the warning number offset by 65.
    ctx_.Ui.Lbler2Code = n + 65;
    journal_.Take();
}

void TimingEngine::ServeButton(std::uint8_t k) {
    EngineJournal::Scope button(journal_, JournalKind::Button, k);
    // Only codes 1, 2 and 4 act; any other code is journaled as ignored.
    switch (k) {
    case 1:
        DoBreakRun();
        break;
    case 2:
        DoContinueRun();
        break;
    case 4:
        DoReleaseStart();
        break;
    default:
        journal_.Ignore(JournalReason::UnknownCode);
        break;
    }
}

void TimingEngine::ServeRole(std::uint8_t r) {
    EngineJournal::Scope report(journal_, JournalKind::Role, r);
    // Bits 2-3 name the barrier and bits 0-1 the role; 3 in either is refused. Role 0 clears all
    // three roles, and split is never set from a report.
    const int barrier = (r >> 2) & 3;
    const int role = r & 3;
    if (barrier == 3 || role == 3) {
        journal_.Ignore(JournalReason::UnknownCode);
        return;
    }
    journal_.Take();
    auto& roles = ctx_.BarrierRoles[static_cast<std::size_t>(barrier)];
    roles = BarrierRole{role == 1, role == 2, false};
    // The repaint index changes no role, so this only recomputes StartStopBarrier and RoleBits and
    // sends the roles back to the device.
    ToggleBarrierRole(static_cast<Barrier>(barrier), kRoleRepaint);
}

} // namespace qrt
