#include "config/CommandLine.h"

#include <gtest/gtest.h>

#include "config/ProgramSettings.h"
#include "config/StartupOverrides.h"

namespace qrt {
namespace {

struct ScanCase {
    const char* Line;
    CommandLineOptions Expected;
};

CommandLineOptions With(void (*change)(CommandLineOptions&)) {
    CommandLineOptions o;
    change(o);
    return o;
}

void ExpectSame(const CommandLineOptions& a, const CommandLineOptions& e, const char* line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(a.InstantResize, e.InstantResize);
    EXPECT_EQ(a.NoWarnings, e.NoWarnings);
    EXPECT_EQ(a.StartFolded, e.StartFolded);
    EXPECT_EQ(a.ExitWithoutQuestion, e.ExitWithoutQuestion);
    EXPECT_EQ(a.NoStopButton, e.NoStopButton);
    EXPECT_EQ(a.AlwaysOnTop, e.AlwaysOnTop);
    EXPECT_EQ(a.DemoAtStart, e.DemoAtStart);
    EXPECT_EQ(a.SpaceKeyControl, e.SpaceKeyControl);
    EXPECT_EQ(a.DevicePortSetting, e.DevicePortSetting);
    EXPECT_EQ(a.StartLeft, e.StartLeft);
    EXPECT_EQ(a.StartTop, e.StartTop);
    EXPECT_EQ(a.TextRemoteSpec, e.TextRemoteSpec);
    EXPECT_EQ(a.DisplayRemoteSpec, e.DisplayRemoteSpec);
    EXPECT_EQ(a.DistanceRemoteSpec, e.DistanceRemoteSpec);
    EXPECT_EQ(a.SpeedAddonValue, e.SpeedAddonValue);
    EXPECT_EQ(a.PointsAddonValue, e.PointsAddonValue);
    EXPECT_EQ(a.CountdownRow, e.CountdownRow);
    EXPECT_EQ(a.DisplayCountRow, e.DisplayCountRow);
    EXPECT_EQ(a.Messages.size(), e.Messages.size());
}

TEST(CommandLine, TokensAnywhereWithTheirValues) {
    const ScanCase cases[] = {
        {"", {}},
        {"x", {}},
        {"-s -w -f -e -b +v +d +l", With([](CommandLineOptions& o) {
             o.InstantResize = o.NoWarnings = o.StartFolded = o.ExitWithoutQuestion = true;
             o.NoStopButton = o.AlwaysOnTop = o.DemoAtStart = o.SpaceKeyControl = true;
         })},
        // No separators needed.
        {"-s+d-w",
         With([](CommandLineOptions& o) { o.InstantResize = o.DemoAtStart = o.NoWarnings = true; })},
        // Case matters.
        {"-S +D", {}},
        {"+x000000", {}},
        {"+x001234+y000567", With([](CommandLineOptions& o) {
             o.StartLeft = 1234;
             o.StartTop = 567;
         })},
        {"+x   12", With([](CommandLineOptions& o) { o.StartLeft = 12; })},
        {"+x12ab34", With([](CommandLineOptions& o) { o.StartLeft = 12; })},
        {"+x1234567", With([](CommandLineOptions& o) { o.StartLeft = 123456; })},
        {"+xabc", {}},
        {"sp3", With([](CommandLineOptions& o) { o.SpeedAddonValue = 3; })},
        {"sp", With([](CommandLineOptions& o) { o.SpeedAddonValue = 0; })},
        {"sz1", With([](CommandLineOptions& o) { o.PointsAddonValue = 1; })},
        {"cd05", With([](CommandLineOptions& o) { o.CountdownRow = 5; })},
        {"cd3 ", With([](CommandLineOptions& o) { o.CountdownRow = 3; })},
        {"cd03 cd04", With([](CommandLineOptions& o) { o.CountdownRow = 4; })},
        {"dc4", With([](CommandLineOptions& o) { o.DisplayCountRow = 4; })},
        {"+c05", With([](CommandLineOptions& o) { o.DevicePortSetting = 5; })},
        {"+c", With([](CommandLineOptions& o) { o.DevicePortSetting = 0; })},
        {"+c00", With([](CommandLineOptions& o) { o.DevicePortSetting = 0; })},
        // "t=" without "*" runs to the end; with "*" it stops there.
        {"t=QRT7LINKtopic1item01",
         With([](CommandLineOptions& o) { o.TextRemoteSpec = "QRT7LINKtopic1item01"; })},
        {"t=QRT7LINKtopic1item01* +l", With([](CommandLineOptions& o) {
             o.TextRemoteSpec = "QRT7LINKtopic1item01";
             o.SpaceKeyControl = true;
         })},
        // A token inside a value is a token.
        {"t=Prog-s  topic1item01", With([](CommandLineOptions& o) {
             o.TextRemoteSpec = "Prog-s  topic1item01";
             o.InstantResize = true;
         })},
        {"d=Anzeige     TOPIC1ITEM01*s=Weite       TOPIC2ITEM02", With([](CommandLineOptions& o) {
             o.DisplayRemoteSpec = "Anzeige     TOPIC1ITEM01";
             o.DistanceRemoteSpec = "Weite       TOPIC2ITEM02";
         })},
        // Ignored with one message each.
        {"t=short*", With([](CommandLineOptions& o) { o.Messages = {"m"}; })},
        {"cd20", With([](CommandLineOptions& o) { o.Messages = {"m"}; })},
        {"dc7", With([](CommandLineOptions& o) { o.Messages = {"m"}; })},
        {"+c-5", With([](CommandLineOptions& o) { o.Messages = {"m"}; })},
        {"+c16", With([](CommandLineOptions& o) { o.DevicePortSetting = 16; })},
        {"+c17", With([](CommandLineOptions& o) { o.Messages = {"m"}; })},
        {"+c99", With([](CommandLineOptions& o) { o.Messages = {"m"}; })},
        // The last "+c" given counts.
        {"+c99 +c03", With([](CommandLineOptions& o) { o.DevicePortSetting = 3; })},
        {"cd-1", {}},
    };
    for (const auto& c : cases)
        ExpectSame(ScanCommandLine(c.Line), c.Expected, c.Line);
}

TEST(CommandLine, ShortRemoteSpecIsIgnoredWithOneLine) {
    auto o = ScanCommandLine("-s t=ABCDEFGHIJK* d=ABCDEFGHIJKL");
    EXPECT_TRUE(o.TextRemoteSpec.empty());
    EXPECT_EQ(o.DisplayRemoteSpec, "ABCDEFGHIJKL");
    ASSERT_EQ(o.Messages.size(), 1u);
    EXPECT_NE(o.Messages[0].find("t=ABCDEFGHIJK"), std::string::npos);
    EXPECT_EQ(o.Messages[0].find('\n'), std::string::npos);
}

TEST(CommandLine, PortOutsideTheListIsIgnoredWithOneLine) {
    auto o = ScanCommandLine("+c42 -s");
    EXPECT_EQ(o.DevicePortSetting, -1); // the stored port choice applies as without "+c"
    EXPECT_TRUE(o.InstantResize);
    ASSERT_EQ(o.Messages.size(), 1u);
    EXPECT_NE(o.Messages[0].find("+c42"), std::string::npos) << o.Messages[0];
    EXPECT_EQ(o.Messages[0].find('\n'), std::string::npos);
}

TEST(CommandLine, RemoteSpecIsCutFromTheEnd) {
    struct Case {
        const char* Spec;
        RemoteNames Names;
    };
    const Case cases[] = {
        {"QRT7LINKtopic1item01", {"QRT7LINK", "topic1", "item01"}},
        {"topic1item01", {"", "topic1", "item01"}},
        {"My App  trans source", {"My App  ", "trans ", "source"}},
        // Counted in characters, not bytes.
        {"Zähler Thema Größe1", {"Zähler ", "Thema ", "Größe1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Spec);
        auto names = SplitRemoteSpec(c.Spec);
        ASSERT_TRUE(names.has_value());
        EXPECT_EQ(*names, c.Names);
    }
    EXPECT_FALSE(SplitRemoteSpec("topic1item0").has_value());
    EXPECT_FALSE(SplitRemoteSpec("").has_value());
}

TEST(CommandLine, JoinsArgumentsWithBlanks) {
    const char* argv[] = {"qrt701", "-s", "t=App", "topic1item01", nullptr};
    EXPECT_EQ(JoinArguments(4, argv), "-s t=App topic1item01");
    EXPECT_EQ(JoinArguments(1, argv), "");
}

TEST(StartupOverrides, SpeedAddonValueSetsAddonAndCheckBoxes) {
    struct Case {
        const char* Line;
        int Stored201, Stored202; // the stored speed mode before the command line
        bool Active;
        int Chksf201, Chksf202, Chksf203;
    };
    // "m/s" starts checked. "Sta <> Stp" and "Zwz <> Stp" exclude each other: checking one clears
    // the other.
    const Case cases[] = {
        {"sp0", 0, 0, false, 0, 0, 1}, {"sp1", 0, 0, true, 1, 0, 0},  {"sp2", 0, 0, true, 0, 1, 0},
        {"sp3", 0, 0, true, 1, 0, 1},  {"sp4", 0, 0, true, 0, 1, 1},  {"sp7", 0, 0, true, 0, 0, 1},
        {"sp1", 0, 1, true, 1, 0, 0},  {"sp3", 0, 1, true, 1, 0, 1},  {"sp2", 1, 0, true, 0, 1, 0},
        {"sp4", 1, 0, true, 0, 1, 1},  {"sp0", 0, 1, false, 0, 1, 1}, {"sp7", 1, 0, true, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Line) + " over " + std::to_string(c.Stored201) +
                     std::to_string(c.Stored202));
        ProgramSettings s;
        s.AddonActive[kSpeedAddon] = !c.Active;
        s.Chksf201 = c.Stored201;
        s.Chksf202 = c.Stored202;
        s.Chksf203 = 1;
        ApplyCommandLineOverrides(ScanCommandLine(c.Line), s);
        EXPECT_EQ(s.AddonActive[kSpeedAddon], c.Active);
        EXPECT_EQ(s.Chksf201, c.Chksf201);
        EXPECT_EQ(s.Chksf202, c.Chksf202);
        EXPECT_EQ(s.Chksf203, c.Chksf203);
    }
}

TEST(StartupOverrides, EmptyLineChangesNothing) {
    ProgramSettings stored;
    stored.WindowLeft = 700;
    ProgramSettings s = stored;
    auto r = ApplyCommandLineOverrides(ScanCommandLine(""), s);
    EXPECT_EQ(s, stored);
    EXPECT_EQ(r.WindowHeight, 4530);
    EXPECT_FALSE(r.DemoMode);
    EXPECT_FALSE(r.HideExitButton);
    EXPECT_FALSE(r.TextRemote || r.DisplayRemote || r.DistanceRemote);
}

TEST(StartupOverrides, ValuesWinOverStoredSettings) {
    ProgramSettings s;
    s.WindowLeft = 700;
    s.WindowTop = 800;
    auto r = ApplyCommandLineOverrides(
        ScanCommandLine("+x000000+y000123 +v cd07 dc3 sz1 -f -e t=QRT7LINKtopic1item01"), s);
    EXPECT_EQ(s.WindowLeft, 700); // 0 is not greater than 0
    EXPECT_EQ(s.WindowTop, 123);
    EXPECT_EQ(s.Check01, 1);
    EXPECT_EQ(s.Combo1, 7);
    EXPECT_EQ(s.Combo9, 3);
    EXPECT_TRUE(s.AddonActive[kPointsAddon]);
    EXPECT_EQ(r.WindowHeight, 2100);
    EXPECT_TRUE(r.HideExitButton);
    ASSERT_TRUE(r.TextRemote.has_value());
    EXPECT_EQ(s.RemoteNames.TextRemoteApp, "QRT7LINK");
    EXPECT_EQ(s.RemoteNames.TextRemoteTopic, "topic1");
    EXPECT_EQ(s.RemoteNames.TextRemoteItem, "item01");
}

TEST(StartupOverrides, ExitWithoutTextLinkKeepsTheExitButton) {
    ProgramSettings s;
    auto r = ApplyCommandLineOverrides(ScanCommandLine("-e"), s);
    EXPECT_FALSE(r.HideExitButton);
}

} // namespace
} // namespace qrt
