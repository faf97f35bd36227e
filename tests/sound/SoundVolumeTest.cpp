/*
 * These tests cover the conversion of a 1 to 100 volume into player units of hundredths of a
 * decibel, the reading of a volume from text, and the pixel geometry of the volume slider. Volume
 * 100 gives 0, and volume 1 gives -8000.
 */
#include "sound/SoundVolume.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

TEST(PlayerVolumeFor, FollowsTheLogarithmicTable) {
    const std::pair<int, int> cases[] = {
        {100, 0}, {99, -18}, {50, -1205}, {10, -4000}, {9, -4184}, {2, -6796}, {1, -8000},
    };
    for (const auto& [volume, player] : cases) {
        EXPECT_EQ(PlayerVolumeFor(volume), player) << "volume " << volume;
    }
}

TEST(PlayerVolumeFor, OutOfRangeVolumesStayInsideThePlayerRange) {
    // Inputs outside 1 to 100 are clamped to the ends of the player range.
    EXPECT_EQ(PlayerVolumeFor(0), -8000);
    EXPECT_EQ(PlayerVolumeFor(-5), -8000);
    EXPECT_EQ(PlayerVolumeFor(101), 0);
    EXPECT_EQ(PlayerVolumeFor(999), 0);
}

TEST(PlayerVolumeFor, RisesWithTheVolume) {
    for (int v = 2; v <= 100; ++v) {
        EXPECT_GT(PlayerVolumeFor(v), PlayerVolumeFor(v - 1)) << "volume " << v;
    }
}

TEST(VolumeFromText, ReadsTheLeadingNumber) {
    EXPECT_EQ(VolumeFromText("50"), 50);
    EXPECT_EQ(VolumeFromText("007"), 7);
    EXPECT_EQ(VolumeFromText(" 12x"), 12);
    // Leading blanks are skipped, but text that starts with any other non-digit gives 0.
    EXPECT_EQ(VolumeFromText("x12"), 0);
    EXPECT_EQ(VolumeFromText(""), 0);
    // Digits beyond the int range saturate at the largest int instead of wrapping.
    EXPECT_EQ(VolumeFromText("99999999999999999999"), 2147483647);
}

TEST(VolumeSlider, TopGivesHundredAndBottomGivesOne) {
    const VolumeSlider slider;
    EXPECT_EQ(slider.VolumeAt(240), 100);
    // The groove runs from knob top 240 to knob top 1320 (240 + 1215 - 135), with volume 100 at
    // the top.
    EXPECT_EQ(slider.VolumeAt(240 + 1215 - 135), 1);
    EXPECT_EQ(PlayerVolumeFor(slider.VolumeAt(240)), 0);
    EXPECT_EQ(PlayerVolumeFor(slider.VolumeAt(1320)), -8000);
}

TEST(VolumeSlider, KnobTopForShowsThatVolume) {
    const VolumeSlider slider;
    for (int v = 1; v <= 100; ++v) {
        EXPECT_EQ(slider.VolumeAt(slider.KnobTopFor(v)), v) << "volume " << v;
    }
}

TEST(VolumeSlider, DragPastTheGrooveStopsAtItsEnds) {
    const VolumeSlider slider;
    // The knob moves by the mouse's change of position: 50 - 60 = -10 from 240 would give 230,
    // which is clamped to 240.
    EXPECT_EQ(slider.DragTo(240, 50, 60), 240);   // would go 10 above the groove
    EXPECT_EQ(slider.DragTo(1320, 70, 60), 1320); // would go 10 below it
    // 100 - 60 = +40 moves the knob from 500 to 540, inside the groove.
    EXPECT_EQ(slider.DragTo(500, 100, 60), 540);
    EXPECT_EQ(slider.DragTo(250, 50, 60), 240);
    // A fast drag from the start position, whose distance to either end is no whole number of
    // pixels, still reaches both ends.
    const int start = slider.KnobTopFor(50);
    EXPECT_EQ(slider.VolumeAt(slider.DragTo(start, 60 + 36 * 15, 60)), 1);
    EXPECT_EQ(slider.VolumeAt(slider.DragTo(start, 60 - 37 * 15, 60)), 100);
}

} // namespace
} // namespace qrt
