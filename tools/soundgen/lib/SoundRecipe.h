#pragma once
// The program's own event sounds, made from a recipe of sine tones. Each line of the recipe names
// a .wav file and the tones it holds, one after the other:
//     start.wav      1320x450
//     stopp.wav      1040x150 0x80 1040x150
// A tone is its frequency in Hz, "x", and its length in milliseconds; frequency 0 is a pause. "#"
// starts a comment. Every tone fades in and out over a few milliseconds, so that it starts and
// ends without a click. The files are 16-bit PCM, mono, at a low sample rate: a few KiB each.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrt::soundgen {

struct Tone {
    int FrequencyHz = 0; // 0: silence
    int LengthMs = 0;
};

struct SoundSpec {
    std::string FileName; // a bare name ending in ".wav"
    std::vector<Tone> Tones;
};

struct Recipe {
    std::vector<SoundSpec> Sounds;
    std::string Error; // "line N: ..." for the first bad line; empty when the recipe is good
};

inline constexpr int kSampleRate = 11025;
inline constexpr double kAmplitude = 0.5; // of full scale: -6 dB, loud enough and never clipping
inline constexpr int kFadeMs = 6;
inline constexpr int kMinFrequencyHz = 20;
inline constexpr int kMaxFrequencyHz = kSampleRate * 2 / 5; // well below half the sample rate
inline constexpr int kMaxToneMs = 5000;

Recipe ParseRecipe(std::string_view text);

// The samples of the tones in order, each tone faded in and out (pauses stay silent).
std::vector<std::int16_t> Synthesize(const std::vector<Tone>& tones, int sampleRate = kSampleRate);

// A complete RIFF/WAVE file: 16-bit PCM, mono, little-endian.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples, int sampleRate = kSampleRate);

// Total length of the tones in milliseconds.
int LengthMs(const std::vector<Tone>& tones);

} // namespace qrt::soundgen
