// The store of results that wait for the broker: a number once per result, kept over a restart,
// going on from an earlier day; acknowledged results stay acknowledged; a torn or damaged line is
// skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "mqtt/ResultOutbox.h"

namespace qrt::mqtt {
namespace {

namespace fs = std::filesystem;

// Each test gets its own new folder from mkdtemp and two journal days that differ only in the day,
// so an outbox can be moved from one day's file to the next. The folder is removed when the
// fixture is destroyed.
struct OutboxTest : ::testing::Test {
    fs::path dir;
    const JournalTime day1{2026, 5, 17, 9, 0, 0, 0, 120};
    const JournalTime day2{2026, 5, 18, 9, 0, 0, 0, 120};
    OutboxTest() {
        std::string pattern = (fs::temp_directory_path() / "qrt701-outbox-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    ~OutboxTest() override { fs::remove_all(dir); }
    // The outbox calls the returned function with the number it assigns, so the payload carries
    // its own number: seq 1 with "ANNA" gives {"seq":1,"text":"ANNA"}. The text is inserted
    // unescaped, so a raw tab reaches the stored line.
    static std::function<std::string(std::uint64_t)> Payload(const std::string& text) {
        return [text](std::uint64_t seq) { return "{\"seq\":" + std::to_string(seq) + ",\"text\":\"" + text + "\"}"; };
    }
    // Reads a day's outbox file byte for byte, to damage it or to show it in a failure message.
    std::string FileText(const JournalTime& day) const {
        std::ifstream in(dir / OutboxFileNameFor(day), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Gives the numbers of the unacknowledged entries in the order Unacked returns them.
    std::vector<std::uint64_t> UnackedSeqs(const ResultOutbox& box) const {
        std::vector<std::uint64_t> seqs;
        for (const auto& e : box.Unacked())
            seqs.push_back(e.Seq);
        return seqs;
    }
};

TEST_F(OutboxTest, NumbersAreGivenOnceAndKeptOverARestart) {
    {
        ResultOutbox box(dir.string(), day1);
        box.Load();
        auto a = box.Add("r-1", Payload("ANNA"));
        ASSERT_TRUE(a.New);
        EXPECT_EQ(a.Entry->Seq, 1u);
        EXPECT_EQ(a.Entry->Payload, "{\"seq\":1,\"text\":\"ANNA\"}");
        EXPECT_EQ(box.Add("r-2", Payload("tab\there 100%")).Entry->Seq, 2u);
        EXPECT_EQ(box.Add("r-3", Payload("C")).Entry->Seq, 3u);
        // A known id returns the stored entry with New false, and the new factory's payload is not
        // stored in its place.
        auto again = box.Add("r-2", Payload("other"));
        EXPECT_FALSE(again.New);
        EXPECT_EQ(again.Entry->Seq, 2u) << "a result met again keeps its number";
        // Acknowledging 1 and 3 leaves only 2 waiting.
        box.Ack(1);
        box.Ack(3);
        EXPECT_EQ(box.UnackedCount(), 1u);
        EXPECT_FALSE(box.Failing());
    }
    EXPECT_EQ(OutboxFileNameFor(day1), "QRT701-mqtt-2026-05-17.tsv");
    // The program started again: only the unacknowledged result waits, with its number and payload.
    ResultOutbox box(dir.string(), day1);
    // A second outbox on the same folder and day rebuilds its state from the file the first one
    // wrote.
    box.Load();
    const auto waiting = box.Unacked();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0], (OutboxEntry{2, "r-2", "{\"seq\":2,\"text\":\"tab\there 100%\"}", false}));
    EXPECT_TRUE(box.Knows("r-1"));
    EXPECT_FALSE(box.Add("r-1", Payload("x")).New) << "acknowledged yesterday... today: still known";
    // Numbering goes on from the highest number read back, 3, so the next result gets 4.
    EXPECT_EQ(box.Add("r-4", Payload("D")).Entry->Seq, 4u);
    // Acknowledged ids count as well: r-1 through r-4 make 4.
    EXPECT_EQ(box.CountIdsWithPrefix("r-"), 4u);
}

TEST_F(OutboxTest, TornAndDamagedLinesAreSkippedAndTheNextLineStandsAlone) {
    {
        ResultOutbox box(dir.string(), day1);
        box.Load();
        box.Add("r-1", Payload("A"));
        box.Add("r-2", Payload("B"));
    }
    const fs::path file = dir / OutboxFileNameFor(day1);
    std::string text = FileText(day1);
    // Damage the first line's payload (the check no longer fits) and tear a third line.
    text[text.find("\"A\"") + 1] = 'X';
    text += "q\t3\tr-3\t{\"seq\":3";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    ResultOutbox box(dir.string(), day1);
    box.Load();
    EXPECT_EQ(UnackedSeqs(box), std::vector<std::uint64_t>{2});
    // The torn line's number 3 is not counted, so LastSeq stays at 2.
    EXPECT_EQ(box.LastSeq(), 2u);
    // The new result takes number 3, the same as the torn line. Reading the file again yields 2
    // and 3, so the added line was written on a line of its own rather than joined to the
    // fragment.
    box.Add("r-9", Payload("Z"));
    ResultOutbox reread(dir.string(), day1);
    reread.Load();
    EXPECT_EQ(UnackedSeqs(reread), (std::vector<std::uint64_t>{2, 3})) << FileText(day1);
}

TEST_F(OutboxTest, ANewDayGoesOnWithTheNumbersAndKeepsWhatWaits) {
    ResultOutbox box(dir.string(), day1);
    box.Load();
    box.Add("r-1", Payload("A"));
    box.Add("r-2", Payload("B"));
    box.Ack(1);
    box.NewDay(day2);
    // Ids are only matched within one day, so r-1 is new on day2 and gets the next number, 3.
    EXPECT_EQ(box.Add("r-1", Payload("new day, same id")).Entry->Seq, 3u) << "ids are unique within a day";
    EXPECT_EQ(UnackedSeqs(box), (std::vector<std::uint64_t>{2, 3}));
    box.Ack(2); // in the first day's file
    // The acknowledgement of 2 is added to day1's file as a line starting "a\t2\t", because entry
    // 2 was stored there.
    EXPECT_NE(FileText(day1).find("a\t2\t"), std::string::npos);

    ResultOutbox next(dir.string(), day2);
    next.Load();
    // Only 3 is still waiting: 2 was acknowledged and 1 was acknowledged on day1.
    EXPECT_EQ(UnackedSeqs(next), std::vector<std::uint64_t>{3});
    // A day with no file yet goes on from the newest one.
    ResultOutbox later(dir.string(), JournalTime{2026, 6, 1});
    later.Load();
    EXPECT_EQ(later.Add("r-1", Payload("A")).Entry->Seq, 4u);
}

TEST_F(OutboxTest, AnUnwritableFolderStillQueuesAndSaysSo) {
    const fs::path file = dir / "a-file";
    std::ofstream(file) << "x";
    // The folder cannot be created because its parent path is a regular file.
    ResultOutbox box((file / "sub").string(), day1); // a folder below a file cannot be made
    box.Load();
    auto a = box.Add("r-1", Payload("A"));
    EXPECT_TRUE(a.New);
    // The result is still queued in memory, and Failing reports that it could not be written.
    EXPECT_TRUE(box.Failing());
    EXPECT_EQ(box.UnackedCount(), 1u);
}

TEST(OutboxLines, EscapingRoundTrips) {
    // Inputs that already look like escapes ("%0", "%0A", "%25") must come back unchanged, so a
    // literal '%' has to be escaped as well.
    for (const std::string s : {"plain", "tab\tnl\ncr\r%25 100%", "%", "%0", "%0A literally"})
        EXPECT_EQ(UnescapeField(EscapeField(s)), s);
    EXPECT_EQ(EscapeField("a\tb"), "a%09b");
    // The check is 8 characters long even for an empty line.
    EXPECT_EQ(LineCheck("").size(), 8u);
}

} // namespace
} // namespace qrt::mqtt
