/*
 * Checks the speed and points logic behind the result panel. ComputeSpeed turns a finished run's
 * distance (centimetres) and time (hundredths of a second) into ctx.Speed, in hundredths of km/h
 * or of m/s, and writes the distance and speed texts into the panel. The click and setter
 * functions each change one input in ctx or the panel, and the tests expect those texts to be
 * recomputed at once. The points helpers turn a selected step into a signed 16-bit points value
 * that the buttons may change only in finish or break state.
 */
#include "display/Speed.h"

#include <gtest/gtest.h>
#include <limits>

namespace qrt {
namespace {

// Each test gets a fresh default RunContext and SpeedPanel, and results are read back from
// ctx.Speed and the panel labels.
class SpeedMeter : public ::testing::Test {
protected:
    RunContext ctx;
    SpeedPanel panel;

    // Puts the run into finish state with the given inputs and recomputes. Mode 1 measures from
    // start to stop, mode 2 from the last split to stop, and mps 1 switches the unit from km/h to
    // m/s.
    void Finish(std::int32_t distance, std::int32_t runTime, int mode = 1, int mps = 0) {
        ctx.RunState = RunState::Fin;
        ctx.Distance = distance;
        ctx.RunTime = runTime;
        ctx.SpeedMode = mode;
        ctx.SpeedInMps = mps;
        ComputeSpeed(ctx, panel);
    }
};

TEST_F(SpeedMeter, HundredMetresInTenSeconds) {
    // 10000 cm in 1000 hundredths is 10 m/s, which is 3600 hundredths of km/h or 1000 hundredths
    // of m/s.
    Finish(10000, 1000);
    EXPECT_EQ(ctx.Speed, 3600);
    EXPECT_EQ(panel.LabSF22, "36.00 km/h");
    Finish(10000, 1000, 1, 1);
    EXPECT_EQ(ctx.Speed, 1000);
    EXPECT_EQ(panel.LabSF22, "10.00 m/s");
    EXPECT_EQ(panel.LabSF21, "100m");
}

TEST_F(SpeedMeter, OneKilometreTruncatesMetresPerSecondBeforeConverting) {
    Finish(100000, 12345);
    EXPECT_EQ(ctx.Speed, 2916); // Int(10000000 / 12345) = 810, x 3.6
    EXPECT_EQ(panel.LabSF22, "29.16 km/h");
}

TEST_F(SpeedMeter, KilometresPerHourRoundToNearest) {
    // Each m/s value times 3.6 rounds to the nearest unit: 3.6 gives 4, 7.2 gives 7, 10.8 gives 11
    // and 14.4 gives 14.
    for (auto [mps, kmh] : {std::pair{1, 4}, {2, 7}, {3, 11}, {4, 14}, {5, 18}}) {
        Finish(mps, 100); // mps hundredths of a metre in one second
        EXPECT_EQ(ctx.Speed, kmh) << mps;
    }
    EXPECT_EQ(panel.LabSF22, "0.18 km/h");
}

TEST_F(SpeedMeter, SplitToStopUsesTheTimeAfterTheLastSplit) {
    ctx.LastSplit = 1000;
    // The split section is 2000 - 1000 = 1000 hundredths for 100 m, which gives 10.00 m/s.
    Finish(10000, 2000, 2, 1);
    EXPECT_EQ(ctx.Speed, 1000);
    ctx.LastSplit = 2000; // split equal to the end time: no section
    Finish(10000, 2000, 2, 1);
    EXPECT_EQ(ctx.Speed, 0);
    EXPECT_EQ(panel.LabSF22, "");
    ctx.LastSplit = 0; // no split at all
    Finish(10000, 2000, 2, 1);
    EXPECT_EQ(ctx.Speed, 0);
}

TEST_F(SpeedMeter, NoSpeedWithoutFinishModeOrTime) {
    // A valid result comes first, so the zeros below show a result being cleared and not one that
    // was simply never set.
    Finish(10000, 1000);
    ctx.RunState = RunState::Run;
    ComputeSpeed(ctx, panel);
    EXPECT_EQ(ctx.Speed, 0);
    EXPECT_EQ(panel.LabSF22, "");
    Finish(10000, 1000, 0);
    EXPECT_EQ(ctx.Speed, 0);
    Finish(10000, 0);
    EXPECT_EQ(ctx.Speed, 0);
    Finish(0, 1000);
    EXPECT_EQ(ctx.Speed, 0);
    // A zero distance still gets its distance text, while the speed stays empty.
    EXPECT_EQ(panel.LabSF21, "0m");
}

TEST_F(SpeedMeter, DistancesBeyondTheOld32BitProductStillCompute) {
    Finish(30000000, 1000, 1, 1); // 300 km in 10 s: 30000000 x 100 does not fit 32 bits
    EXPECT_EQ(ctx.Speed, 3000000);
    EXPECT_EQ(panel.LabSF22, "30000.00 m/s");
    // The largest distance in one hundredth of a second gives a speed far beyond 32 bits, so
    // ctx.Speed is expected to clamp.
    Finish(std::numeric_limits<std::int32_t>::max(), 1);
    EXPECT_EQ(ctx.Speed, std::numeric_limits<std::int32_t>::max()); // saturates, never wraps
}

TEST(SpeedTexts, DistanceShowsCentimetresOnlyWhenPresent) {
    EXPECT_EQ(DistanceText(10000), "100m");
    EXPECT_EQ(DistanceText(1250), "12.50m");
    EXPECT_EQ(DistanceText(1205), "12.05m");
    // Whole metres drop the fraction, and 9999900 is the largest distance the lists can give.
    EXPECT_EQ(DistanceText(9999900), "99999m");
    EXPECT_EQ(DistanceText(-350), "-3.50m");
}

TEST(SpeedTexts, ListsGiveCentimetresAndStayInTheirRange) {
    // The first index counts thousands of metres and the second single metres, so 1 and 250 give
    // 1250 m. The last case gives 99000 m, the same result as indexes 99 and 0.
    EXPECT_EQ(DistanceFromLists(1, 250), 125000);
    EXPECT_EQ(DistanceFromLists(99, 999), 9999900);
    EXPECT_EQ(DistanceFromLists(150, -4), 9900000);
}

TEST_F(SpeedMeter, DistanceListsAndRemoteDistanceRecompute) {
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 1000;
    ctx.SpeedMode = 1;
    // Selecting 100 in the distance list is expected to set 10000 cm and recompute, with the time
    // and mode already prepared for a speed.
    panel.Cmbsf22 = 100;
    ClickDistanceList(ctx, panel);
    EXPECT_EQ(ctx.Distance, 10000);
    EXPECT_EQ(panel.LabSF22, "36.00 km/h");
    // Remote distances arrive as 64-bit values. Values above the 32-bit range clamp to its
    // maximum, and negative values clamp to 0, which clears the speed text.
    SetRemoteDistance(ctx, panel, 5000000000LL);
    EXPECT_EQ(ctx.Distance, std::numeric_limits<std::int32_t>::max());
    SetRemoteDistance(ctx, panel, -20);
    EXPECT_EQ(ctx.Distance, 0);
    EXPECT_EQ(panel.LabSF22, "");
}

TEST_F(SpeedMeter, SpeedModeBoxesExcludeEachOther) {
    // Mode 0 leaves no speed at first. The split at 1000 gives mode 2 a section of 1000 hundredths
    // (36 km/h), while mode 1 uses all 2000 (18 km/h).
    Finish(10000, 2000, 0);
    ctx.LastSplit = 1000;
    ClickSpeedMode(ctx, panel, 2, true);
    EXPECT_EQ(ctx.SpeedMode, 2);
    EXPECT_EQ(panel.LabSF24, "Zwz");
    EXPECT_EQ(ctx.Speed, 3600);
    // Checking box 1 unchecks box 2, switches the labels and recomputes the speed.
    ClickSpeedMode(ctx, panel, 1, true);
    EXPECT_FALSE(panel.Chksf202);
    EXPECT_TRUE(panel.Chksf201);
    EXPECT_EQ(ctx.SpeedMode, 1);
    EXPECT_EQ(panel.LabSF24, "Sta");
    EXPECT_EQ(panel.LabSF25, "Stp");
    EXPECT_EQ(ctx.Speed, 1800);
    // Unchecking the active box leaves no mode, empty labels and no speed.
    ClickSpeedMode(ctx, panel, 1, false);
    EXPECT_EQ(ctx.SpeedMode, 0);
    EXPECT_EQ(panel.LabSF24, "");
    EXPECT_EQ(panel.LabSF25, "");
    EXPECT_EQ(ctx.Speed, 0);
}

TEST_F(SpeedMeter, UnitBoxSwitchesBetweenKmhAndMps) {
    Finish(10000, 1000);
    // Only the unit changes, so the same 10 m/s result is shown again in the other unit.
    ClickSpeedUnit(ctx, panel, true);
    EXPECT_EQ(ctx.SpeedInMps, 1);
    EXPECT_EQ(panel.LabSF22, "10.00 m/s");
    ClickSpeedUnit(ctx, panel, false);
    EXPECT_EQ(panel.LabSF22, "36.00 km/h");
}

class PointsCounter : public ::testing::Test {
protected:
    RunContext ctx;
    SpeedPanel panel;
};

TEST_F(PointsCounter, StepRowsCarryHundredTimesTheirSeconds) {
    // Row i carries (i + 1) x 100, capped at 2000 from row 19 on.
    EXPECT_EQ(PointsStepData(0), 100);
    EXPECT_EQ(PointsStepData(4), 500);
    EXPECT_EQ(PointsStepData(19), 2000);
    EXPECT_EQ(PointsStepData(25), 2000);
}

TEST_F(PointsCounter, ButtonsChangePointsOnlyInBreakAndFinish) {
    // Button 0 adds and button 1 subtracts the selected step, so 5 seconds counts as 5 points.
    panel.Cmbsf31 = 4; // "5 sec"
    ctx.RunState = RunState::Fin;
    EXPECT_TRUE(ClickPointsButton(ctx, panel, 0));
    EXPECT_EQ(ctx.Points, 5);
    EXPECT_EQ(panel.Label19, "5");
    ctx.RunState = RunState::Brk;
    EXPECT_TRUE(ClickPointsButton(ctx, panel, 1));
    EXPECT_TRUE(ClickPointsButton(ctx, panel, 1));
    EXPECT_EQ(ctx.Points, -5);
    EXPECT_EQ(panel.Label19, "-5");
    // Every other state refuses both buttons and leaves the points as they are.
    for (RunState s : {RunState::Run, RunState::Nul, RunState::Lap, RunState::Pre, RunState::Brd}) {
        ctx.RunState = s;
        EXPECT_FALSE(ClickPointsButton(ctx, panel, 0));
        EXPECT_FALSE(ClickPointsButton(ctx, panel, 1));
    }
    EXPECT_EQ(ctx.Points, -5);
}

TEST_F(PointsCounter, PlusIsRefusedWhenTheTimeWithTheStepReachesTheLimit) {
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 598500;
    EXPECT_FALSE(PointsAfterButton(ctx, 0, 1500)); // 600000 is not below 599999
    // 598500 + 1400 = 599900 stays below the limit, so the step is accepted as 14 points.
    EXPECT_EQ(PointsAfterButton(ctx, 0, 1400), 14);
    EXPECT_EQ(PointsAfterButton(ctx, 1, 1500), -15); // minus has no such limit
}

TEST_F(PointsCounter, PointsStayInsideTheirSixteenBitRange) {
    ctx.RunState = RunState::Fin;
    ctx.Points = 32760;
    // 32760 + 10 would pass 32767, so the click is refused, while + 7 reaches the limit exactly
    // and is accepted.
    EXPECT_FALSE(PointsAfterButton(ctx, 0, 1000));
    EXPECT_EQ(PointsAfterButton(ctx, 0, 700), 32767);
    ctx.Points = -32760;
    EXPECT_FALSE(PointsAfterButton(ctx, 1, 1000));
    // SetPoints clamps an out-of-range value instead of refusing it.
    SetPoints(ctx, panel, 100000);
    EXPECT_EQ(ctx.Points, 32767);
}

TEST_F(PointsCounter, PenaltyHundredthsDoNotOverflowAbove327Points) {
    // The product is formed wider than 16 bits, so 400 points give 40000 hundredths.
    EXPECT_EQ(PointsInHundredths(327), 32700);
    EXPECT_EQ(PointsInHundredths(400), 40000);
    EXPECT_EQ(PointsInHundredths(-3), -300);
}

TEST_F(PointsCounter, SetPointsRecomputesTheSpeedTexts) {
    ctx.RunState = RunState::Fin;
    ctx.Distance = 10000;
    ctx.RunTime = 1000;
    ctx.SpeedMode = 1;
    // Setting the points also redraws the distance and speed texts from the unchanged run.
    SetPoints(ctx, panel, 3);
    EXPECT_EQ(panel.Label19, "3");
    EXPECT_EQ(panel.LabSF21, "100m");
    EXPECT_EQ(panel.LabSF22, "36.00 km/h");
}

TEST_F(PointsCounter, ResetShowsTheClearedPointsAndNoSpeed) {
    ctx.RunState = RunState::Fin;
    ctx.Distance = 10000;
    ctx.RunTime = 1000;
    ctx.SpeedMode = 1;
    SetPoints(ctx, panel, 5);
    ctx.Points = 0; // what the Reset command does to the run
    // With the points zeroed by hand, ClearSpeedResult is expected to empty the speed text and
    // leave the points label at "0".
    ClearSpeedResult(panel);
    EXPECT_EQ(panel.LabSF22, "");
    EXPECT_EQ(panel.Label19, "0");
}

} // namespace
} // namespace qrt
