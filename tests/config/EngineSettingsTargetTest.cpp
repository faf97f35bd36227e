/*
 * Runs stored settings through ApplySettings into an EngineSettingsTarget and checks that they
 * land in the TimingEngine's RunContext as well as in the recorded window controls. The fixture
 * wires a fake line, pump and hooks to the engine. PrepareFirstStart fills the store before
 * ApplySettings reads it.
 */
#include "config/EngineSettingsTarget.h"

#include <gtest/gtest.h>

#include "config/Settings.h"
#include "engine/EngineHarness.h"

namespace qrt {
namespace {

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
    // Points the hooks at the fixture's context once every member has been built.
    EngineSettingsTargetTest() { hooks.ctx = &ctx; }

    // Declaration order matters here. ctx, line, pump and hooks must exist before engine, and
    // engine and windows before target, because each is handed by reference to the next.
    RunContext ctx;
    test_engine::FakeLine line;
    test_engine::FakePump pump;
    test_engine::RecordingHooks hooks;
    TimingEngine engine{ctx, line, pump, hooks};
    SettingsRecorder windows;
    EngineSettingsTarget target{engine, windows};
};

TEST_F(EngineSettingsTargetTest, FirstStartDefaultsReachTheEngine) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    PrepareFirstStart(store, Env(), 8, 0, 0);
    ApplySettings(store, Env(), codec, target);
    EXPECT_EQ(ctx.BarrierRoles[0], (BarrierRole{true, false, false}));
    EXPECT_EQ(ctx.BarrierRoles[2], (BarrierRole{false, false, true}));
    // Two bits per barrier, with role 1 for start, 2 for stop and 3 for split: LS-A starts, LS-B
    // stops and LS-C splits.
    EXPECT_EQ(ctx.RoleBits, 1 | (2 << 2) | (3 << 4));
    EXPECT_FALSE(ctx.StartStopBarrier);
    EXPECT_EQ(ctx.StartStopLockTime, 400); // Combo3 row 3: 4 sec
    EXPECT_EQ(ctx.AutoResetTime, 400);
    EXPECT_EQ(ctx.Options.CountdownIndex, 1);
    EXPECT_EQ(ctx.Options.SplitHoldIndex, 1);
    EXPECT_EQ(windows.Settings().Combo3, 3);
}

TEST_F(EngineSettingsTargetTest, StoredRestartStaysOffBesideAStartStopBarrier) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    PrepareFirstStart(store, Env(), 8, 0, 0);
    store.Set("data02", "110000001");     // LS-A start together with stop
    store.Set("data03", "0111001110100"); // Auto Reset, Auto Freig., RE-Start on
    ApplySettings(store, Env(), codec, target);
    EXPECT_TRUE(ctx.StartStopBarrier);
    // RE-Start is ticked in data03 but is cleared, both in the engine and in the recorded Check07,
    // because LS-A also stops.
    EXPECT_FALSE(ctx.RestartEnabled);
    EXPECT_EQ(windows.Settings().Check07, 0);
    EXPECT_TRUE(ctx.AutoResetEnabled);
    EXPECT_TRUE(ctx.AutoReleaseEnabled);
    EXPECT_TRUE(ctx.Ui.Label7Visible);
}

} // namespace
} // namespace qrt
