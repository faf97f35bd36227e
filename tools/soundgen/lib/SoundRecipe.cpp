/*
 * Turns a text recipe into named sounds and renders them as 16-bit mono PCM WAV data. ParseRecipe
 * reads one sound per line, a file name followed by FREQxMS tones. It stops at the first bad line
 * with an error naming that line and no sounds. Synthesize makes the samples for a tone list, with
 * each tone faded in and out and frequency 0 giving silence. WavFile puts the samples behind a
 * 44-byte RIFF header.
 */
#include "lib/SoundRecipe.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

namespace qrt::soundgen {

namespace {

// Splits on spaces, tabs and carriage returns, so lines from CRLF files split the same way.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Rejects empty text and any trailing characters: "440" parses, but "440Hz" and " 440" do not.
bool ParseNumber(std::string_view text, int& value) {
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Example: "beep-1.wav" passes. "Beep.wav" (capital letter), ".wav" (nothing before the ending)
// and ".x.wav" (leading dot) fail.
bool IsGoodFileName(std::string_view name) {
    constexpr std::string_view kEnding = ".wav";
    if (name.size() <= kEnding.size() || !name.ends_with(kEnding))
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return name.front() != '.';
}

// "FREQxMS" into a tone; an error text when it is no tone.
std::string ParseTone(std::string_view word, Tone& tone) {
    // Splits at the first 'x'. Example: "440x200" is 440 Hz for 200 ms. "0x50" is 50 ms of
    // silence, because frequency 0 skips the range check.
    const auto x = word.find('x');
    if (x == std::string_view::npos || !ParseNumber(word.substr(0, x), tone.FrequencyHz) ||
        !ParseNumber(word.substr(x + 1), tone.LengthMs))
        return std::string("'").append(word).append("' is no tone (Hz x ms)");
    if (tone.FrequencyHz != 0 && (tone.FrequencyHz < kMinFrequencyHz || tone.FrequencyHz > kMaxFrequencyHz))
        return "frequency " + std::to_string(tone.FrequencyHz) + " Hz outside " +
               std::to_string(kMinFrequencyHz) + ".." + std::to_string(kMaxFrequencyHz);
    if (tone.LengthMs < 1 || tone.LengthMs > kMaxToneMs)
        return "length " + std::to_string(tone.LengthMs) + " ms outside 1.." + std::to_string(kMaxToneMs);
    return {};
}

// Writes little-endian, the byte order the WAV format uses.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    for (const char c : text)
        out.push_back(static_cast<std::uint8_t>(c));
}

} // namespace

// Each line is cut at its first '#'. The set of names rejects a file name that appears twice.
// Empty text gives no sounds and no error.
Recipe ParseRecipe(std::string_view text) {
    Recipe recipe;
    std::set<std::string, std::less<>> names;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        line = line.substr(0, line.find('#'));
        const auto words = Words(line);
        if (words.empty())
            continue;
        // The sounds are cleared, so a failed parse never returns the lines before the bad one.
        const auto fail = [&](const std::string& why) {
            recipe.Sounds.clear();
            recipe.Error = "line " + std::to_string(lineNumber) + ": " + why;
            return recipe;
        };
        SoundSpec sound;
        sound.FileName = std::string(words[0]);
        if (!IsGoodFileName(sound.FileName))
            return fail("'" + sound.FileName + "' is no plain .wav name (a-z, 0-9, '-', '_', '.')");
        if (!names.insert(sound.FileName).second)
            return fail("'" + sound.FileName + "' twice");
        if (words.size() < 2)
            return fail("'" + sound.FileName + "' has no tones");
        for (std::size_t i = 1; i < words.size(); ++i) {
            Tone tone;
            if (auto error = ParseTone(words[i], tone); !error.empty())
                return fail(error);
            sound.Tones.push_back(tone);
        }
        recipe.Sounds.push_back(std::move(sound));
    }
    return recipe;
}

int LengthMs(const std::vector<Tone>& tones) {
    int total = 0;
    for (const auto& t : tones)
        total += t.LengthMs;
    return total;
}

std::vector<std::int16_t> Synthesize(const std::vector<Tone>& tones, int sampleRate) {
    std::vector<std::int16_t> samples;
    const double peak = kAmplitude * 32767.0;
    for (const auto& tone : tones) {
        // The sample count is truncated. Example: 10 ms at 44100 Hz gives 441 samples; 1 ms at
        // 22050 Hz gives 22.
        const auto count =
            static_cast<std::size_t>(static_cast<long long>(tone.LengthMs) * sampleRate / 1000);
        if (tone.FrequencyHz == 0) {
            samples.insert(samples.end(), count, 0);
            continue;
        }
        // Raised-cosine fade over at most a third of the tone at each end; the last sample is the
        // mirror of the first, so both are exactly silent.
        const std::size_t fade =
            std::min<std::size_t>(static_cast<std::size_t>(kFadeMs * sampleRate / 1000), count / 3);
        const double step = 2.0 * std::numbers::pi * tone.FrequencyHz / sampleRate;
        for (std::size_t i = 0; i < count; ++i) {
            double gain = 1.0;
            // edge is the distance to the nearer end of the tone; edge 0 gives gain 0.
            const std::size_t edge = std::min(i, count - 1 - i);
            if (fade > 0 && edge < fade)
                gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(edge) /
                                            static_cast<double>(fade));
            // The phase restarts at zero for each tone, since i counts from the tone's own start.
            const double value = peak * gain * std::sin(step * static_cast<double>(i));
            samples.push_back(static_cast<std::int16_t>(std::lround(value)));
        }
    }
    return samples;
}

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
    // data.
    PutU32(out, 36 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, kChannels);
    PutU32(out, rate);
    // The byte rate, for example 44100 × 1 × 2 = 88200 bytes per second.
    PutU32(out, rate * kChannels * kBytesPerSample);
    PutU16(out, kChannels * kBytesPerSample);
    PutU16(out, 8 * kBytesPerSample);
    PutText(out, "data");
    PutU32(out, dataBytes);
    for (const auto s : samples)
        PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

} // namespace qrt::soundgen
