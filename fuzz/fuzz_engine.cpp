// Random device byte streams mixed with random operator commands and timer ticks. The engine
// must keep its invariants whatever arrives, and never loop without end. Each input runs twice,
// without and with a journal: the outputs must be the same, and the journal's changes of phase
// must form one unbroken chain that ends in the final phase.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/NullPorts.h"

namespace {

using namespace qrt;

// The line and hooks check what the engine sends and plays.
struct Line : test_engine::NullLine {
    // FNV-1a over every byte the engine writes, so the two runs compare their whole output through
    // one number.
    std::uint64_t hash = 1469598103934665603ull;
    void Write(std::span<const std::uint8_t> b) override {
        for (auto x : b) {
            if (x == 0xFF) // the PC never sends a probe outside the search
                std::abort();
            hash = (hash ^ x) * 1099511628211ull;
        }
        NullLine::Write(b);
    }
};

// Follows the phase through its own State records only, starting from Nul as the engine does, so
// any gap or repeated phase is caught.
struct Journal : JournalSink {
    RunState state = RunState::Nul;
    std::size_t records = 0;
    void Record(const JournalEvent& e) override {
        ++records;
        // A State record must carry no outcome.
        const bool decided = e.Outcome != JournalOutcome::None;
        if (e.Reason != JournalReason::None && e.Outcome != JournalOutcome::Ignored)
            std::abort(); // only an ignored impulse or command has a reason
        if (e.Kind == JournalKind::State) {
            if (decided || e.Before != state || e.After == e.Before)
                std::abort(); // a change was missed, or a non-change recorded
            state = e.After;
        }
        if ((e.Kind == JournalKind::Barrier || e.Kind == JournalKind::DemoBarrier) && e.Detail.size() < 6)
            std::abort(); // "LS-A" and its data byte
    }
};

// Compared field by field with the defaulted ==, to show the journal changes nothing the engine
// does.
struct Outcome {
    std::uint64_t bytes = 0;
    RunState state = RunState::Nul;
    std::int32_t runTime = 0;
    std::int32_t lastSplit = 0;
    int refreshes = 0;
    bool operator==(const Outcome&) const = default;
};

struct Hooks : test_engine::NullHooks {
    // What CheckUnsavedWarnings answers; op 9 sets it from bit 3 of its argument.
    bool answer = true;
    int refreshes = 0;
    void RefreshDisplay() override {
        ++refreshes;
        NullHooks::RefreshDisplay();
        // After the base hook, no entry of last.Digits may exceed kDigitBlank.
        for (auto g : last.Digits)
            if (g > kDigitBlank)
                std::abort();
        (void)ComputeTimeDisplay(*ctx, true); // the minimised caption too
    }
    void PlayEventSound(int row) override {
        if (row < 0 || row > 6)
            std::abort();
    }
    void PlayCountdownSound(int second) override {
        if (second < 0 || second > 95)
            std::abort();
    }
    bool CheckUnsavedWarnings(int) override { return answer; }
    void HideDigitPosition(int p) override {
        if (p < 0 || p > 5)
            std::abort();
    }
};

// Uses the name c, so it only works where a RunContext c is in scope, as in Check. It prints the
// condition and the state's code before aborting.
#define REQUIRE(cond)                                                                                        \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "invariant broken: %s in state %s\n", #cond,                                \
                         std::string(RunStateCode(c.RunState)).c_str());                                     \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

void Check(const RunContext& c) {
    const auto s = static_cast<int>(c.RunState);
    REQUIRE(s >= 0 && s < kRunStateCount);
    REQUIRE(c.SplitCount >= 0 && c.SplitCount <= 8);
    // Tick values are multiples of ten from 0 to 90, the same values op 14 feeds.
    REQUIRE(c.ExpectedTick % 10 == 0 && c.ExpectedTick >= 0 && c.ExpectedTick <= 90);
    REQUIRE(c.FinishCycle >= 0 && c.FinishCycle <= 39);
    REQUIRE(c.IdleTicks >= 0 && c.IdleTicks < 600);
    REQUIRE((c.BlinkPhase == 0 || c.BlinkPhase == 1) && c.BlinkCounter >= 0 && c.BlinkCounter <= 2);
    REQUIRE(c.SilenceCount >= 0 && c.SilenceCount <= 7);
    // Light dimming moves in steps of 4, from 0 to 28.
    REQUIRE(c.LightDimLevel >= 0 && c.LightDimLevel <= 28 && c.LightDimLevel % 4 == 0);
    REQUIRE((c.RoleBits & 0xC0) == 0);
    // No question may stay open between two steps; the hook answers at once.
    REQUIRE(!c.QuestionOpen);
    for (auto h : c.Slots.LedHold)
        REQUIRE(h >= 0 && h < 3);
    REQUIRE(c.Slots.SourceHold >= 0 && c.Slots.SourceHold < 4);
    REQUIRE(c.Slots.CheckHold >= 0 && c.Slots.CheckHold < 5);
    REQUIRE(c.EnteredText.size() >= 6 && c.Ui.Label7.size() <= 16);
    if (c.RunState == RunState::Pre || c.RunState == RunState::Brd)
        REQUIRE(c.RunTime >= 0 && c.RunTime <= 9500);
    // No barrier may be both stop and split, and with restart on, none may be both start and stop.
    for (const auto& r : c.BarrierRoles) {
        REQUIRE(!(r.Stop && r.Split));
        REQUIRE(!(c.RestartEnabled && r.Start && r.Stop));
    }
}

// Each call builds a fresh context, line and hooks, so the runs without and with a journal start
// alike.
Outcome Run(const std::uint8_t* data, std::size_t size, JournalSink* journal) {
    RunContext ctx;
    Line line;
    test_engine::NullPump pump;
    Hooks hooks;
    // RefreshDisplay needs the context to work out the minimised caption.
    hooks.ctx = &ctx;
    ctx.RunState = RunState::Nul;
    TimingEngine engine(ctx, line, pump, hooks, journal);
    ctx.DeviceConnected = true;
    ctx.MarqueeText = "        qrt701        ";

    // Bytes are taken in pairs, op then arg; an odd last byte is ignored, and i + 1 < size keeps
    // arg inside the input.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const std::uint8_t op = data[i];
        const std::uint8_t arg = data[i + 1];
        // Ops 0 to 6, seven of the sixteen, feed the device, so device bytes make up most of a
        // stream.
        switch (op % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            engine.HandleDeviceByte(arg);
            engine.HandleDeviceByte(op); // a command byte now and then, data bytes of all kinds
            break;
        case 7: {
            // Fifteen commands, picked by arg % 15: arg 20 gives index 5, BreakRun.
            static constexpr void (TimingEngine::*kCommands[])() = {
                &TimingEngine::StartRun,    &TimingEngine::StopRun,       &TimingEngine::StopAtLastSplit,
                &TimingEngine::ResetRun,    &TimingEngine::ReleaseStart,  &TimingEngine::BreakRun,
                &TimingEngine::ContinueRun, &TimingEngine::ConfirmText,   &TimingEngine::ClearText,
                &TimingEngine::SpaceKey,    &TimingEngine::LightBrighter, &TimingEngine::LightDarker,
                &TimingEngine::Timer1Tick,  &TimingEngine::Timer2Tick,    &TimingEngine::Timer3Tick};
            (engine.*kCommands[arg % std::size(kCommands)])();
            break;
        }
        case 8:
            // arg % 3 picks the barrier and (arg / 3) % 5 the role: arg 17 gives barrier 2, role
            // 0.
            engine.ToggleBarrierRole(static_cast<Barrier>(arg % 3), (arg / 3) % 5);
            break;
        case 9:
            // Each bit of arg sets one flag. Bit 6 closes the line: arg 65 turns restart on and
            // the line off.
            engine.SetRestart(arg & 1);
            engine.SetAutoReset(arg & 2);
            engine.SetAutoRelease(arg & 4);
            hooks.answer = arg & 8;
            ctx.SpaceKeyControl = arg & 16;
            ctx.TimeFormat = (arg >> 5) & 1;
            line.open = !(arg & 64);
            break;
        case 10:
            engine.SelectCountdown(arg % 24);
            engine.SelectSplitHold(arg % 11);
            break;
        case 11:
            engine.SelectLockTime(arg % 12);
            engine.SelectAutoTime(arg % 16);
            break;
        case 12:
            // Copies up to arg % 12 bytes starting at this op's own byte. It is clipped to size -
            // i, so it never reads past the input.
            ctx.Text1.assign(reinterpret_cast<const char*>(data + i),
                             std::min<std::size_t>(arg % 12, size - i));
            break;
        case 13:
            engine.SimulateBarrier(static_cast<Barrier>(arg % 3));
            break;
        case 14:
            // Each tick is 248 and then the last value plus ten modulo 100, so after 90 comes 0.
            for (int k = 0; k < arg % 64; ++k) { // a run of well-formed ticks
                engine.HandleDeviceByte(248);
                engine.HandleDeviceByte(static_cast<std::uint8_t>((ctx.LastTickValue + 10) % 100));
            }
            break;
        default:
            // Only op 15 gets here. In Pre or Brd the time becomes a multiple of 100 from 0 to
            // 9500, within the bound Check sets for those states.
            ctx.RunTime += arg * 1000; // jump close to the overflow limits
            if (ctx.RunState == RunState::Pre || ctx.RunState == RunState::Brd)
                ctx.RunTime = arg % 96 * 100;
            break;
        }
        // The invariants hold after every single step, not just at the end.
        Check(ctx);
    }
    return {line.hash, ctx.RunState, ctx.RunTime, ctx.LastSplit, hooks.refreshes};
}

} // namespace

// The input runs first without a journal, then with one. The journal's final phase must equal the
// engine's.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Outcome without = Run(data, size, nullptr);
    Journal journal;
    const Outcome with = Run(data, size, &journal);
    if (!(with == without) || journal.state != with.state)
        std::abort();
    return 0;
}
