#pragma once
// A machine of fake serial ports on a clock that moves only when the code waits: a device path is
// present or not, silent or answering the probe after a delay. The real timing engine runs on it.

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/DeviceLink.h"
#include "engine/TimingEngine.h"

namespace qrt::test_device {

// Names parameterised cases after their `name` field.
struct ByName {
    template <class T> std::string operator()(const ::testing::TestParamInfo<T>& param) const {
        return param.param.name;
    }
};

// Each ProcessPendingEvents lets 10 ms pass and runs what has fallen due.
struct FakePump : EventPump {
    static constexpr double kStep = 0.01;
    double now = 0.0;
    int processCalls = 0;
    std::vector<std::pair<double, std::function<void()>>> scheduled;
    std::function<void()> onProcess; // an event the test injects into every wait

    void ProcessPendingEvents() override {
        ++processCalls;
        now += kStep;
        RunDue();
        if (onProcess)
            onProcess();
    }
    // The process stood still: time passed and what fell due meanwhile happened (bytes reached the
    // system's buffers), but nothing of the program ran.
    void Stall(double seconds) {
        now += seconds;
        RunDue();
    }
    void RunDue() {
        for (;;) {
            auto due = std::find_if(scheduled.begin(), scheduled.end(),
                                    [&](auto& e) { return e.first <= now + 1e-9; });
            if (due == scheduled.end())
                break;
            auto f = std::move(due->second);
            scheduled.erase(due);
            f();
        }
    }
    void BusyWait(double seconds) override { now += seconds; }
    double NowSeconds() override { return now; }
    void At(double when, std::function<void()> f) { scheduled.emplace_back(when, std::move(f)); }
};

struct FakeDevice {
    bool present = true;
    bool answers = false;
    double replyDelay = 0.02;
    int version = 17;
    std::vector<int> afterReply; // bytes that arrive in the same read as the identification
    bool denied = false; // there, but the user may not open it
};

struct FakeMachine {
    FakePump pump;
    std::map<std::string, FakeDevice> devices;
    std::map<std::string, int> probes; // 255 written, per path
    std::set<std::string> held;        // ports are opened exclusively, as serial ports are
    // The event loop never gets round to the port's notifier (timers first after a stall): received
    // bytes stay in the system's buffer until ReadPending takes them.
    bool notifierStarved = false;
    const FakeDevice* Find(const std::string& path) const {
        auto it = devices.find(path);
        return it == devices.end() || !it->second.present ? nullptr : &it->second;
    }
};

class FakeSerialPort : public SerialPort {
public:
    explicit FakeSerialPort(FakeMachine& machine) : machine_(machine) {}

    bool Open(const std::string& path, int baud) override {
        const FakeDevice* device = machine_.Find(path);
        lastFailure_ = device == nullptr                         ? OpenFailure::Missing
                       : device->denied                          ? OpenFailure::NoPermission
                       : open_ || machine_.held.count(path) != 0 ? OpenFailure::Busy
                                                                 : OpenFailure::None;
        if (lastFailure_ != OpenFailure::None)
            return false;
        machine_.held.insert(path);
        open_ = true;
        path_ = path;
        baud_ = baud;
        ++session_;
        opens.push_back(path);
        return true;
    }
    void Close() override {
        if (open_)
            machine_.held.erase(path_);
        open_ = false;
        pending_.clear();
    }
    bool IsOpen() const override { return open_; }
    bool Write(std::span<const std::uint8_t> bytes) override {
        if (!open_)
            return false;
        auto& log = written[path_];
        log.insert(log.end(), bytes.begin(), bytes.end());
        for (auto b : bytes) {
            if (b != 255)
                continue;
            ++machine_.probes[path_];
            const FakeDevice* device = machine_.Find(path_);
            if (device == nullptr || !device->answers)
                continue;
            // The reply only reaches the program while this opening lasts: reopening clears the buffer.
            const int session = session_;
            std::vector<int> reply{255, device->version};
            reply.insert(reply.end(), device->afterReply.begin(), device->afterReply.end());
            machine_.pump.At(machine_.pump.now + device->replyDelay, [this, session, reply] {
                if (!open_ || session != session_)
                    return;
                if (machine_.notifierStarved)
                    pending_.insert(pending_.end(), reply.begin(), reply.end());
                else
                    Receive(reply);
            });
        }
        return true;
    }
    void SetSink(SerialSink* sink) override { sink_ = sink; }
    void ReadPending() override {
        ++readPendingCalls;
        Receive(std::exchange(pending_, {}));
    }
    OpenFailure LastOpenFailure() const override { return lastFailure_; }

    void Receive(std::initializer_list<int> bytes) { Receive(std::vector<int>(bytes)); }
    void Receive(const std::vector<int>& bytes) {
        for (int b : bytes)
            if (open_ && sink_ != nullptr)
                sink_->OnByte(static_cast<std::uint8_t>(b));
    }
    // The adapter pulled out: the port closes and says so.
    void Lose() {
        Close();
        machine_.devices[path_].present = false;
        if (sink_ != nullptr)
            sink_->OnPortLost();
    }
    const std::string& Path() const { return path_; }
    int Baud() const { return baud_; }
    std::vector<std::uint8_t> Take(const std::string& path) { return std::exchange(written[path], {}); }

    std::vector<std::string> opens;
    std::map<std::string, std::vector<std::uint8_t>> written;
    int readPendingCalls = 0;

private:
    FakeMachine& machine_;
    SerialSink* sink_ = nullptr;
    bool open_ = false;
    std::string path_;
    int baud_ = 0;
    int session_ = 0;
    std::vector<int> pending_;
    OpenFailure lastFailure_ = OpenFailure::None;
};

// Status texts of the run states this link produces, as the main window shows them.
inline std::string StateText(RunState s) {
    switch (s) {
    case RunState::Sfc:
        return "Suche Hardware";
    case RunState::Noc:
        return "Keine Schnittstelle verfügbar";
    case RunState::Nul:
        return "Warten auf Freigabe";
    case RunState::Err:
        return "keine Hardware";
    default:
        return std::string(RunStateCode(s));
    }
}

struct Hooks : EngineHooks, DeviceHooks {
    RunContext* ctx = nullptr;
    DeviceLink* link = nullptr;
    int refreshes = 0;
    std::string labstate;
    std::vector<std::string> statusShown;
    std::map<TimerId, int> timer{{TimerId::Timer1, 1000}, {TimerId::Timer2, 0}, {TimerId::Timer3, 0}};
    std::vector<std::pair<TimerId, int>> timerCalls;
    int layouts = 0;
    bool picture7Visible = true;
    int displayPortChanges = 0;
    int beeps = 0;

    void ShowLabstate() { labstate = link->StatusOverride().value_or(StateText(ctx->RunState)); }

    void RefreshDisplay() override {
        ++refreshes;
        ShowLabstate();
    }
    void ComputeSpeed() override {}
    void WriteResults(int) override {}
    void PlayEventSound(int) override {}
    void PlayCountdownSound(int) override {}
    bool CheckUnsavedWarnings(int) override { return true; }
    void Beep() override { ++beeps; }
    void SetTimerInterval(TimerId t, int ms) override {
        timer[t] = ms;
        timerCalls.emplace_back(t, ms);
    }
    void SearchHardware() override { link->SearchHardware(); }
    void RemoteLinkStep(int, LinkStep) override {}
    void ClearSpeedResult() override {}
    void HideDigitPosition(int) override {}
    void DemoBarrierHighlight(int, bool) override {}

    void StatusOverrideChanged() override {
        ShowLabstate();
        statusShown.push_back(labstate);
    }
    void HidePortChooser() override { picture7Visible = false; }
    // As the main window lays out: demo mode (re)starts the software time base.
    void ApplyPanelLayout() override {
        ++layouts;
        if (ctx->DemoMode) {
            SetTimerInterval(TimerId::Timer1, 250);
            ctx->RunState = RunState::Nul;
            RefreshDisplay();
            SetTimerInterval(TimerId::Timer3, 150);
        }
    }
    void DisplayPortStateChanged() override { ++displayPortChanges; }
    std::function<void(int com, bool missing)> chosenPortTried;
    void ChosenPortTried(int com, bool missing) override {
        if (chosenPortTried)
            chosenPortTried(com, missing);
    }
};

struct LinkHarness {
    FakeMachine machine;
    RunContext ctx;
    FakeSerialPort devicePort{machine};
    FakeSerialPort displayPort{machine};
    PortTable table{PortPlatform::Linux, {}};
    Hooks hooks;
    DeviceLink link{ctx, devicePort, displayPort, table, machine.pump, hooks, hooks};
    TimingEngine engine{ctx, link, machine.pump, hooks};

    LinkHarness() {
        hooks.ctx = &ctx;
        hooks.link = &link;
        link.AttachEngine(engine);
    }
    static std::string Com(int n) { return PortTable::DefaultPath(PortPlatform::Linux, n); }
    FakeDevice& Silent(int com) { return machine.devices[Com(com)] = FakeDevice{}; }
    FakeDevice& Device(int com) { return machine.devices[Com(com)] = FakeDevice{true, true, 0.02, 17, {}, false}; }
    // The program's Timer1 handler.
    void Timer1() {
        link.Timer1Tick();
        engine.Timer1Tick();
    }
    void Tick(int t) { devicePort.Receive({248, t}); }
};

} // namespace qrt::test_device
