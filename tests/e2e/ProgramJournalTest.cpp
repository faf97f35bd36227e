// The impulse journal of the real program: killed in the middle of a burst of impulses it keeps
// every complete line, and a whole scripted session leaves the device, the display frames and the
// export file exactly as they are without the journal.

#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"
#include "journal/JournalReader.h"

namespace qrt::e2e {
namespace {

fs::path JournalFile(const TempDir& dir) {
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind("QRT701-journal-", 0) == 0)
            return entry.path();
    return {};
}

TEST(ProgramJournal, KilledDuringABurstEveryCompleteLineStays) {
    TempDir dir;
    std::string script = "wait-probe\nwait 0.3\nbutton 4\nwait 0.2\n";
    for (int i = 0; i < 400; ++i)
        script += "a " + std::to_string(i % 10) + "\nc 1\nwait 0.005\n";
    Device device(dir, "dev", script);
    Program program(dir, {"+c05", "cd00"}, {{5, device.Path()}});
    // In the middle of the burst (about two seconds long): once some of its impulses are in the
    // journal.
    const auto inBurst = Clock::now() + std::chrono::seconds(20);
    auto barrierLines = [&] {
        std::ifstream in(JournalFile(dir));
        std::string line;
        int n = 0;
        while (std::getline(in, line))
            n += line.find(";barrier;") != std::string::npos ? 1 : 0;
        return n;
    };
    while (barrierLines() < 40 && Clock::now() < inBurst)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int atKill = barrierLines();
    ASSERT_GE(atKill, 40) << program.Process().Transcript();
    program.Process().Signal(SIGKILL);
    program.Process().Wait(5);

    const fs::path file = JournalFile(dir);
    ASSERT_FALSE(file.empty());
    const JournalReadResult read = ReadJournalFile(file.string());
    EXPECT_TRUE(read.Error.empty()) << read.Error;
    EXPECT_LE(read.SkippedLines, 1u) << "at most the line being written when the program died";
    EXPECT_EQ(read.SkippedLines > 0, read.TornTail);
    std::size_t barriers = 0;
    for (const auto& r : read.Records)
        barriers += r.Event == "barrier" ? 1 : 0;
    EXPECT_GE(barriers, 40u) << "the burst was under way";
    EXPECT_LT(barriers, 800u) << "killed before the burst was over; " << atKill << " at the kill";
}

// A whole session, single-stepped so that it is the same every time: what left the program.
struct SessionOutput {
    std::vector<int> toDevice;
    std::vector<std::vector<int>> frames; // the display frames, a repeated one once
    std::string exportRecords;            // without the time stamp lines
};

// Ticks for three more seconds, so the finished run is still shown when the test saves it.
std::string KeepTicking() {
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "wait 0.1\ntick\n";
    return lines;
}

SessionOutput RunSession(bool journal) {
    TempDir dir;
    fs::create_directories(dir / "config" / "QRT701");
    if (!journal)
        std::ofstream(dir / "config" / "QRT701" / "QRT701.ini") << "[Settings]\nJournal=0\n";
    Device device(dir, "dev", "wait-probe\nwait 0.5\n" + kSteppedRun + KeepTicking(), {"--step"});
    Program program(dir, {"+c05", "cd00", "dc3", "-w"}, {{5, device.Path()}});
    EXPECT_TRUE(program.WaitFor("^fin .*0\\.84", 10)) << program.Process().Transcript();
    program.Process().Type("save"); // before the stepped device's silence turns the phase to "err"
    EXPECT_TRUE(program.WaitFor("^result saved", 5)) << program.Process().Transcript();
    EXPECT_TRUE(program.WaitFor("^err ", 10))
        << "the session's ticks are over" << program.Process().Transcript();
    EXPECT_EQ(program.Process().Terminate(), 0);
    EXPECT_EQ(JournalFile(dir).empty(), !journal);

    SessionOutput out;
    out.toDevice = device.CommandsFromPc(0);
    const std::vector<int> all = device.BytesFromPc();
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        if (all[i] != 239 || all[i + 1] != 2)
            continue;
        std::vector<int> frame;
        for (i += 2; i < all.size() && all[i] != 3; ++i)
            frame.push_back(all[i]);
        if (out.frames.empty() || out.frames.back() != frame)
            out.frames.push_back(frame);
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
        if (entry.path().extension() != ".txt" || entry.path().filename().string().rfind("QRT701-", 0) != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            if (line.find(':') == std::string::npos ||
                line.find(';') != std::string::npos) // not the time stamp
                out.exportRecords += line + "\n";
    }
    return out;
}

TEST(ProgramJournal, TheSessionsOutputsAreTheSameWithAndWithoutIt) {
    const SessionOutput with = RunSession(true);
    const SessionOutput without = RunSession(false);
    EXPECT_FALSE(with.exportRecords.empty());
    EXPECT_EQ(with.exportRecords, without.exportRecords);
    EXPECT_EQ(WithoutFrames(with.toDevice), WithoutFrames(without.toDevice));
    EXPECT_EQ(with.frames, without.frames);
    EXPECT_GT(with.toDevice.size(), 11u);
}

} // namespace
} // namespace qrt::e2e
