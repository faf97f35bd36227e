#pragma once
// Engine ports that do nothing but what every caller needs: the line counts what is written, the
// pump's clock moves only by the busy waits, and a refresh computes the time display and restarts
// the idle count as the program's refresh does. Benchmarks and fuzz targets derive from these.

#include <cstddef>

#include "display/TimeDisplay.h"
#include "engine/TimingEngine.h"

namespace qrt::test_engine {

struct NullLine : DeviceLine {
    bool open = true;
    std::size_t written = 0;
    bool IsOpen() const override { return open; }
    void Write(std::span<const std::uint8_t> bytes) override { written += bytes.size(); }
};

struct NullPump : EventPump {
    double now = 0;
    void ProcessPendingEvents() override {}
    void BusyWait(double seconds) override { now += seconds; }
    double NowSeconds() override { return now; }
};

struct NullHooks : EngineHooks {
    RunContext* ctx = nullptr;
    TimeDisplay last;
    void RefreshDisplay() override {
        last = ComputeTimeDisplay(*ctx, false);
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

// An engine on null ports over its own context.
struct NullEngine {
    RunContext ctx;
    NullLine line;
    NullPump pump;
    NullHooks hooks;
    TimingEngine engine{ctx, line, pump, hooks};
    explicit NullEngine(RunState state) {
        hooks.ctx = &ctx;
        ctx.RunState = state;
    }
};

} // namespace qrt::test_engine
