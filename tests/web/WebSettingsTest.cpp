// The scoreboard's settings and options: the command line of our own beside the system's tokens,
// the stored values with the command line over them, and the access token.

#include "web/WebSettings.h"

#include <gtest/gtest.h>

#include "config/CommandLine.h"

namespace qrt::web {
namespace {

// Runs the system's own scanner over a line made only of the scoreboard's options and compares
// every field with what an empty line gives. A difference in any field would mean one of the
// options was read as a system token.
TEST(WebCommandLine, OurOptionsCarryNoneOfTheSystemsTokens) {
    // The system reads two-character tokens anywhere in the line: ours must not set any of them.
    const CommandLineOptions plain = ScanCommandLine("");
    // Both the bare and the valued spelling of each option appear, including a port of 0, so every
    // form the scoreboard accepts is checked.
    const CommandLineOptions withOurs = ScanCommandLine("--lan --lan=127.0.0.1 --http=7011 --http=0");
    EXPECT_EQ(withOurs.InstantResize, plain.InstantResize);
    EXPECT_EQ(withOurs.NoWarnings, plain.NoWarnings);
    EXPECT_EQ(withOurs.StartFolded, plain.StartFolded);
    EXPECT_EQ(withOurs.ExitWithoutQuestion, plain.ExitWithoutQuestion);
    EXPECT_EQ(withOurs.NoStopButton, plain.NoStopButton);
    EXPECT_EQ(withOurs.DemoAtStart, plain.DemoAtStart);
    EXPECT_EQ(withOurs.SpaceKeyControl, plain.SpaceKeyControl);
    EXPECT_EQ(withOurs.DevicePortSetting, plain.DevicePortSetting);
    EXPECT_EQ(withOurs.TextRemoteSpec, plain.TextRemoteSpec);
    EXPECT_EQ(withOurs.DisplayRemoteSpec, plain.DisplayRemoteSpec);
    EXPECT_EQ(withOurs.DistanceRemoteSpec, plain.DistanceRemoteSpec);
    EXPECT_EQ(withOurs.SpeedAddonValue, plain.SpeedAddonValue);
    EXPECT_EQ(withOurs.PointsAddonValue, plain.PointsAddonValue);
    EXPECT_EQ(withOurs.CountdownRow, plain.CountdownRow);
    EXPECT_EQ(withOurs.DisplayCountRow, plain.DisplayCountRow);
    // The system's scanner must also stay quiet about options it does not know.
    EXPECT_TRUE(withOurs.Messages.empty());
}

// One line and what ScanWebCommandLine should read from it; `messages` counts complaints without
// checking their wording.
struct LineCase {
    const char* line;
    std::optional<int> port;
    bool lan;
    const char* address;
    std::size_t messages;
};

TEST(WebCommandLine, ReadsTheOptionsAmongTheSystemsTokens) {
    // "--http=70000" is out of range and gives one message and no port. "--http=abc --lan=" gives
    // one message per bad or empty value and leaves Lan off. In the last case "x--lan" and
    // "--lanx" are not --lan, and only the empty "--http=" complains.
    const LineCase cases[] = {
        {"+c05 cd00 -w", std::nullopt, false, "", 0},
        {"+c05 --lan -w", std::nullopt, true, "", 0},
        {"--lan=192.168.1.20 +d", std::nullopt, true, "192.168.1.20", 0},
        {"--http=7020", 7020, false, "", 0},
        {"--http=0", 0, false, "", 0},
        {"--http=70000", std::nullopt, false, "", 1},
        {"--http=abc --lan=", std::nullopt, false, "", 2},
        {"x--lan --lanx --http=", std::nullopt, false, "", 1}, // only whole words count
    };
    for (const LineCase& c : cases) {
        const WebCommandLine o = ScanWebCommandLine(c.line);
        EXPECT_EQ(o.Port, c.port) << c.line;
        EXPECT_EQ(o.Lan, c.lan) << c.line;
        EXPECT_EQ(o.LanAddress, c.address) << c.line;
        EXPECT_EQ(o.Messages.size(), c.messages) << c.line;
    }
}

// The stored values arrive as text (port, lan flag, token); ResolveWebConfig parses them, and any
// option found on the command line wins over its stored counterpart.
TEST(WebConfig, StoredValuesWithTheCommandLineOverThem) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    WebConfig c = ResolveWebConfig("", "", "", {});
    EXPECT_EQ(c.Port, kDefaultWebPort);
    EXPECT_FALSE(c.Lan);
    EXPECT_TRUE(c.Token.empty());

    c = ResolveWebConfig("7100", "1", token, {});
    EXPECT_EQ(c.Port, 7100);
    EXPECT_TRUE(c.Lan);
    EXPECT_EQ(c.Token, token);

    c = ResolveWebConfig("0", "0", "not a token", ScanWebCommandLine("--http=7200 --lan=10.0.0.5"));
    EXPECT_EQ(c.Port, 7200);
    EXPECT_TRUE(c.Lan);
    EXPECT_EQ(c.LanAddress, "10.0.0.5");
    EXPECT_TRUE(c.Token.empty()) << "a damaged token counts as none";

    // An unreadable stored port falls back to kDefaultWebPort and yields exactly one message
    // naming the bad value and the port used, which the text shows as 7010.
    c = ResolveWebConfig("seven", "", "", {});
    EXPECT_EQ(c.Port, kDefaultWebPort);
    ASSERT_EQ(c.Messages.size(), 1u);
    EXPECT_EQ(c.Messages[0], "QRT701: WebPort=seven ignoriert: Port 7010 wird benutzt");
}

// i * 17 for i = 0..15 gives 0x00, 0x11, … 0xff, so every hex pair doubles one digit; byte 10 is
// 170, written "aa". Only lowercase, full-length 32-digit text is well formed.
TEST(WebToken, HexOfSixteenBytesComparedInFull) {
    std::array<std::uint8_t, kTokenBytes> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 17);
    const std::string token = TokenFromBytes(bytes);
    EXPECT_EQ(token, "00112233445566778899aabbccddeeff");
    EXPECT_TRUE(IsWellFormedToken(token));
    EXPECT_FALSE(IsWellFormedToken("00112233445566778899AABBCCDDEEFF"));
    EXPECT_FALSE(IsWellFormedToken(token.substr(1)));

    // A match needs the same length and every character equal: a 31-digit prefix, one extra digit
    // and one changed first digit all fail. Two empty tokens never match, so a missing token
    // cannot admit a request that carries none.
    EXPECT_TRUE(TokensEqual(token, token));
    EXPECT_FALSE(TokensEqual("", token));
    EXPECT_FALSE(TokensEqual(token.substr(0, 31), token));
    EXPECT_FALSE(TokensEqual(token + "0", token));
    EXPECT_FALSE(TokensEqual("10112233445566778899aabbccddeeff", token));
    EXPECT_FALSE(TokensEqual("", "")) << "no token is never a match";
}

} // namespace
} // namespace qrt::web
