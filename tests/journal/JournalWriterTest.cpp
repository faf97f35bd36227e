// The durable writer: the day's file with its header, a folder that cannot be written (one message,
// the timing goes on, nothing lost once it can), a full queue, a torn line from a crash, midnight,
// a new folder, a burst faster than the disk syncs, a failed sync, a pipe at the path, a reader.

#include <atomic>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "journal/JournalCsv.h"
#include "journal/JournalFakes.h"
#include "journal/JournalFiles.h"
#include "journal/JournalReader.h"

namespace qrt::journaltest {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

JournalEvent Numbered(int i) {
    JournalEvent e;
    e.Kind = JournalKind::Barrier;
    e.Detail = std::to_string(i);
    e.RunTime = i;
    e.Before = e.After = RunState::Run;
    e.Outcome = JournalOutcome::Taken;
    return e;
}

std::vector<std::string> Details(const std::vector<JournalRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r.Event == "dropped" ? "dropped " + r.Detail : r.Detail);
    return out;
}

// Forwards to the writer and keeps a copy, to compare the file with what the engine told.
struct TeeSink : JournalSink {
    JournalSink& a;
    RecordingSink b;
    explicit TeeSink(JournalSink& first) : a(first) {}
    void Record(const JournalEvent& e) override {
        a.Record(e);
        b.Record(e);
    }
};

struct WriterFixture : ::testing::Test {
    TempFolder dir;
    FakePoster poster;
    FakeMessages messages;
    ErrorLines errors;
    // `records`: a queue that holds this many numbered records; 0 the default bound.
    JournalWriterOptions Options(std::size_t records = 0) {
        JournalWriterOptions o;
        o.ErrorLine = errors.Sink();
        if (records > 0)
            o.QueueBytes = records * JournalWriter::QueuedBytes(Numbered(0));
        return o;
    }
    // A "folder" that is a plain file: nothing can be written below it, not even as root.
    std::string BrokenFolder() {
        const std::string path = dir.Sub("export");
        std::ofstream(path) << "x";
        return path;
    }
    void Mend(const std::string& folder) {
        fs::remove(folder);
        fs::create_directory(folder);
    }
};

TEST_F(WriterFixture, ANewDayFileStartsWithItsHeaderAndTakesOneLinePerRecord) {
    const std::string folder = dir.Sub("QRT701"); // created when missing
    JournalWriter writer(folder, {poster, messages}, Options());
    for (int i = 0; i < 3; ++i)
        writer.Record(Numbered(i));
    writer.Flush();

    const JournalTime today = LocalJournalTime(std::chrono::system_clock::now());
    EXPECT_EQ(writer.TodayPath(), folder + "/" + JournalFileNameFor(today));
    char name[64];
    std::snprintf(name, sizeof name, "QRT701-journal-%04d-%02d-%02d.csv", today.Year, today.Month, today.Day);
    EXPECT_EQ(JournalFileNameFor(today), name);

    const std::string text = ReadAll(writer.TodayPath());
    const std::string head = std::string(kUtf8Bom) + std::string(kJournalHeader) + "\r\n";
    ASSERT_EQ(text.substr(0, head.size()), head);
    const auto read = ParseJournalText(text);
    EXPECT_EQ(Details(read.Records), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(read.SkippedLines, 0u);
    EXPECT_EQ(writer.Stats().Written, 3u);
}

TEST_F(WriterFixture, AnUnwritableFolderGivesOneMessageTheRunGoesOnAndNothingIsLost) {
    const std::string folder = BrokenFolder();
    JournalWriter writer(folder, {poster, messages}, Options());
    TeeSink tee(writer);
    JournalHarness h(&tee);
    h.Roles(Barrier::A, true, false, false);
    h.Roles(Barrier::B, false, true, false);
    h.Tick(0);
    h.engine.ReleaseStart();
    h.Feed({250, 4});
    writer.Flush();
    h.Ticks(100);
    h.Feed({251, h.After(6)});
    writer.Flush();

    // The run was timed as without a journal.
    EXPECT_EQ(h.ctx.RunState, RunState::Fin);
    EXPECT_EQ(h.ctx.RunTime, 1002);
    // One message, on the UI thread, naming the file; one line on standard error.
    EXPECT_EQ(poster.Count(), 1u);
    poster.RunAll();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(writer.TodayPath()), std::string::npos) << messages.texts[0];
    EXPECT_NE(messages.texts[0].find("Journal"), std::string::npos);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.lines[0].find(writer.TodayPath()), std::string::npos);
    EXPECT_EQ(writer.Stats().Written, 0u);

    // Writable again: the next record brings everything onto the disk, in order.
    Mend(folder);
    h.engine.ResetRun();
    writer.Flush();
    const auto read = ReadJournalFile(writer.TodayPath());
    ASSERT_EQ(read.Records.size(), tee.b.events.size());
    for (std::size_t i = 0; i < read.Records.size(); ++i)
        EXPECT_EQ(read.Records[i].Detail, tee.b.events[i].Detail);
    EXPECT_EQ(poster.Count(), 0u); // no second message
    EXPECT_EQ(errors.Count(), 2u); // and a line that it writes again
}

TEST_F(WriterFixture, AFullQueueDropsRecordsAndOneLineCountsThem) {
    const std::string folder = BrokenFolder();
    JournalWriter writer(folder, {poster, messages}, Options(4));
    for (int i = 0; i < 7; ++i) { // four wait behind the failing head, three are dropped
        writer.Record(Numbered(i));
        writer.Flush();
    }
    EXPECT_EQ(writer.Stats().Dropped, 3u);
    EXPECT_EQ(writer.Stats().MaxDepth, 4u);
    Mend(folder);
    writer.Record(Numbered(7)); // dropped too, but it starts the retry
    writer.Flush();
    writer.Record(Numbered(8));
    writer.Flush();

    const auto read = ReadJournalFile(writer.TodayPath());
    EXPECT_EQ(Details(read.Records), (std::vector<std::string>{"0", "1", "2", "3", "dropped 4", "8"}));
    EXPECT_EQ(writer.Stats().Dropped, 4u);
}

TEST_F(WriterFixture, ALineTornByACrashIsClosedBeforeTheNextRecord) {
    const JournalTime today = LocalJournalTime(std::chrono::system_clock::now());
    const std::string path = JournalPathFor(dir.Path().string(), today);
    const std::string good = FormatJournalLine(RecordFromEvent(Numbered(1), today));
    {
        std::ofstream out(path, std::ios::binary);
        out << kUtf8Bom << kJournalHeader << "\r\n" << good << good.substr(0, 30);
    }
    {
        JournalWriter writer(dir.Path().string(), {poster, messages}, Options());
        writer.Record(Numbered(2));
    } // the destructor writes what is queued

    const auto read = ReadJournalFile(path);
    EXPECT_EQ(Details(read.Records), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(read.SkippedLines, 1u);
    EXPECT_FALSE(read.TornTail);
}

TEST_F(WriterFixture, RecordsAfterMidnightGoToTheNextDaysFile) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    local.tm_isdst = -1;
    const auto evening = std::chrono::system_clock::from_time_t(std::mktime(&local));
    std::chrono::system_clock::time_point now = evening + std::chrono::milliseconds(900);
    JournalWriterOptions options = Options();
    options.Now = [&now] { return now; };
    JournalWriter writer(dir.Path().string(), {poster, messages}, options);
    writer.Record(Numbered(1));
    writer.Flush();
    now = evening + std::chrono::milliseconds(1100);
    writer.Record(Numbered(2));
    writer.Flush();

    const auto first = ReadJournalFile(dir.Sub("QRT701-journal-2024-03-05.csv"));
    const auto second = ReadJournalFile(dir.Sub("QRT701-journal-2024-03-06.csv"));
    ASSERT_EQ(first.Records.size(), 1u);
    ASSERT_EQ(second.Records.size(), 1u);
    EXPECT_EQ(first.Records[0].Time.substr(0, 23), "2024-03-05T23:59:59.900");
    EXPECT_EQ(second.Records[0].Time.substr(0, 23), "2024-03-06T00:00:00.100");
}

TEST_F(WriterFixture, ANewFolderTakesTodaysFileAlong) {
    const JournalTime today = LocalJournalTime(std::chrono::system_clock::now());
    JournalWriter writer(dir.Sub("a"), {poster, messages}, Options());
    writer.Record(Numbered(1));
    writer.Flush();
    writer.SetFolder(dir.Sub("b")); // no file yet: the file moves
    writer.Record(Numbered(2));
    writer.Flush();
    EXPECT_FALSE(fs::exists(JournalPathFor(dir.Sub("a"), today)));
    EXPECT_EQ(Details(ReadJournalDay(dir.Sub("b"), today, false).Records),
              (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(writer.TodayPath(), JournalPathFor(dir.Sub("b"), today));

    // Back to a folder that has a file of today already: the day's records are appended to it,
    // once, without the header of the file they came from.
    {
        JournalWriter other(dir.Sub("c"), {poster, messages}, Options());
        other.Record(Numbered(0));
    }
    writer.SetFolder(dir.Sub("c"));
    writer.Record(Numbered(3));
    writer.Flush();
    EXPECT_FALSE(fs::exists(JournalPathFor(dir.Sub("b"), today)));
    const auto read = ReadJournalFile(JournalPathFor(dir.Sub("c"), today));
    EXPECT_EQ(Details(read.Records), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(read.SkippedLines, 0u);
    EXPECT_TRUE(messages.texts.empty());
}

// The line's top rate on a disk that takes a millisecond a sync (the burst of impulses comes as
// fast as the loop can offer them): one sync for each group of what came meanwhile, nothing dropped.
TEST_F(WriterFixture, ABurstFasterThanTheDiskSyncsIsWrittenInGroupsWithoutALoss) {
    JournalWriterOptions options = Options();
    options.Sync = [](int fd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ::fdatasync(fd);
    };
    constexpr int kBurst = 20000;
    JournalWriter writer(dir.Path().string(), {poster, messages}, options);
    for (int i = 0; i < kBurst; ++i)
        writer.Record(Numbered(i));
    writer.Flush();

    const auto stats = writer.Stats();
    EXPECT_EQ(stats.Offered, static_cast<std::uint64_t>(kBurst));
    EXPECT_EQ(stats.Dropped, 0u);
    EXPECT_EQ(stats.Written, static_cast<std::uint64_t>(kBurst));
    EXPECT_LT(stats.Syncs, static_cast<std::uint64_t>(kBurst / 10)) << "a sync per group, not per record";
    const auto read = ReadJournalFile(writer.TodayPath());
    ASSERT_EQ(read.Records.size(), static_cast<std::size_t>(kBurst));
    for (int i = 0; i < kBurst; ++i)
        ASSERT_EQ(read.Records[static_cast<std::size_t>(i)].Detail, std::to_string(i));
    EXPECT_EQ(poster.Count(), 0u);
}

// A group whose sync fails is cut off the file again: the retry writes each record once.
TEST_F(WriterFixture, AFailedGroupIsCutBackAndWrittenOnceLater) {
    std::atomic<int> syncs{0};
    JournalWriterOptions options = Options();
    options.Sync = [&syncs](int fd) {
        if (++syncs == 2) { // the header's sync passes, the first group's fails
            errno = EIO;
            return -1;
        }
        return ::fdatasync(fd);
    };
    JournalWriter writer(dir.Path().string(), {poster, messages}, options);
    for (int i = 0; i < 3; ++i)
        writer.Record(Numbered(i));
    writer.Flush();
    EXPECT_EQ(writer.Stats().Failures, 1u);
    writer.Record(Numbered(3)); // the next record brings the retry
    writer.Flush();

    const auto read = ReadJournalFile(writer.TodayPath());
    EXPECT_EQ(Details(read.Records), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(read.SkippedLines, 0u);
    poster.RunAll();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("Ein-/Ausgabefehler"), std::string::npos) << messages.texts[0];
}

// What stands at the journal's path is named: a named pipe is no folder.
TEST_F(WriterFixture, APipeAtTheJournalsPathIsNamedAsSuch) {
    const JournalTime today = LocalJournalTime(std::chrono::system_clock::now());
    ASSERT_EQ(::mkfifo(JournalPathFor(dir.Path().string(), today).c_str(), 0600), 0);
    JournalWriter writer(dir.Path().string(), {poster, messages}, Options());
    writer.Record(Numbered(1));
    writer.Flush();
    poster.RunAll();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("benannte Pipe (FIFO)"), std::string::npos) << messages.texts[0];
    EXPECT_EQ(messages.texts[0].find("Ordner"), std::string::npos) << messages.texts[0];
    EXPECT_EQ(writer.Stats().Written, 0u);
}

// A reader never waits for the writer: while a sync hangs, the snapshot holds the file up to the
// last durable group and every record after it, each once.
TEST_F(WriterFixture, ASnapshotDoesNotWaitForTheDisk) {
    std::mutex gate;
    gate.lock(); // the disk hangs until the test opens the gate
    std::atomic<int> syncs{0};
    JournalWriterOptions options = Options();
    options.Sync = [&](int fd) {
        if (++syncs == 3) { // the header's and the first group's pass
            gate.lock();
            gate.unlock();
        }
        return ::fdatasync(fd);
    };
    const JournalTime today = LocalJournalTime(std::chrono::system_clock::now());
    JournalWriter writer(dir.Path().string(), {poster, messages}, options);
    writer.Record(Numbered(0));
    writer.Flush();
    writer.Record(Numbered(1)); // its sync hangs
    ASSERT_TRUE(WaitFor([&] { return syncs.load() == 3; }));
    writer.Record(Numbered(2)); // queued behind it

    const JournalSnapshot snapshot = writer.Snapshot(today);
    ASSERT_TRUE(snapshot.Limit);
    EXPECT_EQ(Details(snapshot.Pending), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Details(ReadJournalSnapshot(snapshot, false).Records),
              (std::vector<std::string>{"0", "1", "2"}));
    gate.unlock();
    writer.Flush();
    EXPECT_EQ(Details(ReadJournalSnapshot(writer.Snapshot(today), false).Records),
              (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(WriterFixture, TheEndWritesEverythingStillQueued) {
    std::string path;
    {
        JournalWriter writer(dir.Path().string(), {poster, messages}, Options());
        path = writer.TodayPath();
        for (int i = 0; i < 300; ++i)
            writer.Record(Numbered(i));
    }
    const auto read = ReadJournalFile(path);
    ASSERT_EQ(read.Records.size(), 300u);
    EXPECT_EQ(read.Records.back().Detail, "299");
}

} // namespace
} // namespace qrt::journaltest
