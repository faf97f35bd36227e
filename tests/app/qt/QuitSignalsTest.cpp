// SIGTERM and SIGINT: the handler is installed once, restarts interrupted calls, writes into a
// self-pipe that can neither block nor leak into started programs, and a second signal ends the
// process at once. Each case runs in a process of its own: handlers are per process.

#include "app/qt/QuitSignals.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>

namespace qrt {
namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv); // lives until the process ends
    return *app;
}

// The pipes the process holds open: descriptor and the pipe's name.
std::map<int, std::string> OpenPipes() {
    std::vector<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        fds.push_back(std::stoi(entry.path().filename().string()));
    std::map<int, std::string> pipes; // read once the listing's own descriptor is closed again
    for (int fd : fds) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        if (!ec && target.string().rfind("pipe:", 0) == 0)
            pipes[fd] = target.string();
    }
    return pipes;
}

TEST(QuitSignalsDeathTest, HandlerRestartsCallsAndTheSelfPipeNeitherBlocksNorLeaks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            App();
            const auto before = OpenPipes();
            InstallQuitSignals(App(), [] {});
            int failed = 0;
            struct sigaction sa {};
            ::sigaction(SIGTERM, nullptr, &sa);
            if ((sa.sa_flags & SA_RESTART) == 0)
                failed |= 1;
            int pipes = 0;
            for (const auto& [fd, name] : OpenPipes()) {
                const auto was = before.find(fd);
                if (was != before.end() && was->second == name)
                    continue;
                ++pipes;
                if ((::fcntl(fd, F_GETFL) & O_NONBLOCK) == 0)
                    failed |= 2;
                if ((::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0)
                    failed |= 4;
            }
            if (pipes != 2)
                failed |= 8;
            std::exit(failed);
        },
        ::testing::ExitedWithCode(0), "");
}

// The first signal's end is held up (a drain that does not come back, a write nobody takes):
// the second one ends the process, as SIGTERM does by default.
TEST(QuitSignalsDeathTest, ASecondSignalEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallQuitSignals(App(), [] {
                ::raise(SIGTERM);
                std::exit(99); // the second signal changed nothing
            });
            ::raise(SIGTERM);
            QCoreApplication::exec();
            std::exit(98);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

// A second installation replaces the call; the signal is taken once.
TEST(QuitSignalsDeathTest, InstalledTwiceTheLatestCallRunsOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(10); // a read that blocks would hold the test for ever
            int first = 0;
            int second = 0;
            InstallQuitSignals(App(), [&] { ++first; });
            InstallQuitSignals(App(), [&] {
                ++second;
                QCoreApplication::exit(0);
            });
            ::raise(SIGTERM);
            QCoreApplication::exec();
            QCoreApplication::processEvents();
            std::exit(first * 10 + second);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
} // namespace qrt
