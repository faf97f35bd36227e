// A flood of "reset" lines on the console program's standard input: each reset waits until the
// one before it has finished its digit wipe instead of running inside it, the program stays alive
// in a defined state, and SIGTERM still ends it at once.

#include <csignal>
#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

namespace qrt::e2e {
namespace {

// Where each of `needle` starts in `hay`.
std::vector<std::size_t> FindAll(const std::vector<int>& hay, const std::vector<int>& needle) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<long>(i)))
            at.push_back(i);
    return at;
}

TEST(ConsoleResetFlood, ResetsFollowEachOtherAndTheProgramStaysAlive) {
    std::signal(SIGPIPE, SIG_IGN); // the flood's writer meets a closed pipe once the program ends
    TempDir dir;
    Device device(dir, "dev", "");
    Program program(dir, {"+c05", "dc1"}, {{5, device.Path()}});
    auto& p = program.Process();
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << p.Transcript();

    // The connection sequence ends with the same bytes as a reset: count what comes after it.
    const std::vector<int> connection{240, 0, 241, 0, 232, 1, 238, 1, 233, 57};
    test::WaitUntil([&] { return !FindAll(device.BytesFromPc(), connection).empty(); }, 5);
    const auto at = FindAll(device.BytesFromPc(), connection);
    ASSERT_EQ(at.size(), 1u) << device.Log();
    const std::size_t before = at.front() + connection.size();
    std::string flood;
    for (int i = 0; i < 200000; ++i)
        flood += "reset\n";
    std::thread writer([&] { p.WriteInput(flood); }); // blocks while the program does not read

    // The reset commands (232 1, the light, the roles) of the first few resets.
    const std::vector<int> reset{232, 1, 238, 1, 233, 57};
    auto sentSinceTheFlood = [&] {
        const std::vector<int> all = device.BytesFromPc();
        return std::vector<int>(all.begin() + static_cast<long>(std::min(before, all.size())), all.end());
    };
    std::vector<int> bytes;
    test::WaitUntil([&] {
        bytes = sentSinceTheFlood();
        return FindAll(bytes, reset).size() >= 5;
    }, 10);
    const auto resets = FindAll(bytes, reset);
    EXPECT_GE(resets.size(), 5u) << device.Log();
    // Each reset ends with a refresh that sends the display frame (239 2 ... 3) before the next
    // one begins; a reset inside another would send its commands right behind the first's.
    for (std::size_t i = 0; i + 1 < resets.size() && i < 4; ++i) {
        const std::vector<int> between(bytes.begin() + static_cast<long>(resets[i]),
                                       bytes.begin() + static_cast<long>(resets[i + 1]));
        EXPECT_FALSE(FindAll(between, {239, 2}).empty()) << "reset " << i + 1 << " ran inside reset " << i;
    }

    const int status = p.Terminate(); // while most of the flood still waits
    writer.join();
    EXPECT_EQ(status, 0) << "ended by SIGTERM, not by a crash";
    EXPECT_EQ(p.Transcript().find("err "), std::string::npos) << p.Transcript();
    const std::string transcript = p.Transcript();
    EXPECT_NE(transcript.rfind("nul "), std::string::npos) << transcript;
}

} // namespace
} // namespace qrt::e2e
