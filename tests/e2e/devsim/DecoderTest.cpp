// The device's view of the PC's bytes: commands, display frames and resynchronisation.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lib/FrameView.h"
#include "lib/PcDecoder.h"

namespace qrt::devsim {
namespace {

// Each call uses a fresh decoder and a single Feed. The Flush afterwards reports any command or
// frame still open at the end, which is how "UnfinishedCommandAtTheEnd" gets its "skipped: 233".
// Every event is then turned into its description text, so each case compares a plain list of
// strings in order. The role defaults to the device port.
std::vector<std::string> Decode(const std::vector<std::uint8_t>& bytes, PortRole role = PortRole::Device) {
    PcDecoder decoder(role);
    std::vector<PcEvent> events;
    decoder.Feed(bytes, events);
    decoder.Flush(events);
    std::vector<std::string> texts;
    for (const PcEvent& e : events) {
        texts.push_back(DescribePcEvent(e));
    }
    return texts;
}

// Name becomes the gtest parameter name through the lambda that ends the instantiation, so each
// Name must be unique and must be a valid test-name identifier.
struct DecodeCase {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    std::vector<std::string> Expected;
};

class DeviceDecoding : public ::testing::TestWithParam<DecodeCase> {};

// The whole event list must match: its order, its count and each description.
TEST_P(DeviceDecoding, GivesTheGoldenEvents) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(Decode(c.Bytes), c.Expected);
}

// These cases show the rules the decoder keeps. Inside a frame, command values such as 255, 240
// and 232, and even the start byte 2, are only content, and only the end mark 3 closes the frame.
// Consecutive stray bytes come out as one "skipped" event. A command byte that is followed by
// another command gives way to it. An unfinished frame is decoded again from its second byte.
INSTANTIATE_TEST_SUITE_P(
    Golden, DeviceDecoding,
    ::testing::Values(
        DecodeCase{"ConnectionSequence",
                   {255, 240, 4, 241, 5, 232, 1, 238, 1, 233, 9},
                   {"Probe", "SetTime 4 (100 ms)", "ReleaseTime 5 (500 ms)", "State 1 (reset)",
                    "Light 1 (dim 0, start not released)", "Roles 9 (A start, B stop, C none)"}},
        DecodeCase{"StateReports",
                   {238, 14, 232, 0, 238, 13, 232, 2, 232, 4, 232, 3},
                   {"Light 14 (dim 12, start released)", "State 0 (released or finished)",
                    "Light 13 (dim 12, start not released)", "State 2 (running)", "State 4 (paused)",
                    "State 3 (unknown)"}},
        DecodeCase{"OutOfRangeValuesAreNamed",
                   {240, 21, 241, 51, 238, 3, 238, 33, 233, 63},
                   {"SetTime 21 (out of range 0..20)", "ReleaseTime 51 (out of range 0..50)",
                    "Light 3 (unknown)", "Light 33 (unknown)",
                    "Roles 63 (A split/combined, B split/combined, C split/combined)"}},
        DecodeCase{"ReadyFrameOfOneModule", {239, 2, 32, 32, 32, 239, 48, 48, 48, 3}, {"frame: [   0.00]"}},
        DecodeCase{"RunningTimeWithColonAndPoint",
                   {239, 2, 32, 32, 32, 32, 32, 32, 32, 159, 49, 50, 239, 51, 52, 115, 3},
                   {"frame: [      ] [ 1:23.4s]"}},
        DecodeCase{
            "ContentMayHoldCommandValuesAndTwo", {239, 2, 255, 240, 2, 232, 250, 65, 3}, {"frame: [ÿð?èúA]"}},
        DecodeCase{"EmptyFrame", {239, 2, 3}, {"frame: (no positions)"}},
        DecodeCase{"StrayDataBytesAreSkippedTogether", {7, 9, 11, 255}, {"skipped: 7 9 11", "Probe"}},
        DecodeCase{"CommandWithoutDataGivesWayToTheNextCommand",
                   {240, 241, 5},
                   {"skipped: 240", "ReleaseTime 5 (500 ms)"}},
        DecodeCase{"UnknownCommandBytesAreSkipped",
                   {248, 250, 43, 232, 1},
                   {"skipped: 248 250 43", "State 1 (reset)"}},
        DecodeCase{"LeadWithoutFrameStartResynchronises",
                   {239, 232, 2, 239, 239, 2, 49, 3},
                   {"skipped: 239", "State 2 (running)", "skipped: 239", "frame: [1] (1 position)"}},
        DecodeCase{"FrameWithoutLeadOnTheDevicePortIsNotAFrame",
                   {2, 49, 3, 232, 1},
                   {"skipped: 2 49 3", "State 1 (reset)"}},
        DecodeCase{"UnfinishedCommandAtTheEnd", {233}, {"skipped: 233"}},
        DecodeCase{"UnfinishedFrameIsDecodedAgainFromItsSecondByte",
                   {239, 2, 49, 232, 4},
                   {"skipped: 239 2 49", "State 4 (paused)"}}),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return std::string(param.param.Name); });

// On the display port a frame needs no 239 lead, and a 239 inside it is a marker. Command bytes
// between frames (255 232 1) are skipped as one event, not decoded.
TEST(DisplayPortDecoding, TakesFramesWithoutLeadAndSkipsEverythingElse) {
    EXPECT_EQ(
        Decode({2, 32, 32, 32, 239, 48, 48, 48, 3, 255, 232, 1, 2, 65, 3}, PortRole::Display),
        (std::vector<std::string>{"frame: [   0.00]", "skipped: 255 232 1", "frame: [A] (1 position)"}));
}

// On the display port a 239 in front of the start byte is not a lead, so it is skipped on its own
// and the frame after it still decodes.
TEST(DisplayPortDecoding, LeadByteOutsideAFrameIsSkipped) {
    EXPECT_EQ(Decode({239, 2, 66, 3}, PortRole::Display),
              (std::vector<std::string>{"skipped: 239", "frame: [B] (1 position)"}));
}

// Feeding byte by byte must give exactly the same events as one Feed. No Flush is called, so the
// final 232 2 must complete as soon as its data byte arrives.
TEST(Decoder, SplitAcrossFeedsGivesTheSameEvents) {
    const std::vector<std::uint8_t> bytes = {255, 240, 4,  239, 2,   32, 159, 49,
                                             50,  239, 51, 52,  115, 3,  232, 2};
    PcDecoder decoder;
    std::vector<PcEvent> byByte;
    for (std::uint8_t b : bytes) {
        decoder.Feed(std::span<const std::uint8_t>(&b, 1), byByte);
    }
    PcDecoder whole;
    std::vector<PcEvent> atOnce;
    whole.Feed(bytes, atOnce);
    EXPECT_EQ(byByte, atOnce);
    // The count is checked first because the next line indexes [2]. The four events are the probe,
    // the set-time command, the frame and the state.
    ASSERT_EQ(atOnce.size(), 4u);
    EXPECT_EQ(atOnce[2].Kind, PcEventKind::Frame);
    // Idle is checked on the decoder that was fed byte by byte. It shows that nothing stays
    // buffered after the last complete message.
    EXPECT_TRUE(decoder.Idle());
}

TEST(Decoder, FrameWithoutEndMarkIsGivenUpAndTheCommandsInsideAreFound) {
    // A stray 239, 2 swallows what follows until the content limit; the commands in it come back.
    std::vector<std::uint8_t> bytes = {239, 2};
    // kMaxFrameContent / 2 + 1 pairs put more bytes behind the frame header than the content limit
    // allows. The decoder must therefore abandon the frame and re-decode what it swallowed.
    for (std::size_t i = 0; i < kMaxFrameContent / 2 + 1; ++i) {
        bytes.push_back(232);
        bytes.push_back(1);
    }
    PcDecoder decoder;
    std::vector<PcEvent> events;
    decoder.Feed(bytes, events);
    decoder.Flush(events);
    // skipped adds up bytes, not events. The expected 2 is the lead 239 and the start byte 2,
    // whether they are reported in one event or in two.
    std::size_t states = 0;
    std::size_t skipped = 0;
    for (const PcEvent& e : events) {
        states += e.Kind == PcEventKind::State ? 1 : 0;
        skipped += e.Kind == PcEventKind::Skipped ? e.Bytes.size() : 0;
    }
    // Every 232 1 pair inside the abandoned frame must come back as a State event, so none is lost
    // to the abandoned frame.
    EXPECT_EQ(states, kMaxFrameContent / 2 + 1);
    EXPECT_EQ(skipped, 2u); // the 239 and the 2
    EXPECT_TRUE(decoder.Idle());
}

TEST(Decoder, ArbitraryBytesNeverLeaveItStuck) {
    // Every byte value in every position: afterwards a clean message must decode normally.
    PcDecoder decoder;
    std::vector<PcEvent> events;
    // A fixed-seed linear congruential generator makes the noise the same on every run. Shifting
    // right by 16 takes the higher bits, which vary more than the low ones.
    std::uint32_t seed = 12345;
    std::vector<std::uint8_t> noise;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    // Flush and clear discard whatever the noise left behind. The clean 232 1 that follows must
    // then give exactly one event without any further Flush.
    decoder.Feed(noise, events);
    decoder.Flush(events);
    events.clear();
    const std::vector<std::uint8_t> clean = {232, 1};
    decoder.Feed(clean, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(DescribePcEvent(events[0]), "State 1 (reset)");
}

struct ViewCase {
    std::vector<std::uint8_t> Content;
    std::string Text;
};

class FrameViews : public ::testing::TestWithParam<ViewCase> {};

// ViewFrame takes frame content without the start byte and the end mark. A 239 (point) or 159
// (colon) belongs to the character after it and is shown behind that character. For example, 49
// 239 50 becomes "12." and not "1.2". Six positions fill one module, and a shorter frame gets a
// position count. A marker with no character after it is reported as dangling.
TEST_P(FrameViews, ShowSignsAfterTheirCharacter) {
    EXPECT_EQ(ViewFrame(GetParam().Content).Text(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Golden, FrameViews,
    ::testing::Values(ViewCase{{45, 32, 49, 239, 50, 51, 115}, "[- 12.3s]"},       // countdown 12.34 s
                      ViewCase{{159, 118, 32, 51, 239, 54, 48, 48}, "[v: 36.00]"}, // speed
                      ViewCase{{49, 239, 50, 51, 52, 115, 32}, "[12.34s ]"},
                      ViewCase{{48, 159, 49, 48, 239, 50, 51, 52}, "[01:02.34]"}, // long result form
                      ViewCase{{65, 159, 66, 67, 239, 68, 69, 70}, "[AB:CD.EF]"},
                      ViewCase{{66, 114, 101, 97, 107, 32}, "[Break ]"},
                      ViewCase{{72, 252, 104, 110, 101, 128}, "[Hühne€]"},
                      ViewCase{{1, 127, 129, 65, 66, 67}, "[???ABC]"},
                      ViewCase{{90, 101, 105, 116, 32, 32, 32, 32, 49, 239, 50, 51, 115},
                               "[Zeit  ] [  12.3s]"},
                      ViewCase{{49, 50, 239}, "[12] (2 positions) (dangling marker)"}));

// Markers take no position of their own, so eight bytes give six positions, which make exactly one
// module. The point and colon flags sit on the character that follows each marker.
TEST(FrameView, KeepsPointAndColonPerPosition) {
    const FrameView view = ViewFrame(std::vector<std::uint8_t>{32, 159, 49, 50, 239, 51, 52, 115});
    ASSERT_EQ(view.Positions.size(), 6u);
    EXPECT_EQ(view.Positions[1], (DisplayPosition{'1', false, true}));
    EXPECT_EQ(view.Positions[3], (DisplayPosition{'3', true, false}));
    EXPECT_EQ(view.ModuleCount(), 1u);
}

} // namespace
} // namespace qrt::devsim
