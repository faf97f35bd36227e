// The command line of qrt7-link and the way it prints values.

#include "lib/LinkToolOptions.h"

#include <gtest/gtest.h>

#include "ToolProcess.h"
#include "remote/qt/LinkTestSupport.h"

namespace qrt::linktool {
namespace {

TEST(LinkToolOptions, CommandsAndTheirNames) {
    // Serve takes exactly one item after APP and TOPIC.
    auto serve = ParseOptions({"serve", "Prog", "topic1", "item01"});
    ASSERT_TRUE(serve.Ok);
    EXPECT_EQ(serve.Values.Cmd, Command::Serve);
    EXPECT_EQ(serve.Values.App, "Prog");
    EXPECT_EQ(serve.Values.Items, (std::vector<std::string>{"item01"}));
    // Watch takes one or more items; here two.
    auto watch = ParseOptions({"watch", "qrt701", "source", "trans13", "trans14"});
    ASSERT_TRUE(watch.Ok);
    EXPECT_EQ(watch.Values.Items.size(), 2u);
    EXPECT_TRUE(ParseOptions({"--help"}).Ok);

    // Each must fail with a message: no arguments, serve with no item or with two, get with two
    // items, watch with no item, and an unknown command.
    for (const std::vector<std::string_view>& bad :
         std::vector<std::vector<std::string_view>>{{},
                                                    {"serve", "a", "b"},
                                                    {"serve", "a", "b", "c", "d"},
                                                    {"get", "a", "b", "c", "d"},
                                                    {"watch", "a", "b"},
                                                    {"poke", "a", "b", "c"}}) {
        const auto parsed = ParseOptions(bad);
        EXPECT_FALSE(parsed.Ok);
        EXPECT_FALSE(parsed.Error.empty());
    }
}

TEST(LinkToolOptions, ValuesAreEscapedOntoOneLine) {
    // CR, LF and tab become escapes, a backslash is doubled, and the control byte 0x01 becomes
    // \x01. The UTF-8 bytes of "Müller" pass through unchanged.
    EXPECT_EQ(EscapeValue("Müller\r\n\t\\x\x01"), "Müller\\r\\n\\t\\\\x\\x01");
    EXPECT_EQ(EscapeValue(""), "");
}

TEST(LinkToolOptions, HelpAndUsageErrorsFromTheTool) {
    test_remote::EnsureApplication();
    test_remote::ToolProcess help({"--help"});
    EXPECT_EQ(help.Wait(), kExitOk);
    ASSERT_FALSE(help.Lines().empty());
    // The expected "usage" is on the third line of the help output.
    EXPECT_NE(help.Lines()[2].find("usage"), std::string::npos) << help.Transcript();
    test_remote::ToolProcess bad({"watch", "qrt701"});
    EXPECT_EQ(bad.Wait(), kExitUsage);
    // A usage error names the arguments the command needs and exits with kExitUsage.
    EXPECT_NE(bad.Errors().find("watch needs APP TOPIC ITEM..."), std::string::npos) << bad.Errors();
}

} // namespace
} // namespace qrt::linktool
