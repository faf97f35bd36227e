#pragma once
// Real sound files made by the tests themselves: a PCM .wav with a short tone, an .mp3 of silent
// MPEG-1 Layer III frames (decoders play them as silence), and a broken file that only looks like
// a .wav by its name.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace qrt::test {

inline void AppendLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Mono 16-bit PCM at 8000 Hz: `milliseconds` of a 440 Hz tone.
inline std::string WavBytes(int milliseconds = 150) {
    constexpr std::uint32_t kRate = 8000;
    const std::uint32_t samples = kRate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::string pcm;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double phase = 2.0 * 3.14159265358979 * 440.0 * i / kRate;
        const auto sample = static_cast<std::int16_t>(std::lround(2000.0 * std::sin(phase)));
        AppendLittleEndian(pcm, static_cast<std::uint16_t>(sample), 2);
    }
    std::string wav = "RIFF";
    AppendLittleEndian(wav, static_cast<std::uint32_t>(36 + pcm.size()), 4);
    wav += "WAVEfmt ";
    AppendLittleEndian(wav, 16, 4);
    AppendLittleEndian(wav, 1, 2); // PCM
    AppendLittleEndian(wav, 1, 2); // mono
    AppendLittleEndian(wav, kRate, 4);
    AppendLittleEndian(wav, kRate * 2, 4);
    AppendLittleEndian(wav, 2, 2);
    AppendLittleEndian(wav, 16, 2);
    wav += "data";
    AppendLittleEndian(wav, static_cast<std::uint32_t>(pcm.size()), 4);
    return wav + pcm;
}

// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, mono, no CRC: 417 bytes a frame. All-zero side
// information and main data give empty granules, which decode to silence. 40 frames last about
// one second.
inline std::string Mp3Bytes(int frames = 40) {
    constexpr int kFrameBytes = 144 * 128000 / 44100;
    std::string mp3;
    for (int f = 0; f < frames; ++f) {
        std::string frame(static_cast<std::size_t>(kFrameBytes), '\0');
        frame[0] = static_cast<char>(0xFF);
        frame[1] = static_cast<char>(0xFB);
        frame[2] = static_cast<char>(0x90);
        frame[3] = static_cast<char>(0xC4);
        mp3 += frame;
    }
    return mp3;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace qrt::test
