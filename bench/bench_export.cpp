// What an automatic save costs the UI thread: WriteResults with "Auto Save" on, a finished run
// with a confirmed text, as at every stop. The record goes to the export writer; the UI thread
// pays for the fields, the clipboard line, the encoding, the hand-over and the completion it runs
// later. Beside a fast sink (the real file in the temporary folder, fsync included) stands a slow
// one that sleeps 50 ms per record, as a USB stick may in fsync; the last figure is what one such
// record cost the UI thread when it was written there directly.

#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

#include "protocol/Cp1252.h"
#include "results/ExportFile.h"
#include "results/ExportWriter.h"
#include "results/ResultFakes.h"
#include "results/ResultOutput.h"

namespace {

using namespace qrt;

constexpr auto kSlowSync = std::chrono::milliseconds(50);

// Sleeps in place of a slow fsync, then writes the record for real.
struct SlowSink final : ExportSink {
    FileExportSink file;
    AppendOutcome Append(const std::string& path, std::string_view header, std::string_view record) override {
        std::this_thread::sleep_for(kSlowSync);
        return file.Append(path, header, record);
    }
};

struct NullPorts final : Clipboard, ResultClock, MessageSink, WarningPanel, ResultView {
    std::string text;
    void Clear() override { text.clear(); }
    void SetText(std::string_view t) override { text = t; }
    LocalDateTime Now() override { return {2024, 3, 5, 14, 7, 31}; }
    void ShowMessage(std::string_view, std::string_view) override {}
    std::string Ask(int) override { return "jn"; }
    void ShowWarningTicks(bool, bool) override {}
    void ShowResultSaved() override {}
};

// The UI thread's part of one automatic save: WriteResults and then the completions that the
// event loop would run (those of records that are done by now).
void RunAutoSaves(benchmark::State& state, ExportSink& sink) {
    test_results::TempFolder temp;
    test_results::ManualDispatch ui;
    NullPorts ports;
    Cp1252Codec codec;
    RunContext ctx;
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 6543;
    ctx.ConfirmedText = "Jürgen";
    ctx.TextConfirmed = true;
    ResultOptions options;
    options.AutoSave = true;
    options.WindowShown = true;
    WarningState warnings;
    ExportWriter writer(sink, ui);
    ResultOutput output(ctx, options, warnings, {ports, ports, ports, ports, ports}, codec, writer);
    output.SetExportFile(temp.Path().string(), ExportFileNameFor(ports.Now()));

    std::size_t completions = 0; // records done while the loop ran, whose completions it ran
    for (auto _ : state) {
        output.WriteResults(0);
        completions += ui.RunPosted();
    }
    writer.Drain(); // after the timed loop: the program does this once, at its end
    state.counters["completions_run"] = static_cast<double>(completions);
    state.SetLabel("time = UI thread per WriteResults");
}

void BM_AutoSaveFastSink(benchmark::State& state) {
    FileExportSink sink;
    RunAutoSaves(state, sink);
}
BENCHMARK(BM_AutoSaveFastSink)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_AutoSaveSlowSink(benchmark::State& state) {
    SlowSink sink; // 60 records: the writer needs 3 s after the loop to write them all
    RunAutoSaves(state, sink);
}
BENCHMARK(BM_AutoSaveSlowSink)->Iterations(60)->Unit(benchmark::kMicrosecond);

// For comparison: a sink called on the UI thread itself, as the records were written before.
void WriteOnTheUiThread(benchmark::State& state, ExportSink& sink) {
    test_results::TempFolder temp;
    const std::string path = (temp.Path() / "export.txt").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(sink.Append(path, "header", "record\r\n").Written);
    state.SetLabel("time = UI thread per record");
}

void BM_FastSinkOnTheUiThread(benchmark::State& state) {
    FileExportSink sink;
    WriteOnTheUiThread(state, sink);
}
BENCHMARK(BM_FastSinkOnTheUiThread)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_SlowSinkOnTheUiThread(benchmark::State& state) {
    SlowSink sink;
    WriteOnTheUiThread(state, sink);
}
BENCHMARK(BM_SlowSinkOnTheUiThread)->Iterations(10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
