#include "config/EngineSettingsTarget.h"

#include <gtest/gtest.h>
#include <vector>

#include "config/Settings.h"

namespace qrt {
namespace {

struct OpenLine : DeviceLine {
    std::vector<std::uint8_t> Written;
    bool IsOpen() const override { return true; }
    void Write(std::span<const std::uint8_t> bytes) override {
        Written.insert(Written.end(), bytes.begin(), bytes.end());
    }
};
struct NoPump : EventPump {
    void ProcessPendingEvents() override {}
    void BusyWait(double) override {}
    double NowSeconds() override { return 0.0; }
};
struct NoHooks : EngineHooks {
    void RefreshDisplay() override {}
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

class EngineSettingsTargetTest : public ::testing::Test {
protected:
    SettingsEnvironment Env() {
        SettingsEnvironment env;
        env.ScreenWidth = 28800;
        env.ScreenHeight = 16200;
        env.DefaultExportFolder = "/tmp/QRT701";
        env.SoundFileExists = [](const std::string&) { return true; };
        return env;
    }
    RunContext ctx;
    OpenLine line;
    NoPump pump;
    NoHooks hooks;
    TimingEngine engine{ctx, line, pump, hooks};
    SettingsRecorder windows;
    EngineSettingsTarget target{engine, windows};
};

TEST_F(EngineSettingsTargetTest, FirstStartDefaultsReachTheEngine) {
    MemorySettingsStore store;
    PrepareFirstStart(store, Env(), 8, 0, 0);
    ApplySettings(store, Env(), target);
    EXPECT_EQ(ctx.BarrierRoles[0], (BarrierRole{true, false, false}));
    EXPECT_EQ(ctx.BarrierRoles[2], (BarrierRole{false, false, true}));
    EXPECT_EQ(ctx.RoleBits, 1 | (2 << 2) | (3 << 4));
    EXPECT_FALSE(ctx.StartStopBarrier);
    EXPECT_EQ(ctx.StartStopLockTime, 400); // Combo3 row 3: 4 sec
    EXPECT_EQ(ctx.AutoResetTime, 400);
    EXPECT_EQ(ctx.Options.CountdownIndex, 1);
    EXPECT_EQ(ctx.Options.SplitHoldIndex, 1);
    EXPECT_EQ(windows.Settings().Combo3, 3);
}

TEST_F(EngineSettingsTargetTest, StoredRestartStaysOffBesideAStartStopBarrier) {
    MemorySettingsStore store;
    PrepareFirstStart(store, Env(), 8, 0, 0);
    store.Set("data02", "110000001");     // LS-A start together with stop
    store.Set("data03", "0111001110100"); // Auto Reset, Auto Freig., RE-Start on
    ApplySettings(store, Env(), target);
    EXPECT_TRUE(ctx.StartStopBarrier);
    EXPECT_FALSE(ctx.RestartEnabled);
    EXPECT_EQ(windows.Settings().Check07, 0);
    EXPECT_TRUE(ctx.AutoResetEnabled);
    EXPECT_TRUE(ctx.AutoReleaseEnabled);
    EXPECT_TRUE(ctx.Ui.Label7Visible);
}

} // namespace
} // namespace qrt
