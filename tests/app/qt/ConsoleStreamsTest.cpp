// The console's standard streams: a reader of the output that stops reading holds nothing up, and
// a line of input too long to be a command never runs in part.

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/console/ConsoleInput.h"
#include "app/console/ConsoleOutput.h"

namespace qrt {
namespace {

void EnsureApp() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives until the process ends
    }
}

struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(fd, O_CLOEXEC), 0); }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
    int fd[2] = {-1, -1};
};

TEST(ConsoleOutput, AReaderThatStopsReadingHoldsNothingUpAndLearnsWhatItMissed) {
    Pipe pipe;
    ::fcntl(pipe.fd[1], F_SETPIPE_SZ, 4096); // a small pipe that fills at once
    std::string read;
    {
        ConsoleOutput out(pipe.fd[1], pipe.fd[1], 1024);
        // Nobody reads while the lines come: each call returns all the same.
        for (int i = 0; i < 1000; ++i)
            out.Line("line " + std::to_string(i));
        // The reader comes back and takes everything, with the count of what it missed after each
        // spell of dropped lines (a writer that kept up now and then ends a spell early).
        ::fcntl(pipe.fd[0], F_SETFL, O_NONBLOCK);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (bool idle = false; !idle && std::chrono::steady_clock::now() < end;) {
            idle = out.Flush(std::chrono::milliseconds(0)); // before reading: all of it is in the pipe
            pollfd p{pipe.fd[0], POLLIN, 0};
            if (::poll(&p, 1, idle ? 0 : 20) <= 0)
                continue;
            idle = false;
            char chunk[4096];
            const auto n = ::read(pipe.fd[0], chunk, sizeof chunk);
            if (n > 0)
                read.append(chunk, static_cast<std::size_t>(n));
        }
        EXPECT_TRUE(out.Flush(std::chrono::seconds(5)));
    }
    const std::regex noticeLine(R"(\((\d+) Zeilen? verworfen: die Ausgabe wurde nicht gelesen\)\n)");
    int dropped = 0;
    int notices = 0;
    for (auto it = std::sregex_iterator(read.begin(), read.end(), noticeLine); it != std::sregex_iterator(); ++it) {
        dropped += std::stoi((*it)[1]);
        ++notices;
    }
    ASSERT_GT(notices, 0) << read.substr(read.size() > 200 ? read.size() - 200 : 0);
    // The lines that came through are whole and in order; with the dropped ones they are all.
    int shown = 0;
    int last = -1;
    const std::regex line(R"(line (\d+)\n)");
    for (auto it = std::sregex_iterator(read.begin(), read.end(), line); it != std::sregex_iterator(); ++it) {
        const int number = std::stoi((*it)[1]);
        EXPECT_GT(number, last);
        last = number;
        ++shown;
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(shown + dropped, 1000);
}

TEST(ConsoleInput, ALineTooLongIsDroppedUpToItsEndAndNoPartOfItRuns) {
    EnsureApp();
    Pipe pipe;
    std::vector<std::string> lines;
    ConsoleInput input(pipe.fd[0], [&](const std::string& l) { lines.push_back(l); }, {});
    // Read 1024 bytes at a time, the tail after the first 5120 bytes would be a line of its own.
    const std::string typed = std::string(5120, 'x') + "quit\nhelp\n";
    ASSERT_EQ(::write(pipe.fd[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    QElapsedTimer clock;
    clock.start();
    while (lines.empty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(lines, std::vector<std::string>{"help"});
}

} // namespace
} // namespace qrt
