// The recipe of the shipped event sounds, the tones made from it and the .wav files written.

#include "lib/SoundRecipe.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace qrt::soundgen {
namespace {

// Reads four bytes from `at` as a little-endian 32-bit value, low byte first; the top byte is
// widened to 32 bits before the shift by 24, so a byte of 0x80 or more lands in bit 31 and not in
// the sign of an int. The caller must keep at + 3 inside the buffer.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Two bytes at `at`, little-endian; the bytes 0xFF, 0xFF give 0xFFFF, which is how the sample -1
// reads back further down.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// The four bytes from `at` as text, for the chunk tags of the header such as "RIFF" or "fmt ".
std::string Text(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4));
}

// Covers a full-line comment, an empty line, a trailing # comment, tab separators and a CRLF line
// end in one recipe.
TEST(SoundRecipe, ReadsNamesAndTonesAndSkipsComments) {
    const auto recipe = ParseRecipe("# the sounds\n"
                                    "\n"
                                    "start.wav   1320x450   # long\n"
                                    "\tstopp.wav\t1040x150 0x80 1040x150\r\n");
    ASSERT_EQ(recipe.Error, "");
    ASSERT_EQ(recipe.Sounds.size(), 2u);
    EXPECT_EQ(recipe.Sounds[0].FileName, "start.wav");
    ASSERT_EQ(recipe.Sounds[0].Tones.size(), 1u);
    EXPECT_EQ(recipe.Sounds[0].Tones[0].FrequencyHz, 1320);
    EXPECT_EQ(recipe.Sounds[0].Tones[0].LengthMs, 450);
    EXPECT_EQ(recipe.Sounds[1].FileName, "stopp.wav");
    // LengthMs adds up the tone lengths: 150 + 80 + 150 = 380.
    EXPECT_EQ(LengthMs(recipe.Sounds[1].Tones), 380);
    // "0x80" is a tone of 0 Hz for 80 ms, a pause, not a hexadecimal number.
    EXPECT_EQ(recipe.Sounds[1].Tones[1].FrequencyHz, 0);
}

// Each case names the line and the offending word, and no sounds come back even when earlier lines
// were good, as in the first and fifth cases.
TEST(SoundRecipe, BadLinesAreNamedAndGiveNoSounds) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"a.wav 440x100\nb.wav\n", "line 2: 'b.wav' has no tones"},
        {"a.mp3 440x100\n", "line 1: 'a.mp3' is no plain .wav name (a-z, 0-9, '-', '_', '.')"},
        {"../a.wav 440x100\n", "line 1: '../a.wav' is no plain .wav name (a-z, 0-9, '-', '_', '.')"},
        {"Start.wav 440x100\n", "line 1: 'Start.wav' is no plain .wav name (a-z, 0-9, '-', '_', '.')"},
        {"a.wav 440x100\na.wav 440x100\n", "line 2: 'a.wav' twice"},
        {"a.wav 440-100\n", "line 1: '440-100' is no tone (Hz x ms)"},
        {"a.wav 440x\n", "line 1: '440x' is no tone (Hz x ms)"},
        {"a.wav 10x100\n", "line 1: frequency 10 Hz outside 20..4410"},
        {"a.wav 5000x100\n", "line 1: frequency 5000 Hz outside 20..4410"},
        {"a.wav 440x0\n", "line 1: length 0 ms outside 1..5000"},
        {"a.wav 440x5001\n", "line 1: length 5001 ms outside 1..5000"},
    };
    for (const auto& c : cases) {
        const auto recipe = ParseRecipe(c.text);
        // Streaming the input text shows which case failed.
        EXPECT_EQ(recipe.Error, c.error) << c.text;
        EXPECT_TRUE(recipe.Sounds.empty()) << c.text;
    }
}

TEST(SoundSynthesis, ToneFadesInAndOutAndStaysBelowFullScale) {
    const auto samples = Synthesize({{880, 120}});
    // One sample per 1/kSampleRate s, so 120 ms give kSampleRate * 120 / 1000 samples, rounded
    // down by the integer division.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(kSampleRate * 120 / 1000));
    // Silent at both ends, so the sound starts and stops without a click.
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
    int peak = 0;
    for (const auto s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The peak may exceed the truncated kAmplitude * 32767 by one, to allow for rounding of the
    // samples.
    EXPECT_LE(peak, static_cast<int>(kAmplitude * 32767) + 1);
    // Reaching at least 95 % of the amplitude shows that the fade covers only the edges, not the
    // whole tone.
    EXPECT_GE(peak, static_cast<int>(kAmplitude * 32767 * 0.95));
    // The first few milliseconds rise slowly instead of jumping to the full tone.
    int earlyPeak = 0;
    // kSampleRate / 1000 samples make up the first millisecond; their peak must stay under a
    // quarter of the tone's.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kSampleRate / 1000); ++i)
        earlyPeak = std::max(earlyPeak, std::abs(static_cast<int>(samples[i])));
    EXPECT_LT(earlyPeak, peak / 4);
}

TEST(SoundSynthesis, PauseIsSilentAndTonesFollowInOrder) {
    const auto samples = Synthesize({{1000, 10}, {0, 20}, {1000, 10}});
    // `tone` is the sample count of 10 ms; the 20 ms pause takes two of them, so the sound is 4 *
    // tone long and indices tone up to 3 * tone - 1 are the pause.
    const std::size_t tone = kSampleRate * 10 / 1000;
    ASSERT_EQ(samples.size(), 4 * tone);
    for (std::size_t i = tone; i < 3 * tone; ++i)
        ASSERT_EQ(samples[i], 0) << i;
    // Both tones are there around the pause.
    EXPECT_NE(samples[tone / 2], 0);
    // The middle of the last tone, away from its fade in and out.
    EXPECT_NE(samples[3 * tone + tone / 2], 0);
}

TEST(WavFile, HeaderDescribesMono16BitPcm) {
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768};
    // Five 16-bit samples make 10 data bytes after the 44-byte header.
    const auto wav = WavFile(samples, 11025);
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(Text(wav, 0), "RIFF");
    // The RIFF size counts everything after its own field, so the file size less the tag and the
    // size field, 8 bytes.
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Text(wav, 8), "WAVE");
    EXPECT_EQ(Text(wav, 12), "fmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1u);     // PCM
    EXPECT_EQ(U16(wav, 22), 1u);     // mono
    EXPECT_EQ(U32(wav, 24), 11025u); // sample rate
    // 11025 frames a second times 2 bytes a frame gives 22050.
    EXPECT_EQ(U32(wav, 28), 22050u); // bytes per second
    EXPECT_EQ(U16(wav, 32), 2u);     // bytes per frame
    EXPECT_EQ(U16(wav, 34), 16u);    // bits per sample
    EXPECT_EQ(Text(wav, 36), "data");
    EXPECT_EQ(U32(wav, 40), 10u);
    // Little-endian samples.
    EXPECT_EQ(U16(wav, 44 + 2), 1u);
    // -1 in two's complement reads back as 0xFFFF; -32768 below reads as 0x8000.
    EXPECT_EQ(U16(wav, 44 + 4), 0xFFFFu);
    EXPECT_EQ(U16(wav, 44 + 6), 0x7FFFu);
    EXPECT_EQ(U16(wav, 44 + 8), 0x8000u);
}

// The recipe the build uses: good, and every sound short enough that the beeps of successive
// countdown seconds never run into each other, and small.
TEST(ShippedSounds, RecipeIsGoodAndEverySoundIsShort) {
    // QRT_SOUND_RECIPE is the path of the recipe file that the build turns into sounds.
    std::ifstream in(QRT_SOUND_RECIPE);
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator keep this a variable definition rather than
    // a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto recipe = ParseRecipe(text);
    ASSERT_EQ(recipe.Error, "");
    ASSERT_FALSE(recipe.Sounds.empty());
    for (const auto& sound : recipe.Sounds) {
        EXPECT_LT(LengthMs(sound.Tones), 800) << sound.FileName;
        // WavFile without a rate here; each file must stay under 16 KiB.
        EXPECT_LT(WavFile(Synthesize(sound.Tones)).size(), 16u * 1024u) << sound.FileName;
    }
}

} // namespace
} // namespace qrt::soundgen
