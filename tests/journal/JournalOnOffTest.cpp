// The journal changes nothing the program does: a whole scripted session gives the same device
// bytes, the same refreshes with the same digits, status and module frames, the same sounds,
// timers and results with the journal on and off.

#include <gtest/gtest.h>

#include "display/ModuleContent.h"
#include "journal/JournalFakes.h"

namespace qrt::journaltest {
namespace {

// Every call of the engine, in order, with what the program would compute at that moment.
struct TraceHooks : EngineHooks {
    RunContext* ctx = nullptr;
    ModuleSettings modules;
    Cp1252Codec codec;
    std::vector<std::string> trace;
    bool answer = true;

    void RefreshDisplay() override {
        const TimeDisplay t = ComputeTimeDisplay(*ctx, false);
        ResetIdleCounters(*ctx);
        std::string line = "refresh " + std::string(t.StatusText) + " " + std::string(t.Trans13) + " " +
                           std::string(t.Trans14Text()) + " ";
        for (auto d : t.Digits)
            line += std::to_string(d) + ",";
        const ModuleContent content = BuildModuleContent(*ctx, modules, codec);
        for (auto b : content.Bytes())
            line += std::to_string(b) + ".";
        trace.push_back(line);
    }
    void ComputeSpeed() override { trace.emplace_back("speed"); }
    void WriteResults(int mode) override {
        std::string line = "results " + std::to_string(mode);
        for (const auto& f : BuildResultFields(*ctx))
            line += ";" + f;
        trace.push_back(line);
    }
    void PlayEventSound(int row) override { trace.push_back("sound " + std::to_string(row)); }
    void PlayCountdownSound(int second) override { trace.push_back("countdown " + std::to_string(second)); }
    bool CheckUnsavedWarnings(int mode) override {
        trace.push_back("question " + std::to_string(mode));
        return answer;
    }
    void Beep() override { trace.emplace_back("beep"); }
    void SetTimerInterval(TimerId timer, int ms) override {
        trace.push_back("timer " + std::to_string(static_cast<int>(timer)) + " " + std::to_string(ms));
    }
    void SearchHardware() override { trace.emplace_back("search"); }
    void RemoteLinkStep(int link, LinkStep step) override {
        trace.push_back("link " + std::to_string(link) + " " + std::to_string(static_cast<int>(step)));
    }
    void ClearSpeedResult() override { trace.emplace_back("clear speed"); }
    void HideDigitPosition(int position) override { trace.push_back("hide " + std::to_string(position)); }
    void DemoBarrierHighlight(int barrier, bool on) override {
        trace.push_back("demo " + std::to_string(barrier) + (on ? " on" : " off"));
    }
};

struct SessionOutput {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> trace;
    std::size_t journalRecords = 0;
};

SessionOutput RunSession(JournalSink* sink) {
    RunContext ctx;
    test_engine::FakeLine line;
    test_engine::FakePump pump;
    TraceHooks hooks;
    hooks.ctx = &ctx;
    hooks.modules.DisplayCount = 3;
    TimingEngine engine(ctx, line, pump, hooks, sink);
    ctx.RunState = RunState::Nul;
    ctx.DeviceConnected = true;
    ctx.SpaceKeyControl = true;
    const auto feed = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            engine.HandleDeviceByte(static_cast<std::uint8_t>(b));
    };
    int tick = 0;
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            tick = tick >= 90 ? 0 : tick + 10;
            feed({248, tick});
        }
    };
    const auto timer1 = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine.Timer1Tick();
    };

    engine.ToggleBarrierRole(Barrier::A, kRoleStart);
    engine.ToggleBarrierRole(Barrier::B, kRoleStop);
    engine.ToggleBarrierRole(Barrier::C, kRoleSplit);
    engine.SelectSplitHold(2);
    feed({248, 0});
    ctx.Text1 = "Käthe";
    engine.ConfirmText();

    // A run with splits, a break, a stop with hundredths, a refused reset and a reset.
    engine.ReleaseStart();
    engine.ReleaseStart(); // beeps
    ticks(3);
    feed({250, tick + 4});
    ticks(20);
    feed({252, tick + 7});
    ticks(25);
    engine.BreakRun();
    timer1(3);
    engine.ContinueRun();
    ticks(12);
    feed({252, tick + 2, 251, tick + 9}); // split, then stop
    feed({250, tick + 1});                // ignored after the finish
    ticks(15);
    hooks.answer = false;
    engine.ResetRun();
    hooks.answer = true;
    engine.ResetRun();

    // A countdown started at the device, a start on it, a split inside the lock time of a
    // start-split barrier, Z-Stopp.
    engine.SelectCountdown(1);
    engine.ToggleBarrierRole(Barrier::C, kRoleStart); // LS-C start and split
    feed({232, 4});
    ticks(30);
    feed({252, tick + 5});
    ticks(5);
    feed({252, tick + 3}); // locked
    ticks(20);
    feed({252, tick + 6});
    engine.StopAtLastSplit();
    engine.ResetRun();

    // Device messages: a role set, a warning, an alarm, an unknown button, the space bar.
    feed({233, 6, 243, 2, 253, 232, 9});
    engine.SelectCountdown(0);
    engine.ReleaseStart();
    engine.SpaceKey();
    ticks(7);
    engine.SpaceKey();
    engine.SetAutoReset(true);
    engine.SetAutoRelease(true);
    ticks(90);

    // Overflow in seconds format, then a lost and found link.
    ctx.TimeFormat = kTimeFormatSeconds;
    engine.StartRun();
    ctx.RunTime = 999950;
    ticks(8);
    feed({251, tick + 3});
    engine.ResetRun();
    timer1(9);
    ticks(1);
    timer1(1);

    // Demo mode with its simulated barriers.
    ctx.DemoMode = true;
    ctx.DeviceConnected = false;
    line.open = false;
    engine.ReleaseStart();
    for (int i = 0; i < 5; ++i)
        engine.Timer3Tick();
    engine.SimulateBarrier(Barrier::A);
    for (int i = 0; i < 20; ++i)
        engine.Timer3Tick();
    engine.SimulateBarrier(Barrier::B);
    engine.SimulateBarrier(Barrier::C);

    return {line.written, hooks.trace, 0};
}

TEST(JournalOnOff, AScriptedSessionGivesTheSameOutputs) {
    const SessionOutput off = RunSession(nullptr);

    TempFolder dir;
    FakePoster poster;
    FakeMessages messages;
    SessionOutput on;
    std::size_t written = 0;
    {
        JournalWriter writer(dir.Path().string(), {poster, messages});
        on = RunSession(&writer);
        writer.Flush();
        written = writer.Stats().Written;
    }
    RecordingSink sink;
    const SessionOutput recorded = RunSession(&sink);

    EXPECT_EQ(on.bytes, off.bytes);
    EXPECT_EQ(on.trace, off.trace);
    EXPECT_EQ(recorded.trace, off.trace);
    EXPECT_GT(off.trace.size(), 200u);
    EXPECT_GT(off.bytes.size(), 50u);
    EXPECT_EQ(written, sink.events.size());
    EXPECT_GT(sink.events.size(), 40u);
    EXPECT_EQ(poster.Count(), 0u);
}

} // namespace
} // namespace qrt::journaltest
