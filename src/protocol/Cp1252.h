#pragma once
// The display modules, the export file and the stored sound names use the Windows ANSI code page
// (CP1252), one byte per character; the program holds its texts as UTF-8. This codec converts
// between the two through glibc's iconv. It opens its descriptors once, so converting on the tick
// path allocates nothing. Not thread-safe: one codec per user (the program has a single UI thread).
//
// Two ways to meet what CP1252 cannot hold: the replacing calls write kReplacement for it and go
// on (texts that are shown or exported); the exact calls give nothing, for callers that must
// refuse such a text rather than store a changed one.

#include <cstddef>
#include <cstdint>
#include <iconv.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qrt {

class Cp1252Codec {
public:
    // Byte written for a character that has no CP1252 code, or for bytes that are not UTF-8.
    static constexpr std::uint8_t kReplacement = '?';

    Cp1252Codec();
    ~Cp1252Codec();
    Cp1252Codec(const Cp1252Codec&) = delete;
    Cp1252Codec& operator=(const Cp1252Codec&) = delete;

    // Converts the UTF-8 text into out, one byte per character, stopping when out is full.
    // Returns the number of bytes written.
    std::size_t Encode(std::string_view utf8, std::span<std::uint8_t> out);

    // Writes the UTF-8 form of one CP1252 byte into out (1 to 3 bytes); returns the count, or 0
    // when out is too small. Bytes without a character in CP1252 give kReplacement.
    std::size_t DecodeByte(std::uint8_t b, std::span<char> out);

    // For one-off texts (settings, marquee text, export records): the whole text as a byte string.
    std::string EncodeToString(std::string_view utf8);
    std::string DecodeToString(std::span<const std::uint8_t> cp1252);

    // The whole text, or nothing when a character has no CP1252 code or the bytes are not UTF-8.
    std::optional<std::string> EncodeExact(std::string_view utf8);
    // The whole text, or nothing when a byte stands for no character (0x81, 0x8D, 0x8F, 0x90, 0x9D).
    std::optional<std::string> DecodeExact(std::span<const std::uint8_t> cp1252);

    // False when the platform's iconv lacks CP1252; the codec then maps only ASCII and Latin-1
    // (U+00A0..U+00FF, identical in both) and replaces everything else.
    bool HasIconv() const { return toCp1252_ != kNoDescriptor && fromCp1252_ != kNoDescriptor; }

private:
    static inline const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
    // Both return nothing for what CP1252 (or UTF-8) cannot hold; the public calls decide what then.
    std::optional<std::uint8_t> EncodeOne(const char* sequence, std::size_t length);
    std::size_t EncodeText(std::string_view utf8, std::span<std::uint8_t> out, bool& exact);
    std::size_t DecodeOne(std::uint8_t b, std::span<char, 4> out);

    iconv_t toCp1252_ = kNoDescriptor;
    iconv_t fromCp1252_ = kNoDescriptor;
};

} // namespace qrt
