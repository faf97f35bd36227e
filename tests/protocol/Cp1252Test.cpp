// The code page of the export file, through the one codec the program uses for CP1252.
#include "protocol/Cp1252.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace qrt {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Cp1252, ConvertsUmlautsAndTheEuroSign) {
    const struct {
        const char* Utf8;
        const char* Cp1252;
    } cases[] = {
        {"", ""},
        {"ANNA  ", "ANNA  "},
        {"gew\xC3\xA4hlt", "gew\xE4hlt"},                         // ä
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\xC4\xD6\xDC\xDF"}, // ÄÖÜß
        {"\xE2\x82\xAC", "\x80"},                                 // €
        {"\xE2\x80\x9E", "\x84"},                                 // „
    };
    Cp1252Codec codec;
    ASSERT_TRUE(codec.HasIconv());
    for (const auto& c : cases) {
        EXPECT_EQ(codec.EncodeToString(c.Utf8), std::string(c.Cp1252)) << c.Utf8;
        EXPECT_EQ(codec.EncodeExact(c.Utf8), std::string(c.Cp1252)) << c.Utf8;
        EXPECT_EQ(codec.DecodeExact(Bytes(c.Cp1252)), std::string(c.Utf8)) << c.Utf8;
    }
}

// The export record is written even when a name holds a character the file cannot: it becomes "?".
// Callers that must not store a changed text (sound names) get nothing from the exact form instead.
TEST(Cp1252, WhatCannotBeWrittenBecomesAQuestionMarkAndTheRestIsKept) {
    const struct {
        std::string Utf8;
        std::string Cp1252;
    } cases[] = {
        {"a\xCE\xA9z", "a?z"},         // Ω has no place in CP1252
        {"a\xF0\x9F\x98\x80z", "a?z"}, // an emoji
        {"a\xE4\xB8\xAD", "a?"},       // a CJK character
        {"a\xC2\x81z", "a?z"},         // a C1 control: CP1252 has no code for it
        {"a\xFFz", "a?z"},             // not UTF-8 at all
        {"a\xC3", "a?"},               // cut off at the end
        {"\xC3(", "?("},               // a lead byte without its continuation
        {"\xC0\x80", "??"},            // an overlong form
        {"\xED\xA0\x80", "?"},         // a surrogate
    };
    Cp1252Codec codec;
    for (const auto& c : cases) {
        EXPECT_EQ(codec.EncodeToString(c.Utf8), c.Cp1252);
        EXPECT_EQ(codec.EncodeExact(c.Utf8), std::nullopt);
    }
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(codec.EncodeToString(withNul), withNul);
    EXPECT_EQ(codec.EncodeExact(withNul), withNul);
}

TEST(Cp1252, TheFiveUnassignedBytesHaveNoCharacter) {
    Cp1252Codec codec;
    for (const int code : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const auto b = static_cast<std::uint8_t>(code);
        EXPECT_EQ(codec.DecodeExact(std::vector<std::uint8_t>{'a', b}), std::nullopt) << int{b};
        EXPECT_EQ(codec.DecodeToString(std::vector<std::uint8_t>{'a', b}), "a?") << int{b};
    }
}

TEST(Cp1252, EveryAssignedByteRoundTripsExactly) {
    Cp1252Codec codec;
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const std::vector<std::uint8_t> one{static_cast<std::uint8_t>(b)};
        const std::optional<std::string> utf8 = codec.DecodeExact(one);
        ASSERT_TRUE(utf8.has_value()) << b;
        EXPECT_EQ(codec.EncodeExact(*utf8), std::string(1, static_cast<char>(b))) << b;
    }
}

} // namespace
} // namespace qrt
