// Where the audience window goes beside the main window's screen, and how its 16:10 design fits a
// screen of another shape.

#include "display/MonitorPlacement.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

const PixelRect kLaptop{0, 0, 1440, 900};
const PixelRect kBeamer{1440, 0, 1920, 1080};
const PixelRect kLeftBeamer{-1920, 0, 1920, 1080};

struct PlacementCase {
    const char* name;
    std::vector<PixelRect> screens;
    PixelRect main;
    MonitorSide side;
    MonitorPlacement expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, ChoosesTheScreenBesideTheMainOne) {
    const auto& c = GetParam();
    EXPECT_EQ(PlaceSecondMonitor(c.screens, c.main, c.side), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"RightOfTheLaptop", {kLaptop, kBeamer}, kLaptop, MonitorSide::Right, {kBeamer, 1}},
        PlacementCase{"LeftOfTheBeamer", {kLaptop, kBeamer}, kBeamer, MonitorSide::Left, {kLaptop, 0}},
        // Nothing on that side: its own width left of the main screen, or just past it, at the top.
        PlacementCase{
            "NothingLeft", {kLaptop, kBeamer}, kLaptop, MonitorSide::Left, {{-1440, 0, 1440, 900}, -1}},
        PlacementCase{"NothingRight", {kLaptop}, kLaptop, MonitorSide::Right, {{1440, 0, 1440, 900}, -1}},
        PlacementCase{"NothingRightOfTheBeamer",
                      {kLaptop, kBeamer},
                      kBeamer,
                      MonitorSide::Right,
                      {{3360, 0, 1440, 900}, -1}},
        PlacementCase{
            "BeamerLeftOfTheLaptop", {kLaptop, kLeftBeamer}, kLaptop, MonitorSide::Left, {kLeftBeamer, 1}},
        // Three screens in a row: the neighbour, not the far one.
        PlacementCase{"NearestOfTwoOnTheRight",
                      {{3360, 0, 1280, 1024}, kLaptop, kBeamer},
                      kLaptop,
                      MonitorSide::Right,
                      {kBeamer, 2}},
        // A screen above the main one is neither left nor right; mirrored screens overlap it.
        PlacementCase{"AboveIsNotBeside",
                      {kLaptop, {0, -1080, 1920, 1080}},
                      kLaptop,
                      MonitorSide::Right,
                      {{1440, 0, 1440, 900}, -1}},
        PlacementCase{"MirroredIsNotBeside",
                      {kLaptop, kLaptop},
                      kLaptop,
                      MonitorSide::Left,
                      {{-1440, 0, 1440, 900}, -1}},
        // Two equally near: the one sharing more rows with the main screen.
        PlacementCase{"SameGapMoreSharedRows",
                      {kLaptop, {1440, 700, 1024, 768}, {1440, -100, 1024, 768}},
                      kLaptop,
                      MonitorSide::Right,
                      {{1440, -100, 1024, 768}, 2}},
        PlacementCase{"NoScreensAtAll", {}, kLaptop, MonitorSide::Right, {{1440, 0, 1440, 900}, -1}}),
    [](const ::testing::TestParamInfo<PlacementCase>& i) { return std::string(i.param.name); });

TEST(DesignFit, AWideScreenShowsTheDesignFullHeightAndCentred) {
    const DesignFit fit = FitDesign(1920, 1080);
    EXPECT_DOUBLE_EQ(fit.Scale, 1.2);
    EXPECT_EQ(fit.Area, (PixelRect{96, 0, 1728, 1080}));
}

TEST(DesignFit, TheDesignSizeFitsExactly) {
    const DesignFit fit = FitDesign(1440, 900);
    EXPECT_DOUBLE_EQ(fit.Scale, 1.0);
    EXPECT_EQ(fit.Area, (PixelRect{0, 0, 1440, 900}));
}

TEST(DesignFit, ATallScreenGetsBarsAboveAndBelow) {
    const DesignFit fit = FitDesign(1280, 1024);
    EXPECT_DOUBLE_EQ(fit.Scale, 1280.0 / 1440.0);
    EXPECT_EQ(fit.Area, (PixelRect{0, 112, 1280, 800}));
}

TEST(DesignFit, NoSizeNoScale) {
    EXPECT_EQ(FitDesign(0, 900).Scale, 0.0);
    EXPECT_EQ(FitDesign(1440, -1).Scale, 0.0);
}

TEST(DesignFit, ScaledControlsKeepMeetingWhereTheyMet) {
    // dig1 and dig2 overlap by 15 twips at design size; scaled, they still do, never leaving a gap.
    const double scale = 1.2;
    const PixelRect dig1 = ScaledRect(-60, -960, 3615, 8655, scale);
    const PixelRect dig2 = ScaledRect(3540, -960, 3615, 8655, scale);
    EXPECT_GE(dig1.Right(), dig2.Left);
    EXPECT_EQ(ScaledRect(0, 600, 21615, 5175, 1.0), (PixelRect{0, 40, 1441, 345}));
    EXPECT_EQ(ScaledEdge(-60, 1.0), -4);
    // 320.25 pt is 427 pixels at 96 dots per inch, 512 on a 1920 x 1080 screen.
    EXPECT_EQ(ScaledFontPixels(320.25, 1.0), 427);
    EXPECT_EQ(ScaledFontPixels(320.25, 1.2), 512);
    EXPECT_EQ(ScaledFontPixels(60, 0.001), 1);
}

} // namespace
} // namespace qrt
