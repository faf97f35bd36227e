// The version as the program shows it, made from the build's version numbers.

#include "config/ProgramVersion.h"

#include <gtest/gtest.h>
#include <string>

namespace qrt {
namespace {

std::string TwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

TEST(ProgramVersion, TextIsMajorThenMinorAndPatchWithTwoDigits) {
    EXPECT_EQ(kVersionText, std::to_string(kVersionMajor) + "." + TwoDigits(kVersionMinor) + "." +
                                TwoDigits(kVersionPatch));
    EXPECT_GE(kVersionMajor, 0);
    EXPECT_GE(kVersionMinor, 0);
    EXPECT_LE(kVersionMinor, 99);
    EXPECT_GE(kVersionPatch, 0);
    EXPECT_LE(kVersionPatch, 99);
}

} // namespace
} // namespace qrt
