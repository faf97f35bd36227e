// Throughput of the byte interpreter on realistic device streams.

#include <benchmark/benchmark.h>
#include <vector>

#include "engine/NullPorts.h"

namespace {

using namespace qrt;
using qrt::test_engine::NullEngine;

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
    NullEngine e(RunState::Nul);
    const auto stream = IdleStream(10000);
    for (auto _ : state) {
        for (auto b : stream)
            e.engine.HandleDeviceByte(b);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    benchmark::DoNotOptimize(e.line.written);
}
BENCHMARK(BM_HandleDeviceByteIdle);

// Every tick in "run" refreshes the time display in full.
void BM_TickInRunWithRefresh(benchmark::State& state) {
    NullEngine e(RunState::Run);
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 10000; ++i)
        stream.insert(stream.end(), {248, static_cast<std::uint8_t>(i % 10 * 10)});
    for (auto _ : state) {
        e.ctx.RunTime = 0; // stay far from the overflow
        for (auto b : stream)
            e.engine.HandleDeviceByte(b);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stream.size() / 2));
    state.SetLabel("items = ticks");
    benchmark::DoNotOptimize(e.hooks.last);
}
BENCHMARK(BM_TickInRunWithRefresh);

} // namespace

BENCHMARK_MAIN();
