// Lines of the link protocol: cut at "\n" whatever the chunks, "\r" dropped, and a line over the
// limit stops the framer whether or not it has ended.

#include "remote/LineFramer.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

std::vector<std::string> Drain(LineFramer& f) {
    std::vector<std::string> lines;
    while (auto line = f.NextLine())
        lines.push_back(*line);
    return lines;
}

TEST(LineFramer, LinesComeOutWholeWhateverTheChunks) {
    LineFramer f;
    f.Append("{\"op\":");
    EXPECT_TRUE(Drain(f).empty());
    f.Append("1}\r\n{\"op\":2}\n\n{\"op");
    EXPECT_EQ(Drain(f), (std::vector<std::string>{"{\"op\":1}", "{\"op\":2}", ""}));
    f.Append("\":3}\n");
    EXPECT_EQ(Drain(f), (std::vector<std::string>{"{\"op\":3}"}));
    EXPECT_EQ(f.Pending(), 0u);
    EXPECT_FALSE(f.Overflowed());
}

TEST(LineFramer, LineAtTheLimitPassesOneByteMoreOverflows) {
    LineFramer f(8);
    f.Append("12345678\r\n");
    EXPECT_EQ(Drain(f), (std::vector<std::string>{"12345678"}));
    f.Append("123456789\n");
    EXPECT_TRUE(Drain(f).empty());
    EXPECT_TRUE(f.Overflowed());
    f.Append("ok\n");
    EXPECT_TRUE(Drain(f).empty()); // final
}

TEST(LineFramer, UnfinishedLineOverTheLimitOverflowsWithoutWaitingForItsEnd) {
    LineFramer f(kMaxLinkLineBytes);
    const std::string chunk(16 * 1024, 'x');
    for (int i = 0; i < 4; ++i) {
        f.Append(chunk);
        EXPECT_FALSE(f.NextLine());
    }
    EXPECT_FALSE(f.Overflowed()); // exactly 64 KiB may still end
    f.Append("xx");
    EXPECT_FALSE(f.NextLine());
    EXPECT_TRUE(f.Overflowed());
    EXPECT_EQ(f.Pending(), 0u); // nothing held
}

TEST(LineFramer, ManySmallLinesKeepTheBufferSmall) {
    LineFramer f;
    for (int i = 0; i < 10000; ++i) {
        f.Append("{\"op\":\"request\",\"item\":\"trans1\"}\n");
        ASSERT_TRUE(f.NextLine());
    }
    EXPECT_EQ(f.Pending(), 0u);
}

} // namespace
} // namespace qrt
