// What the device sends, its command language and its command line.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lib/DeviceMessages.h"
#include "lib/Options.h"
#include "lib/ScriptCommand.h"

namespace qrt::devsim {
namespace {

// The message bytes are copied into ints so that EXPECT_EQ compares them with int literals and
// prints failures as numbers.
std::vector<int> Bytes(const DeviceMessage& m) {
    return {m.View().begin(), m.View().end()};
}

// Each tick is the two bytes 248 and the tenth times ten. After 90 the value wraps to 0, so twelve
// ticks end on 10, and LastTick reports that most recent value.
TEST(TickCounter, CountsTenthsAndWrapsAfterNinety) {
    TickCounter counter;
    std::vector<int> values;
    for (int i = 0; i < 12; ++i) {
        const DeviceMessage tick = counter.NextTick();
        ASSERT_EQ(tick.Size, 2u);
        EXPECT_EQ(tick.Bytes[0], 248);
        values.push_back(tick.Bytes[1]);
    }
    EXPECT_EQ(values, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10}));
    EXPECT_EQ(counter.LastTick(), 10);
}

// The command byte is 250 plus the barrier index. The data byte is LastTick plus the hundredths,
// and LastTick is 0 before any tick. After five ticks LastTick is 40, so barrier 0 at 3 gives 43.
// After five more it is 90, so barrier 2 at 9 gives 99.
TEST(TickCounter, BarrierDataByteIsLastTickPlusHundredths) {
    TickCounter counter;
    EXPECT_EQ(Bytes(counter.Barrier(0, 3)), (std::vector<int>{250, 3})); // before the first tick
    for (int i = 0; i < 5; ++i) {
        counter.NextTick();
    }
    ASSERT_EQ(counter.LastTick(), 40);
    EXPECT_EQ(Bytes(counter.Barrier(0, 3)), (std::vector<int>{250, 43}));
    EXPECT_EQ(Bytes(counter.Barrier(1, 0)), (std::vector<int>{251, 40}));
    EXPECT_EQ(Bytes(counter.Barrier(2, 9)), (std::vector<int>{252, 49}));
    for (int i = 0; i < 5; ++i) {
        counter.NextTick();
    }
    EXPECT_EQ(Bytes(counter.Barrier(2, 9)), (std::vector<int>{252, 99}));
}

// These are fixed wire bytes. A change here changes what the PC program receives.
TEST(DeviceMessages, GoldenBytes) {
    EXPECT_EQ(Bytes(BarrierWarning(2)), (std::vector<int>{243, 2}));
    EXPECT_EQ(Bytes(BarrierAlarm()), (std::vector<int>{253}));
    EXPECT_EQ(Bytes(ButtonReport(4)), (std::vector<int>{232, 4}));
    EXPECT_EQ(Bytes(RoleReport(5)), (std::vector<int>{233, 5}));
    EXPECT_EQ(Bytes(IdentReport(1)), (std::vector<int>{255, 1}));
}

// Data bytes are masked to seven bits, so 200 is sent as 72 and 255 as 127. Every command byte in
// these tests has the high bit set, so a data byte can never be mistaken for one.
TEST(DeviceMessages, DataBytesNeverLookLikeCommands) {
    EXPECT_EQ(Bytes(IdentReport(200)), (std::vector<int>{255, 200 & 127}));
    EXPECT_EQ(Bytes(RoleReport(255)), (std::vector<int>{233, 127}));
}

// Barrier index 0 is named LS-A. A sequence that is not a valid message, such as a barrier command
// followed by another command byte, falls back to "bytes" and its numbers.
TEST(DeviceMessages, DescriptionsNameTheMessage) {
    EXPECT_EQ(DescribeDeviceMessage(BarrierReport(0, 43).View()), "BarrierReport LS-A 43");
    EXPECT_EQ(DescribeDeviceMessage(ButtonReport(4).View()), "ButtonReport 4 (Freigabe)");
    EXPECT_EQ(DescribeDeviceMessage(RoleReport(5).View()), "RoleReport 5 (LS-B start)");
    EXPECT_EQ(DescribeDeviceMessage(BarrierAlarm().View()), "BarrierAlarm");
    const std::vector<std::uint8_t> raw = {250, 250, 1};
    EXPECT_EQ(DescribeDeviceMessage(raw), "bytes 250 250 1");
}

// For lines without a number, Value carries a default. A bare "b" gives 0 and a bare "tick" gives
// 1.
struct LineCase {
    const char* Line;
    ScriptKind Kind;
    int Value;
};

class ScriptLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScriptLines, ParseToTheirCommand) {
    const ParsedLine parsed = ParseScriptLine(GetParam().Line);
    ASSERT_TRUE(parsed.Ok) << parsed.Error;
    EXPECT_EQ(parsed.Command.Kind, GetParam().Kind);
    EXPECT_EQ(parsed.Command.Value, GetParam().Value);
}

// The parser ignores leading spaces, tabs, a trailing "# comment" and a trailing carriage return.
// Empty and comment-only lines parse as Nothing rather than failing.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ScriptLines,
    ::testing::Values(
        LineCase{"a 3", ScriptKind::Barrier, 3}, LineCase{"  c\t9  # stop", ScriptKind::Barrier, 9},
        LineCase{"b", ScriptKind::Barrier, 0}, LineCase{"button 4", ScriptKind::Button, 4},
        LineCase{"warn 1", ScriptKind::Warn, 1}, LineCase{"alarm", ScriptKind::Alarm, 0},
        LineCase{"role 5", ScriptKind::Role, 5}, LineCase{"tick", ScriptKind::Tick, 1},
        LineCase{"tick 25", ScriptKind::Tick, 25}, LineCase{"version 7", ScriptKind::Version, 7},
        LineCase{"wait-probe", ScriptKind::WaitProbe, 0}, LineCase{"quit\r", ScriptKind::Quit, 0},
        LineCase{"# comment only", ScriptKind::Nothing, 0}, LineCase{"", ScriptKind::Nothing, 0}));

// The letter selects the barrier index (a 0, b 1, c 2). The number after it stays in Value.
TEST(ScriptLine, BarrierLetterSelectsTheBarrier) {
    EXPECT_EQ(ParseScriptLine("c 2").Command.Barrier, 2);
    EXPECT_EQ(ParseScriptLine("b 2").Command.Barrier, 1);
}

// wait and silence carry fractional Seconds, and raw carries every byte from 0 to 255 unchanged.
TEST(ScriptLine, SecondsAndRawBytes) {
    EXPECT_DOUBLE_EQ(ParseScriptLine("wait 1.5").Command.Seconds, 1.5);
    const ParsedLine silence = ParseScriptLine("silence 2.0");
    EXPECT_EQ(silence.Command.Kind, ScriptKind::Silence);
    EXPECT_DOUBLE_EQ(silence.Command.Seconds, 2.0);
    EXPECT_EQ(ParseScriptLine("raw 250 43 0 255").Command.Bytes,
              (std::vector<std::uint8_t>{250, 43, 0, 255}));
}

// These lines cover the rejections. A barrier value must be a single digit from 0 to 9, and only
// lowercase barrier letters are known. Extra arguments are refused, as is an argument on alarm.
// Button values must be at most 127 and counts must be whole. A tick count must be at least 1, and
// waits must be finite and not huge. Raw bytes must be numbers up to 255. Every rejection carries
// a message, and an unknown command quotes its name.
TEST(ScriptLine, MistakesAreRejectedWithAMessage) {
    for (const char* line :
         {"a 10", "a -1", "a x", "a 1 2", "button", "button 128", "warn 1.5", "tick 0", "wait", "wait -1",
          "wait nan", "wait 1e9", "raw", "raw 256", "raw 1 x", "alarm 1", "fly 3", "A 3"}) {
        const ParsedLine parsed = ParseScriptLine(line);
        EXPECT_FALSE(parsed.Ok) << line;
        EXPECT_FALSE(parsed.Error.empty()) << line;
    }
    EXPECT_NE(ParseScriptLine("fly 3").Error.find("unknown command 'fly'"), std::string::npos);
}

// The wrapper lets each test pass a brace list of string_views.
ParsedOptions Parse(std::vector<std::string_view> args) {
    return ParseOptions(args);
}

// The option values appear both as a separate argument and in the "--option=value" form, and "-v"
// sets Verbose.
TEST(CommandLine, TakesEveryOption) {
    const ParsedOptions p = Parse({"--port",
                                   "/dev/ttyUSB0",
                                   "--pty-file=/tmp/p",
                                   "--speed",
                                   "10",
                                   "--step",
                                   "--version-byte",
                                   "9",
                                   "--reply-delay",
                                   "0.5",
                                   "--silent-probe",
                                   "--script",
                                   "s.txt",
                                   "--stay",
                                   "--log",
                                   "l.txt",
                                   "--raw",
                                   "r.txt",
                                   "--display-port",
                                   "--baud",
                                   "57600",
                                   "--no-stdin",
                                   "-v",
                                   "--link",
                                   "/tmp/dev"});
    ASSERT_TRUE(p.Ok) << p.Error;
    const Options& o = p.Values;
    EXPECT_EQ(o.PortPath, "/dev/ttyUSB0");
    EXPECT_EQ(o.PtyFile, "/tmp/p");
    EXPECT_EQ(o.LinkPath, "/tmp/dev");
    EXPECT_DOUBLE_EQ(o.Speed, 10);
    EXPECT_TRUE(o.Step && o.SilentProbe && o.Stay && o.DisplayPort && o.NoStdin && o.Verbose);
    EXPECT_EQ(o.VersionByte, 9);
    EXPECT_DOUBLE_EQ(o.ReplyDelay, 0.5);
    EXPECT_EQ(o.ScriptFile, "s.txt");
    EXPECT_EQ(o.LogFile, "l.txt");
    EXPECT_EQ(o.RawFile, "r.txt");
    EXPECT_EQ(o.Baud, 57600);
}

// Each entry fails and carries a message. A speed of zero, a non-numeric speed or an infinite one
// fails, and so do a missing value, version byte 128, a negative delay and an unsupported baud
// rate. An unknown option, a positional word, a value on a flag and an empty "=" value fail as
// well. The error names the offending option even when valid options follow it.
TEST(CommandLine, RejectsBadValuesClearly) {
    const std::vector<std::vector<std::string_view>> bad = {{"--speed", "0"},
                                                            {"--speed", "abc"},
                                                            {"--speed"},
                                                            {"--version-byte", "128"},
                                                            {"--reply-delay", "-1"},
                                                            {"--baud", "12345"},
                                                            {"--bogus"},
                                                            {"stray"},
                                                            {"--step=1"},
                                                            {"--port="},
                                                            {"--speed", "inf"}};
    for (const auto& args : bad) {
        const ParsedOptions p = Parse(args);
        EXPECT_FALSE(p.Ok) << args[0];
        EXPECT_FALSE(p.Error.empty());
    }
    EXPECT_NE(Parse({"--bogus", "--step"}).Error.find("--bogus"), std::string::npos);
}

// The help text must mention every option and every script command with its argument form, so a
// new option or command needs an entry here.
TEST(CommandLine, HelpListsAllOptionsAndCommands) {
    const std::string help = HelpText();
    for (const char* word : {"--port",         "--pty-file",
                             "--link",         "--speed",
                             "--step",         "--version-byte",
                             "--reply-delay",  "--silent-probe",
                             "--display-port", "--script",
                             "--stay",         "--no-stdin",
                             "--log",          "--raw",
                             "--baud",         "--verbose",
                             "--help",         "button K",
                             "warn N",         "alarm",
                             "role R",         "tick [N]",
                             "silence S",      "wait S",
                             "raw B",          "quit"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

} // namespace
} // namespace qrt::devsim
