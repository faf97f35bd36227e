#pragma once
// A timing engine on recorders: bytes written to the device, calls to the hooks, a pump whose
// pending events are scripted by the test and a clock that only moves when the engine waits.

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

#include "display/TimeDisplay.h"
#include "engine/TimingEngine.h"

namespace qrt::test_engine {

// Names parameterised cases after their `name` field.
struct ByName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return info.param.name;
    }
};

struct FakeLine : DeviceLine {
    bool open = true;
    std::vector<std::uint8_t> written;
    bool IsOpen() const override { return open; }
    void Write(std::span<const std::uint8_t> bytes) override {
        written.insert(written.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::uint8_t> Take() { return std::exchange(written, {}); }
};

struct FakePump : EventPump {
    double now = 0.0;
    int processCalls = 0;
    std::deque<std::function<void()>> pending; // run one per ProcessPendingEvents call
    void ProcessPendingEvents() override {
        ++processCalls;
        if (!pending.empty()) {
            auto f = std::move(pending.front());
            pending.pop_front();
            f();
        }
    }
    void BusyWait(double seconds) override { now += seconds; }
    double NowSeconds() override { return now; }
};

struct RecordingHooks : EngineHooks {
    RunContext* ctx = nullptr;
    int refreshes = 0;
    int speedComputations = 0;
    std::vector<int> results;   // WriteResults modes
    std::vector<int> sounds;    // event rows
    std::vector<int> countdown; // countdown seconds
    int beeps = 0;
    int searches = 0;
    int questions = 0;
    bool answer = true;
    std::function<void()> duringQuestion;
    std::vector<std::pair<TimerId, int>> timers;
    std::vector<std::pair<int, LinkStep>> linkSteps;
    std::vector<int> hidden; // digit positions wiped
    TimeDisplay last;

    void RefreshDisplay() override {
        ++refreshes;
        last = ComputeTimeDisplay(*ctx, false);
        ResetIdleCounters(*ctx);
    }
    void ComputeSpeed() override { ++speedComputations; }
    void WriteResults(int mode) override { results.push_back(mode); }
    void PlayEventSound(int row) override { sounds.push_back(row); }
    void PlayCountdownSound(int second) override { countdown.push_back(second); }
    bool CheckUnsavedWarnings(int) override {
        ++questions;
        if (duringQuestion)
            duringQuestion();
        return answer;
    }
    void Beep() override { ++beeps; }
    void SetTimerInterval(TimerId t, int ms) override { timers.emplace_back(t, ms); }
    void SearchHardware() override { ++searches; }
    void RemoteLinkStep(int link, LinkStep step) override { linkSteps.emplace_back(link, step); }
    void ClearSpeedResult() override {}
    void HideDigitPosition(int position) override { hidden.push_back(position); }
    void DemoBarrierHighlight(int, bool) override {}
};

struct EngineHarness {
    RunContext ctx;
    FakeLine line;
    FakePump pump;
    RecordingHooks hooks;
    TimingEngine engine{ctx, line, pump, hooks};

    EngineHarness() {
        hooks.ctx = &ctx;
        ctx.RunState = RunState::Nul;
        ctx.DeviceConnected = true;
    }
    void Feed(std::initializer_list<int> bytes) {
        for (int b : bytes)
            engine.HandleDeviceByte(static_cast<std::uint8_t>(b));
    }
    void Tick(int t) { Feed({248, t}); }
    // Ticks following the last tick value, n of them.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Tick(ctx.LastTickValue >= 90 ? 0 : ctx.LastTickValue + 10);
    }
    void Roles(Barrier b, bool start, bool stop, bool split) {
        ctx.BarrierRoles[static_cast<std::size_t>(b)] = {start, stop, split};
        engine.ToggleBarrierRole(b, kRoleRepaint);
    }
    // Released and synced on tick 0, LS-A start, LS-B stop, LS-C split; nothing written yet.
    void ReadyToStart() {
        Roles(Barrier::A, true, false, false);
        Roles(Barrier::B, false, true, false);
        Roles(Barrier::C, false, false, true);
        Tick(0);
        engine.ReleaseStart();
        Tick(10);
        line.Take();
    }
};

} // namespace qrt::test_engine
