#include "results/Cp1252.h"

#include <cerrno>
#include <iconv.h>

namespace qrt {

namespace {

// Owns one conversion descriptor.
class Converter {
public:
    Converter() : cd_(iconv_open("CP1252", "UTF-8")) {}
    ~Converter() {
        if (Valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

// Length of the UTF-8 sequence at the front of text, or 1 when it is not a valid sequence, so that
// a bad byte is skipped on its own.
std::size_t SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

} // namespace

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
    Converter converter;
    if (!converter.Valid())
        return std::nullopt;
    // Every character takes at least one byte in UTF-8 and exactly one in CP1252.
    std::string out(utf8.size(), '\0');
    std::string in(utf8);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(converter.Get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            return std::nullopt; // E2BIG cannot happen with the size above
        const std::size_t skip = SequenceLength(std::string_view(inPtr, inLeft));
        inPtr += skip;
        inLeft -= skip;
        *outPtr++ = '?';
        --outLeft;
    }
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace qrt
