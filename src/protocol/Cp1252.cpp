/*
 * Converts between UTF-8 and CP1252 one character at a time. When encoding, ASCII bytes are copied
 * and every other sequence is sized by SequenceLength and then converted on its own through
 * EncodeOne. When decoding, each byte goes through DecodeOne. The two iconv descriptors opened in
 * the constructor serve every call, and a failed conversion resets the one it used to the initial
 * state. When iconv_open fails, the fallbacks handle only ASCII and U+00A0..U+00FF. The private
 * helpers return nothing on failure, and the public calls either write kReplacement or refuse the
 * whole text.
 */
#include "protocol/Cp1252.h"

#include <array>

namespace qrt {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at the start of text, or 0 when the first byte does
// not begin one. Overlong forms and surrogates are left to iconv, which rejects them.
std::size_t SequenceLength(std::string_view text) {
    // text is never empty here, because EncodeText calls this only while i < size. Lead bytes
    // 0x80..0xC1 and 0xF5..0xFF give length 0.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // A sequence cut off at the end of the text, such as a lone 0xE2, gives 0, and each of its
    // bytes then becomes one kReplacement.
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[i])))
            return 0;
    return length;
}

// Code point of a two-byte sequence; used only without iconv.
std::uint32_t TwoByteCodePoint(const char* s) {
    // 0xC3 0xA4 gives (0x03 << 6) | 0x24 = 0xE4.
    return ((static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) & 0x1F) << 6) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) & 0x3F);
}

} // namespace

Cp1252Codec::Cp1252Codec() {
    toCp1252_ = iconv_open("CP1252", "UTF-8");
    fromCp1252_ = iconv_open("UTF-8", "CP1252");
}

Cp1252Codec::~Cp1252Codec() {
    if (toCp1252_ != kNoDescriptor)
        iconv_close(toCp1252_);
    if (fromCp1252_ != kNoDescriptor)
        iconv_close(fromCp1252_);
}

std::optional<std::uint8_t> Cp1252Codec::EncodeOne(const char* sequence, std::size_t length) {
    if (toCp1252_ == kNoDescriptor) {
        if (length == 2) {
            const std::uint32_t cp = TwoByteCodePoint(sequence);
            // U+0080..U+009F are refused because CP1252 uses those bytes for other characters.
            if (cp >= 0xA0 && cp <= 0xFF)
                return static_cast<std::uint8_t>(cp);
        }
        return std::nullopt;
    }
    char* in = const_cast<char*>(sequence); // iconv's signature; it does not write the input
    std::size_t inLeft = length;
    char result = 0;
    char* outPtr = &result;
    std::size_t outLeft = 1;
    // Any partial result counts as failure: input left over, or no byte written.
    if (iconv(toCp1252_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
        outLeft != 0) {
        // Without the reset, a failed call could leave state behind that affects the next
        // character.
        iconv(toCp1252_, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(result);
}

std::size_t Cp1252Codec::EncodeText(std::string_view utf8, std::span<std::uint8_t> out, bool& exact) {
    std::size_t written = 0;
    std::size_t i = 0;
    // Each pass writes exactly one byte and consumes one to four input bytes, so the output never
    // holds more bytes than the input.
    while (i < utf8.size() && written < out.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out[written++] = c;
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(utf8.substr(i));
        if (length == 0) {
            exact = false;
            out[written++] = kReplacement; // a stray byte stands for one character
            ++i;
            continue;
        }
        const std::optional<std::uint8_t> code = EncodeOne(utf8.data() + i, length);
        // Once false, exact stays false, but the rest of the text is still converted.
        exact = exact && code.has_value();
        out[written++] = code.value_or(kReplacement);
        i += length;
    }
    return written;
}

std::size_t Cp1252Codec::Encode(std::string_view utf8, std::span<std::uint8_t> out) {
    bool exact = true;
    return EncodeText(utf8, out, exact);
}

std::size_t Cp1252Codec::DecodeOne(std::uint8_t b, std::span<char, 4> out) {
    if (b < 0x80) {
        out[0] = static_cast<char>(b);
        return 1;
    }
    if (fromCp1252_ == kNoDescriptor) {
        // Bytes 0x80..0x9F give 0 here; DecodeByte turns that into kReplacement and DecodeExact
        // into refusal.
        if (b < 0xA0)
            return 0;
        // Byte 0xE4 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x24 = 0xA4.
        out[0] = static_cast<char>(0xC0 | (b >> 6));
        out[1] = static_cast<char>(0x80 | (b & 0x3F));
        return 2;
    }
    char input = static_cast<char>(b);
    char* in = &input;
    std::size_t inLeft = 1;
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(fromCp1252_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        iconv(fromCp1252_, nullptr, nullptr, nullptr, nullptr);
        return 0;
    }
    // The count of bytes iconv wrote: the euro sign at 0x80 needs three.
    return out.size() - outLeft;
}

std::size_t Cp1252Codec::DecodeByte(std::uint8_t b, std::span<char> out) {
    if (out.empty())
        return 0;
    std::array<char, 4> buffer{};
    std::size_t length = DecodeOne(b, buffer);
    if (length == 0) {
        buffer[0] = static_cast<char>(kReplacement);
        length = 1;
    }
    // Nothing is written when the result does not fit, so a caller cannot see a cut character.
    if (length > out.size())
        return 0;
    for (std::size_t k = 0; k < length; ++k)
        out[k] = buffer[k];
    return length;
}

std::string Cp1252Codec::EncodeToString(std::string_view utf8) {
    std::string result(utf8.size(), '\0'); // never more characters than bytes
    const std::size_t n = Encode(utf8, {reinterpret_cast<std::uint8_t*>(result.data()), result.size()});
    result.resize(n);
    return result;
}

std::string Cp1252Codec::DecodeToString(std::span<const std::uint8_t> cp1252) {
    std::string result;
    result.reserve(cp1252.size());
    std::array<char, 4> buffer{};
    for (auto b : cp1252) {
        const std::size_t n = DecodeByte(b, buffer);
        result.append(buffer.data(), n);
    }
    return result;
}

std::optional<std::string> Cp1252Codec::EncodeExact(std::string_view utf8) {
    std::string result(utf8.size(), '\0');
    bool exact = true;
    const std::size_t n =
        EncodeText(utf8, {reinterpret_cast<std::uint8_t*>(result.data()), result.size()}, exact);
    // The converted bytes are discarded even though the whole text was written.
    if (!exact)
        return std::nullopt;
    result.resize(n);
    return result;
}

std::optional<std::string> Cp1252Codec::DecodeExact(std::span<const std::uint8_t> cp1252) {
    std::string result;
    result.reserve(cp1252.size());
    std::array<char, 4> buffer{};
    for (auto b : cp1252) {
        const std::size_t n = DecodeOne(b, buffer);
        // A single byte without a character refuses the whole text.
        if (n == 0)
            return std::nullopt;
        result.append(buffer.data(), n);
    }
    return result;
}

} // namespace qrt
