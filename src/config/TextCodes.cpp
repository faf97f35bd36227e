/*
 * Parses and formats the plain decimal fields used by the settings texts and the command line,
 * holding every result inside its integer or field range.
 */
#include "config/TextCodes.h"

#include <limits>

namespace qrt {

namespace {
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

// Example: "  -12ab" skips two blanks, takes the sign, reads 12 and stops at 'a', giving -12;
// "abc" gives 0.
std::int32_t LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // Holding the sum at 2^31 keeps long digit runs from overflowing 64 bits; negated it is
    // exactly the 32-bit minimum, while a positive 2^31 is cut to the maximum below, so
    // "99999999999" gives 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

std::optional<int> DigitField(std::string_view text) {
    // Nine digits at most keep 999999999 inside int; an empty field or any non-digit gives no
    // value.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Example: ZeroPadded(7, 4) gives "0007"; ZeroPadded(1234, 3) is held at 999.
std::string ZeroPadded(std::int64_t value, int width) {
    std::int64_t largest = 1;
    for (int i = 0; i < width; ++i)
        largest *= 10;
    largest -= 1;
    if (value < 0)
        value = 0;
    if (value > largest)
        value = largest;
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(width))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

} // namespace qrt
