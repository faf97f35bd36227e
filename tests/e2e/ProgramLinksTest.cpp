// The program's links to other programs end to end, with qrt7-link as the partner: the text link
// from the command line (searching, active, the partner's text in the entry box, the partner's end
// ending the program) and the result server (advised items during a run, an unknown item).

#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

#ifdef QRT7_LINK_BIN

namespace qrt::e2e {
namespace {

std::map<std::string, std::string> LinkEnv(const TempDir& dir) {
    return {{"XDG_RUNTIME_DIR", dir.Path().string()}, {"HOME", dir.Path().string()}};
}

TEST(ProgramLinks, TextLinkFromTheCommandLineFollowsItsPartner) {
    TempDir dir;
    Device device(dir, "dev", "");
    // Application "excel", topic "sheet1", item "zelle1".
    Program program(dir, {"+c05", "t=excelsheet1zelle1"}, {{5, device.Path()}});
    ASSERT_TRUE(program.WaitFor("^Textzeilen Remote: suche", 10)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << program.Process().Transcript();
    EXPECT_FALSE(program.WaitFor("^Textzeilen Remote: aktiv", 2)) << "nobody serves it yet";

    ChildProcess partner(QRT7_LINK_BIN, {"serve", "excel", "sheet1", "zelle1"}, LinkEnv(dir));
    partner.Type("ANNA;B");
    // The value comes with the connect; "aktiv" three ticks later.
    ASSERT_TRUE(program.WaitFor("^Text1: ANNA B$", 10)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^Textzeilen Remote: aktiv", 5)) << program.Process().Transcript();
    partner.Type("ZOE");
    ASSERT_TRUE(program.WaitFor("^Text1: ZOE$", 5)) << program.Process().Transcript();

    // Started with "t=": the partner's end ends the program, without a question.
    partner.Terminate();
    EXPECT_EQ(program.Process().Wait(10), 0) << program.Process().Transcript();
}

TEST(ProgramLinks, ResultServerAdvisesTheRunAndRefusesAnUnknownItem) {
    TempDir dir;
    Device device(dir, "dev", "wait-probe\nwait 0.5\nbutton 4\nwait 0.3\na 3\nwait 1.0\nb 5\n");
    Program program(dir, {"+c05", "cd00"}, {{5, device.Path()}});
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << program.Process().Transcript();
    ChildProcess watch(QRT7_LINK_BIN, {"watch", "qrt701-console", "source", "trans13", "trans14"},
                       LinkEnv(dir));
    ASSERT_TRUE(watch.WaitForLine("trans13 run", 10)) << watch.Transcript();
    ASSERT_TRUE(watch.WaitForLine("trans13 fin", 10)) << watch.Transcript();
    EXPECT_NE(watch.Transcript().find("trans14 0000"), std::string::npos) << watch.Transcript();

    ChildProcess get(QRT7_LINK_BIN, {"get", "qrt701-console", "source", "trans99"}, LinkEnv(dir));
    EXPECT_EQ(get.Wait(10), 2);
    EXPECT_EQ(program.Process().Terminate(), 0);
}

} // namespace
} // namespace qrt::e2e

#endif
