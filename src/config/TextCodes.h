#pragma once
// Small text helpers shared by the command line and the settings codec: the number at the start
// of a text, the digits of the first-start marker and zero-padded fields. (UTF-8
// character boundaries are protocol/Utf8.h, the code page of stored sound names protocol/Cp1252.h.)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Utf8.h"

namespace qrt {

// The number at the start of the text: leading blanks skipped, an optional sign, then digits up to
// the first character that cannot continue the number. No number gives 0; values beyond 32 bits
// are held at the 32-bit limits.
std::int32_t LeadingNumber(std::string_view text);

// A field that must consist of exactly `text.size()` decimal digits (no blank, no sign).
std::optional<int> DigitField(std::string_view text);

// `value` as exactly `width` digits with leading zeros; negative values give zeros, values too wide
// for the field are held at its largest value.
std::string ZeroPadded(std::int64_t value, int width);

} // namespace qrt
