// Display-module frame building: what every display refresh costs (frames per second).
#include <benchmark/benchmark.h>

#include "display/ModuleContent.h"
#include "display/ModulePreview.h"
#include "display/Speed.h"

namespace {

// A run in progress with a confirmed six-character text, shared as the starting state by the frame
// benchmarks.
qrt::RunContext RunningContext() {
    qrt::RunContext ctx;
    ctx.RunState = qrt::RunState::Run;
    ctx.RunTime = 8345;
    ctx.ConfirmedText = "ANNA  ";
    ctx.TextConfirmed = true;
    return ctx;
}

// The context is taken by value, so each benchmark advances its own copy. One iteration builds the
// module content and wraps it into a wire frame for the context's display port mode.
void BuildFrame(benchmark::State& state, qrt::RunContext ctx, qrt::ModuleSettings settings) {
    qrt::Cp1252Codec codec;
    for (auto _ : state) {
        // Moving the run time 10 each pass makes every frame carry a new time, as consecutive
        // display refreshes would.
        ctx.RunTime += 10;
        const qrt::wire::Frame frame =
            qrt::WrapModuleFrame(ctx.DisplayPortMode, qrt::BuildModuleContent(ctx, settings, codec));
        benchmark::DoNotOptimize(frame);
    }
    // kIsRate divides the iteration count by elapsed seconds, so the counter reads directly as
    // frames per second.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ThreeDisplaysRunning(benchmark::State& state) {
    qrt::ModuleSettings settings;
    settings.DisplayCount = 3;
    settings.RemoteDisplayText = "Lauf 3";
    BuildFrame(state, RunningContext(), settings);
}
BENCHMARK(BM_ThreeDisplaysRunning);

void BM_ThreeDisplaysRunningUmlauts(benchmark::State& state) {
    qrt::RunContext ctx = RunningContext();
    // Characters outside ASCII here and in the remote text make the Cp1252 codec encode more than
    // plain ASCII.
    ctx.ConfirmedText = "Müßig";
    qrt::ModuleSettings settings;
    settings.DisplayCount = 3;
    settings.RemoteDisplayText = "Zürich 12:30";
    BuildFrame(state, ctx, settings);
}
BENCHMARK(BM_ThreeDisplaysRunningUmlauts);

void BM_ExpLayoutForty(benchmark::State& state) {
    qrt::ModuleSettings settings;
    settings.DisplayCount = qrt::kExpDisplayCount;
    settings.RemoteDisplayText = "Zeit REMOTE  Platz 1.  Ziel: REMOTE ende";
    BuildFrame(state, RunningContext(), settings);
}
BENCHMARK(BM_ExpLayoutForty);

void BM_FrameAndPreview(benchmark::State& state) {
    qrt::RunContext ctx = RunningContext();
    qrt::ModuleSettings settings;
    settings.DisplayCount = 3;
    qrt::Cp1252Codec codec;
    for (auto _ : state) {
        ctx.RunTime += 10;
        const qrt::ModuleContent content = qrt::BuildModuleContent(ctx, settings, codec);
        // This benchmark wraps with port mode 0 and also decodes the same content bytes into the
        // preview, so each iteration counts both costs.
        benchmark::DoNotOptimize(qrt::WrapModuleFrame(0, content));
        benchmark::DoNotOptimize(qrt::PreviewModules(content.Bytes(), codec));
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameAndPreview);

void BM_ComputeSpeed(benchmark::State& state) {
    qrt::RunContext ctx;
    ctx.RunState = qrt::RunState::Fin;
    ctx.Distance = 100000;
    ctx.RunTime = 12345;
    ctx.SpeedMode = 1;
    qrt::SpeedPanel panel;
    // The context never changes here, so every call computes from the same finished run.
    for (auto _ : state) {
        qrt::ComputeSpeed(ctx, panel);
        benchmark::DoNotOptimize(panel.LabSF22.data());
    }
}
BENCHMARK(BM_ComputeSpeed);

} // namespace

BENCHMARK_MAIN();
