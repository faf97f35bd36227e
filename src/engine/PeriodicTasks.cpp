// Timer work: link supervision, blinking, the device search while none is connected, remote-link
// pacing, the idle marquee and the demo time base.

#include "engine/TimingEngine.h"
#include "protocol/Commands.h"

namespace qrt {

namespace {
constexpr std::string_view kSilentCause = "no bytes from the device";
constexpr std::string_view kBackCause = "bytes from the device again";
} // namespace

// Each tick does four things in order. It paces the remote links, and that runs even with no
// device. With no device it searches for hardware and stops there. Otherwise it supervises link
// silence and then drives the blink of the paused and overflow phases.
void TimingEngine::Timer1Tick() {
    EngineJournal::Scope tickScope(journal_);
    for (std::size_t link = 0; link < ctx_.RemoteLinks.size(); ++link) {
        auto& pacing = ctx_.RemoteLinks[link];
        if (!pacing.Searching)
            continue;
        // Ticks keeps counting, so Connect is sent once at tick 2 and Active once at tick 5. Later
        // ticks send no step.
        ++pacing.Ticks;
        if (pacing.Ticks == 2)
            hooks_.RemoteLinkStep(static_cast<int>(link), LinkStep::Connect);
        else if (pacing.Ticks == 5)
            hooks_.RemoteLinkStep(static_cast<int>(link), LinkStep::Active);
    }

    if (!ctx_.DeviceConnected) {
        // In demo mode the search only runs when demo mode was set at start.
        if (!ctx_.DemoMode || ctx_.DemoAtStart)
            hooks_.SearchHardware();
        return;
    }

    // ByteReceived is cleared on every tick that saw it, so here it means no byte arrived since
    // the previous tick.
    if (!ctx_.ByteReceived) {
        ++ctx_.SilenceCount;
        // A trace of silent ticks: 1 to 3 do nothing; 4 enters Err with the dark phase; 6 turns on
        // the bright phase; 7 sets the count back to 3. Tick 8 is then 4 again, so the cycle
        // repeats every four ticks.
        if (ctx_.SilenceCount == kSilenceErrorAt) {
            EngineJournal::Scope lost(journal_);
            // On repeated cycles RunState is already Err, so the journal records the loss only
            // once, while ChangeState still runs each cycle.
            if (journal_.On() && ctx_.RunState != RunState::Err)
                lost.Add(journal_.LinkEntry(false, kSilentCause));
            ChangeState(RunState::Err, kSilentCause);
            ctx_.BlinkPhase = 0;
            ctx_.RunTime = 0;
            hooks_.RefreshDisplay();
        } else if (ctx_.SilenceCount == kSilenceBlinkAt) {
            ctx_.BlinkPhase = 1;
            hooks_.RefreshDisplay();
        } else if (ctx_.SilenceCount >= kSilenceCycleEnd) {
            ctx_.SilenceCount = kSilenceCycleRestart; // the next tick enters the error state again
        }
    } else {
        ctx_.ByteReceived = false;
        ctx_.SilenceCount = 0;
        // Recovery only acts if the link had reached the error state. Shorter silences just reset
        // the count.
        if (ctx_.RunState == RunState::Err) {
            EngineJournal::Scope back(journal_);
            if (journal_.On())
                back.Add(journal_.LinkEntry(true, kBackCause));
            ChangeState(RunState::Nul, kBackCause); // an interrupted run is not resumed
            hooks_.RefreshDisplay();
        }
    }

    const auto s = ctx_.RunState;
    // Outside Brk, Brd and Ovl the counter is cleared, so the next blink always starts with the
    // dark phase.
    if (s != RunState::Brk && s != RunState::Brd && s != RunState::Ovl) {
        ctx_.BlinkCounter = 0;
        return;
    }
    // The counter alternates between 1 and 0, so the phase flips on every tick: dark, bright,
    // dark, and so on.
    ++ctx_.BlinkCounter;
    if (ctx_.BlinkCounter == 1) {
        ctx_.BlinkPhase = 0;
        hooks_.RefreshDisplay();
    } else {
        ctx_.BlinkPhase = 1;
        hooks_.RefreshDisplay();
        ctx_.BlinkCounter = 0;
    }
}

void TimingEngine::Timer2Tick() {
    const int previous = ctx_.MarqueePos;
    ++ctx_.MarqueePos;
    const int length = static_cast<int>(ctx_.MarqueeText.size());
    // The first tick of a pass (position 0) clears the display before any text is shown.
    if (previous == 0) {
        static constexpr std::uint8_t kBlank[6] = {' ', ' ', ' ', ' ', ' ', ' '};
        Send(wire::DisplayFrameForDevicePort(kBlank));
    }
    if (ctx_.MarqueePos < length - 6) {
        // The window holds six characters starting at MarqueePos - 1. For a 10-character text,
        // tick 1 shows characters 0–5, tick 2 shows 1–6 and tick 3 shows 2–7. Tick 4 shows nothing
        // and ends the pass.
        const auto* text = reinterpret_cast<const std::uint8_t*>(ctx_.MarqueeText.data());
        Send(wire::DisplayFrameForDevicePort({text + ctx_.MarqueePos - 1, 6}));
    }
    // A text shorter than seven characters would otherwise never end its pass.
    if (ctx_.MarqueePos + 6 >= length) {
        // Position goes back to 0, so the next armed pass starts again with the blank frame.
        hooks_.SetTimerInterval(TimerId::Timer2, kTimerOff);
        ctx_.MarqueeArmed = false;
        ctx_.MarqueePos = 0;
        hooks_.RefreshDisplay();
    }
}

void TimingEngine::Timer3Tick() {
    // DemoTick steps 0, 10, …, 90, 0, like the device's tick value in hundredths. Both bytes go
    // through the same interpreter as real device bytes.
    ctx_.DemoTick = ctx_.DemoTick >= 90 ? 0 : ctx_.DemoTick + 10;
    HandleDeviceByte(wire::kTickReport);
    HandleDeviceByte(static_cast<std::uint8_t>(ctx_.DemoTick));
}

void TimingEngine::SimulateBarrier(Barrier barrier) {
    // The range check rejects Barrier values outside A to C before they index the highlight array.
    const int i = static_cast<int>(barrier);
    if (i < 0 || i > 2)
        return;
    ctx_.Ui.DemoBarrierHighlighted[static_cast<std::size_t>(i)] = true;
    hooks_.DemoBarrierHighlight(i, true);
    // The event pass lets the highlight paint before the busy wait. The busy wait itself handles
    // no events.
    pump_.ProcessPendingEvents();
    pump_.BusyWait(0.1);
    ctx_.Ui.DemoBarrierHighlighted[static_cast<std::size_t>(i)] = false;
    hooks_.DemoBarrierHighlight(i, false);
    pump_.ProcessPendingEvents();
    simulating_ = true; // the journal tells the demo buttons from the device's barriers
    // The data byte takes DemoTick after the wait: 3, 5 or 7 hundredths after the last software tick.
    HandleDeviceByte(static_cast<std::uint8_t>(wire::kBarrierReportA + i));
    simulating_ = false;
    // Example: DemoTick 40 with barrier B gives 45. The largest value is 90 + 7 = 97.
    HandleDeviceByte(static_cast<std::uint8_t>(ctx_.DemoTick + 3 + 2 * i));
}

} // namespace qrt
