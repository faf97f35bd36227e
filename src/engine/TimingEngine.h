#pragma once
// The timing engine: the byte interpreter, the run commands, the barrier roles and options and
// the periodic work, all acting on one run context and answering through ports.
//
// Ownership: the engine holds references; the program owns the context and the ports and keeps
// them alive as long as the engine. Every call runs on the one UI thread. Calls that reset a run
// or simulate a barrier let the event loop run (through EventPump), so HandleDeviceByte and the
// timer ticks may run nested inside them (except during a reset's digit wipe, where device bytes
// wait for the reset: DeferDuringReset); the engine holds no iterator or reference into the
// context across such a wait.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/EngineJournal.h"
#include "engine/Ports.h"
#include "engine/RunContext.h"

namespace qrt {

// Sound event rows used by the engine.
enum SoundEvent : int {
    kSoundStart = 0,
    kSoundRestart = 1,
    kSoundSplit = 2,
    kSoundStop = 3,
    kSoundRelease = 4,
    kSoundBreak = 5,
    kSoundContinue = 6,
};

// Idle marquee: ticks without a display refresh count idle minutes; the marquee is armed at ten.
inline constexpr int kTicksPerIdleMinute = 600;
inline constexpr int kIdleMinutesForMarquee = 10;

// Hold times in ticks: a barrier's indicator, the barrier name in Label9, the check warning lblerr.
inline constexpr int kLedHoldTicks = 3;
inline constexpr int kSourceHoldTicks = 4;
inline constexpr int kCheckHoldTicks = 5;

// Link supervision in silent Timer1 ticks: the error state at 4, its bright blink phase at 6, and
// at 7 the count goes back to 3 so that the next silent tick enters the error state again.
inline constexpr int kSilenceErrorAt = 4;
inline constexpr int kSilenceBlinkAt = 6;
inline constexpr int kSilenceCycleEnd = 7;
inline constexpr int kSilenceCycleRestart = 3;

// Role indexes of ToggleBarrierRole; any other index only repaints and resends.
enum RoleIndex : int { kRoleRepaint = 0, kRoleStart = 1, kRoleStop = 2, kRoleSplit = 3, kRoleStartup = 99 };

class TimingEngine {
public:
    // `journal` may be null: then nothing is recorded (see SetJournal).
    TimingEngine(RunContext& ctx, DeviceLine& line, EventPump& pump, EngineHooks& hooks,
                 JournalSink* journal = nullptr);

    RunContext& Context() { return ctx_; }

    // --- Impulse journal ------------------------------------------------------------------
    // Every impulse, run command and change of RunState is recorded through `journal` (null: none).
    // Set it before the first byte; the journal never changes what the engine does.
    void SetJournal(JournalSink* journal) { journal_.SetSink(journal); }
    // Writes RunState from outside the engine (device search, demo mode) with a journal record
    // naming `cause`. A direct write of ctx.RunState is recorded too, at the next engine call.
    void SetRunState(RunState state, std::string_view cause);
    // A result of a finished run, with the fields of its export record in their order; call it
    // after every result update in "fin" (repeats of the same result are recorded once).
    void JournalResult(std::span<const std::string> fields, bool saved);
    // The device link lost or found (port lost, reopened, device found by the search).
    void JournalLink(bool found, std::string_view detail) { journal_.Link(found, detail); }
    // An event of the program's own (a write to the export file), with the run time and phase now.
    void JournalNote(JournalEvent event) { journal_.Note(std::move(event)); }

    // --- Device bytes -------------------------------------------------------------------
    // While a reset is under way the byte waits for it (see DeferDuringReset).
    void HandleDeviceByte(std::uint8_t byte);

    // --- A reset under way ----------------------------------------------------------------
    // The reset's digit wipe lets events run so that it shows; what arrives meanwhile from outside
    // (a device byte, an operator's command or click) must not act on a run that is half reset.
    // It waits and is handled, in the order it arrived, once the reset has finished. Returns true
    // when `work` was queued; false when no reset is under way and the caller goes on at once.
    // (The unsaved-result question before the reset is no part of it: the run goes on inside it.)
    bool DeferDuringReset(std::function<void()> work);
    // Handles what waited, in order. At the end of a reset, and when a question opens while work
    // waits, since the run goes on while a question is open. May re-enter.
    void RunDeferred();
    // The program ends: what still waits is not handled any more.
    void DropDeferred() { deferred_.clear(); }

    // --- Run commands -------------------------------------------------------------------
    void StartRun();
    void StopRun();
    void StopAtLastSplit();
    void ResetRun(); // may re-enter (question, digit wipe)
    void ReleaseStart();
    void BreakRun();
    void ContinueRun();
    void ConfirmText(); // takes Text1
    void ClearText();
    void SpaceKey();
    void SetStopButton(bool on); // Check77 "Stopp-Taste"

    // --- Barrier roles and options --------------------------------------------------------
    void ToggleBarrierRole(Barrier barrier, int roleIndex);
    void SetRestart(bool on);             // Check07; stays off while a barrier is start with stop or split
    void SetAutoReset(bool on);           // Check02
    void SetAutoRelease(bool on);         // Check03
    void SelectCountdown(int index);      // Combo1
    void SelectSplitHold(int index);      // Combo2
    void SelectLockTime(int index);       // Combo3
    void SelectAutoTime(int index);       // Combo4
    void SelectBarrierSetTime(int index); // Combo6
    void SelectBarrierReleaseTime(int index); // Combo7
    void LightBrighter();                     // "A+"
    void LightDarker();                       // "A-"

    // --- Periodic work --------------------------------------------------------------------
    void Timer1Tick();
    void Timer2Tick();
    void Timer3Tick();                     // demo time base
    void SimulateBarrier(Barrier barrier); // may re-enter

    // Label7 text for a delay in hundredths: "Auto: " + two digits + " sec".
    static std::string AutoLabelText(std::int32_t hundredths);
    // Brings an entry to exactly six characters (UTF-8 aware): fills with blanks or cuts.
    static std::string FitToSixCharacters(std::string_view text);

private:
    void Send(std::span<const std::uint8_t> bytes);
    // Every write of RunState goes through here, so the journal sees each change.
    void ChangeState(RunState state, std::string_view cause = {});
    void DoResetRun();
    void DoReleaseStart();
    void DoBreakRun();
    void DoContinueRun();
    void ServeTick(std::uint8_t t);
    void ServeStop(std::uint8_t d);
    void ServeStart(std::uint8_t d);
    void ServeSplit(std::uint8_t d);
    void ServeCheck(std::uint8_t n);
    void ServeButton(std::uint8_t k);
    void ServeRole(std::uint8_t r);
    void BarrierInterrupted(Barrier barrier);
    void TickStep();
    void HoldIndicators();
    void ReportState();
    bool LockAllows() const;
    void FinishRun();
    void WipeTimeDigits();
    void ApplyAutoLabel(std::int32_t& elapsed, std::int32_t total, bool& fired);

    RunContext& ctx_;
    DeviceLine& line_;
    EventPump& pump_;
    EngineHooks& hooks_;
    EngineJournal journal_;
    bool simulating_ = false; // the barrier byte being handled comes from a demo button
    bool resetting_ = false;  // from the reset's commands to its last refresh
    bool draining_ = false;   // RunDeferred is handling the queue
    std::deque<std::function<void()>> deferred_;
};

} // namespace qrt
