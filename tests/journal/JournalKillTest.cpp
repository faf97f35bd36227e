// A writer killed with SIGKILL in the middle of a burst: every record up to the last complete
// line is in the file, in order and without a gap; a torn last line is skipped when read back, and
// the next start of the program appends cleanly after it.

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "journal/JournalFakes.h"
#include "journal/JournalFiles.h"
#include "journal/JournalReader.h"

namespace qrt::journaltest {
namespace {

JournalEvent Impulse(int i) {
    JournalEvent e;
    e.Kind = JournalKind::Barrier;
    e.Detail = "LS-A " + std::to_string(i);
    e.RunTime = i;
    e.Before = e.After = RunState::Run;
    e.Outcome = JournalOutcome::Ignored;
    e.Reason = JournalReason::LockTime;
    return e;
}

// The child: bursts of impulses through the real writer until it is killed.
[[noreturn]] void WriteBursts(const std::string& folder, std::chrono::system_clock::time_point at) {
    FakePoster poster;
    FakeMessages messages;
    JournalWriterOptions options;
    options.Now = [at] { return at; }; // one day, whatever the clock does meanwhile
    JournalWriter writer(folder, {poster, messages}, options);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; std::chrono::steady_clock::now() < giveUp; ++i) {
        writer.Record(Impulse(i));
        if (i % 20 == 19)
            writer.Flush(); // bursts of twenty, as a busy device might send them
    }
    ::_exit(0); // the parent is gone; never return into the test runner
}

std::size_t LinesIn(const std::string& path) {
    const auto read = ReadJournalFile(path);
    return read.Records.size();
}

TEST(JournalKill, EveryCompleteLineSurvivesAndATornOneIsSkipped) {
    TempFolder dir;
    const std::string folder = dir.Path().string();
    const auto at = std::chrono::system_clock::now();
    const std::string path = JournalPathFor(folder, LocalJournalTime(at));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        WriteBursts(folder, at);
    const bool busy = WaitFor([&] { return LinesIn(path) >= 300; }, 30.0);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(busy) << "the writer wrote too little";
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto read = ReadJournalFile(path);
    ASSERT_GE(read.Records.size(), 300u);
    for (std::size_t i = 0; i < read.Records.size(); ++i)
        ASSERT_EQ(read.Records[i].Detail, "LS-A " + std::to_string(i)) << "a gap before line " << i;
    EXPECT_LE(read.SkippedLines, 1u);
    EXPECT_EQ(read.SkippedLines == 1, read.TornTail);

    // The next start appends after whatever the kill left.
    {
        FakePoster poster;
        FakeMessages messages;
        JournalWriterOptions options;
        options.Now = [at] { return at; };
        JournalWriter writer(folder, {poster, messages}, options);
        writer.Record(Impulse(-1));
    }
    const auto again = ReadJournalFile(path);
    ASSERT_EQ(again.Records.size(), read.Records.size() + 1);
    EXPECT_EQ(again.Records.back().Detail, "LS-A -1");
    EXPECT_FALSE(again.TornTail);
    EXPECT_EQ(again.SkippedLines, read.SkippedLines);
}

} // namespace
} // namespace qrt::journaltest
