// Throughput of the byte interpreter on realistic device streams.

#include <benchmark/benchmark.h>
#include <vector>

#include "display/TimeDisplay.h"
#include "engine/TimingEngine.h"

namespace {

using namespace qrt;

struct NullLine : DeviceLine {
    std::size_t bytes = 0;
    bool IsOpen() const override { return true; }
    void Write(std::span<const std::uint8_t> b) override { bytes += b.size(); }
};

struct NullPump : EventPump {
    void ProcessPendingEvents() override {}
    void BusyWait(double) override {}
    double NowSeconds() override { return 0; }
};

// The refresh the program runs: the time display computed in full, idle counters reset.
struct RefreshingHooks : EngineHooks {
    RunContext* ctx = nullptr;
    std::size_t sink = 0;
    void RefreshDisplay() override {
        const auto d = ComputeTimeDisplay(*ctx, false);
        sink += d.Digits[3] + d.StatusText.size() + static_cast<std::size_t>(d.Trans14[5]);
        ResetIdleCounters(*ctx);
    }
    void ComputeSpeed() override {}
    void WriteResults(int) override {}
    void PlayEventSound(int) override {}
    void PlayCountdownSound(int) override {}
    bool CheckUnsavedWarnings(int) override { return true; }
    void Beep() override {}
    void SetTimerInterval(TimerId, int) override {}
    void SearchHardware() override {}
    void RemoteLinkStep(int, LinkStep) override {}
    void ClearSpeedResult() override {}
    void HideDigitPosition(int) override {}
    void DemoBarrierHighlight(int, bool) override {}
};

// Ticks with a barrier impulse on an unassigned barrier every second.
std::vector<std::uint8_t> IdleStream(std::size_t ticks) {
    std::vector<std::uint8_t> s;
    for (std::size_t i = 0; i < ticks; ++i) {
        const auto t = static_cast<std::uint8_t>(i % 10 * 10);
        s.insert(s.end(), {248, t});
        if (i % 10 == 3)
            s.insert(s.end(), {252, static_cast<std::uint8_t>(t + 4)});
    }
    return s;
}

void BM_HandleDeviceByteIdle(benchmark::State& state) {
    RunContext ctx;
    NullLine line;
    NullPump pump;
    RefreshingHooks hooks;
    hooks.ctx = &ctx;
    TimingEngine engine(ctx, line, pump, hooks);
    ctx.RunState = RunState::Nul;
    const auto stream = IdleStream(10000);
    for (auto _ : state) {
        for (auto b : stream)
            engine.HandleDeviceByte(b);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    benchmark::DoNotOptimize(hooks.sink);
}
BENCHMARK(BM_HandleDeviceByteIdle);

void BM_TickInRunWithRefresh(benchmark::State& state) {
    RunContext ctx;
    NullLine line;
    NullPump pump;
    RefreshingHooks hooks;
    hooks.ctx = &ctx;
    TimingEngine engine(ctx, line, pump, hooks);
    ctx.RunState = RunState::Run;
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 10000; ++i)
        stream.insert(stream.end(), {248, static_cast<std::uint8_t>(i % 10 * 10)});
    for (auto _ : state) {
        ctx.RunTime = 0; // stay far from the overflow
        for (auto b : stream)
            engine.HandleDeviceByte(b);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.size() / 2));
    state.SetLabel("items = ticks");
    benchmark::DoNotOptimize(hooks.sink);
}
BENCHMARK(BM_TickInRunWithRefresh);

} // namespace

BENCHMARK_MAIN();
