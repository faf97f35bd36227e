#pragma once
// Small text helpers shared by the command line and the settings codec: the lenient number
// reading of the command line, strict fixed-width fields of the stored settings, the 8-bit code
// page (Windows-1252) in which sound file names are stored, and UTF-8 character boundaries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrt {

// The number at the start of the text: leading blanks skipped, an optional sign, then digits up to
// the first character that cannot continue the number. No number gives 0; values beyond 32 bits
// are held at the 32-bit limits.
std::int32_t LeadingNumber(std::string_view text);

// A field that must consist of exactly `text.size()` decimal digits (no blank, no sign).
std::optional<int> DigitField(std::string_view text);

// The whole text as an integer with an optional leading minus ("-1", "12"); anything else fails.
std::optional<int> WholeInteger(std::string_view text);

// `value` as exactly `width` digits with leading zeros; negative values give zeros, values too wide
// for the field are held at its largest value.
std::string ZeroPadded(std::int64_t value, int width);

// Windows-1252 code of one Unicode character; nothing when the code page has no such character.
std::optional<std::uint8_t> Cp1252FromCodePoint(char32_t codePoint);
// Unicode character of a Windows-1252 code; nothing for the five unassigned codes.
std::optional<char32_t> CodePointFromCp1252(std::uint8_t code);

// UTF-8 text as code points; nothing when the bytes are not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Byte offsets where the characters of UTF-8 text begin (continuation bytes are skipped, so
// invalid bytes count as characters of their own), followed by text.size().
std::vector<std::size_t> CharacterStarts(std::string_view text);

} // namespace qrt
