#include "results/Cp1252.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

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
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.Utf8), std::string(c.Cp1252)) << c.Utf8;
}

TEST(Cp1252, WhatCannotBeWrittenBecomesAQuestionMarkAndTheRestIsKept) {
    const struct {
        std::string Utf8;
        std::string Cp1252;
    } cases[] = {
        {"a\xCE\xA9z", "a?z"},         // Ω has no place in CP1252
        {"a\xF0\x9F\x98\x80z", "a?z"}, // an emoji
        {"a\xFFz", "a?z"},             // not UTF-8 at all
        {"a\xC3", "a?"},               // cut off at the end
        {"\xC3(", "?("},               // a lead byte without its continuation
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.Utf8), c.Cp1252);
}

} // namespace
} // namespace qrt
