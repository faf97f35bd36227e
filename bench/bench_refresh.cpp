// One full display refresh as the program runs it on every tick in "run": time digits, status and
// items, the module frame with its envelope and preview, plus the result fields and the clipboard
// line that a result update builds.

#include <benchmark/benchmark.h>

#include "display/ModuleContent.h"
#include "display/ModulePreview.h"
#include "display/TimeDisplay.h"
#include "protocol/Cp1252.h"
#include "results/ResultFields.h"
#include "results/ResultOptions.h"

namespace {

using namespace qrt;

// A run in progress with a confirmed text and three non-zero split times, so that every part of
// the display has content.
RunContext RunningContext() {
    RunContext ctx;
    ctx.RunState = RunState::Run;
    ctx.RunTime = 8340;
    ctx.ConfirmedText = "Jürgen";
    ctx.TextConfirmed = true;
    ctx.SplitTimes = {1234, 2345, 3456, 0, 0, 0, 0, 0, 0};
    return ctx;
}

void BM_DisplayRefresh(benchmark::State& state) {
    RunContext ctx = RunningContext();
    ModuleSettings modules;
    modules.DisplayCount = 3;
    Cp1252Codec codec;
    std::size_t sink = 0;
    for (auto _ : state) {
        // Advancing the time on every iteration keeps the digits changing.
        ctx.RunTime += 10;
        const TimeDisplay time = ComputeTimeDisplay(ctx, false);
        ResetIdleCounters(ctx);
        // These two entries are written before the module content is built, in the order of the
        // refresh.
        ctx.Trans[13] = time.Trans13;
        ctx.Trans[14] = time.Trans14Text();
        const ModuleContent content = BuildModuleContent(ctx, modules, codec);
        const wire::Frame frame = WrapModuleFrame(ctx.DisplayPortMode, content);
        const ModulePreview preview = PreviewModules(content.Bytes(), codec);
        // Adding up the sizes keeps every result in use, and DoNotOptimize below keeps the sum, so
        // the compiler cannot drop the work.
        sink += frame.Size() + preview.Label5[0].Size + time.Digits[3];
    }
    benchmark::DoNotOptimize(sink);
    // One item per iteration, so the reported rate is refreshes per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel("items = refreshes");
}
BENCHMARK(BM_DisplayRefresh);

// Unlike the first benchmark, it writes no Trans entries and builds no preview; instead it adds
// the result fields and the clipboard line with default options.
void BM_DisplayRefreshWithResultUpdate(benchmark::State& state) {
    RunContext ctx = RunningContext();
    ModuleSettings modules;
    modules.DisplayCount = 3;
    ResultOptions options;
    Cp1252Codec codec;
    std::size_t sink = 0;
    for (auto _ : state) {
        ctx.RunTime += 10;
        const TimeDisplay time = ComputeTimeDisplay(ctx, false);
        ResetIdleCounters(ctx);
        const ModuleContent content = BuildModuleContent(ctx, modules, codec);
        const wire::Frame frame = WrapModuleFrame(ctx.DisplayPortMode, content);
        const ResultFields fields = BuildResultFields(ctx);
        const std::string line = BuildClipboardLine(fields, options);
        sink += frame.Size() + line.size() + time.Digits[3];
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel("items = refreshes");
}
BENCHMARK(BM_DisplayRefreshWithResultUpdate);

} // namespace

// Supplies main, which runs both registered benchmarks.
BENCHMARK_MAIN();
