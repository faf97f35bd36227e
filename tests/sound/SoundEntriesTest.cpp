#include "sound/SoundEntries.h"

#include <gtest/gtest.h>
#include <set>

namespace qrt {
namespace {

// Row 2, volume 50, "a.wav": the stored example.
constexpr const char* kExampleEntry = "002050097046119097118\x01";

class LoadSoundEntriesTest : public ::testing::Test {
protected:
    int Load(std::string_view text) {
        return LoadSoundEntries(
            table, text, "/snd", [this](const std::string& path) { return existing.count(path) > 0; },
            [this](const std::string& message) { messages.push_back(message); });
    }

    EventTable table = MakeEventTable();
    std::set<std::string> existing{"/snd/a.wav", "/snd/b.mp3", "/snd/\xc3\xa4.wav"};
    std::vector<std::string> messages;
};

TEST(SoundEntries, EncodesTheStoredExampleByteForByte) {
    EventTable table = MakeEventTable();
    table[2].SoundFile = "a.wav";
    table[2].Volume = "50";
    table[20].SoundFile = "b.wav";
    table[20].Volume = "7";
    EXPECT_EQ(EncodeSoundEntries(table, 0, 13), kExampleEntry);
    EXPECT_EQ(EncodeSoundEntries(table, 14, 27), std::string("020007098046119097118\x01"));
    EXPECT_EQ(EncodeSoundEntries(table, 28, 50), "");
}

TEST(SoundEntries, UmlautsTravelAsTheirCodePageNumbers) {
    EventTable table = MakeEventTable();
    table[0].SoundFile = "\xc3\xa4\xe2\x82\xac"; // "ä€"
    table[0].Volume = "100";
    const std::string stored = EncodeSoundEntries(table, 0, 13);
    EXPECT_EQ(stored, std::string("000100228128\x01"));
    const auto entries = DecodeSoundEntries(stored);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].FileName, table[0].SoundFile);
}

TEST(SoundEntries, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a\xe4\xb8\xad"), "a?"); // a CJK character
    EXPECT_EQ(Utf8ToCp1252("\xff"), "?");           // a broken byte
}

TEST(SoundEntries, DecodeSkipsShortEntriesAndTextAfterTheLastMark) {
    // 10 characters: skipped; 12 characters: row, volume and two name characters.
    const auto entries = DecodeSoundEntries(std::string("0010500970\x01") + "001050097098\x01" + "002050097");
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Row, 1);
    EXPECT_EQ(entries[0].Volume, 50);
    EXPECT_EQ(entries[0].FileName, "ab");
}

TEST(SoundEntries, DecodeToleratesGarbage) {
    EXPECT_TRUE(DecodeSoundEntries("").empty());
    EXPECT_TRUE(DecodeSoundEntries("\x01\x01\x01").empty());
    const auto entries = DecodeSoundEntries(std::string("xx1yyy9999990971\x01"));
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Row, 0); // no number at the start: 0
    EXPECT_EQ(entries[0].Volume, 0);
    EXPECT_FALSE(entries[0].FileNameValid);  // 999 is no character
    EXPECT_EQ(entries[0].FileName, "a\x01"); // the short last group counts as it stands
}

TEST(SoundEntries, MissingSoundMessageIsExact) {
    EXPECT_EQ(MissingSoundMessage("Stopp  LS"),
              "Kann Klang f\xc3\xbcr   >Stopp  LS<   nicht finden !\rEintrag wird zur\xc3\xbc"
              "ckgesetzt");
}

TEST_F(LoadSoundEntriesTest, ExistingFilesAreAssignedWithPlainVolume) {
    EXPECT_EQ(Load(std::string(kExampleEntry) + "041007098046109112051\x01"), 2);
    EXPECT_EQ(table[2].SoundFile, "a.wav");
    EXPECT_EQ(table[2].Volume, "50");
    EXPECT_EQ(table[41].SoundFile, "b.mp3");
    EXPECT_EQ(table[41].Volume, "7");
    EXPECT_TRUE(messages.empty());
}

TEST_F(LoadSoundEntriesTest, MissingFileNamesTheEventAndLeavesRowUnassigned) {
    // Row 3 with "z.wav", which is not in the folder.
    EXPECT_EQ(Load(std::string("003050122046119097118\x01") + kExampleEntry), 1);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], MissingSoundMessage("Stopp  LS"));
    EXPECT_EQ(table[3].SoundFile, "  --- kein ---");
    EXPECT_FALSE(table[3].HasSound());
    EXPECT_TRUE(table[2].HasSound()); // the next entry is still loaded
}

TEST_F(LoadSoundEntriesTest, NamesThatCouldLeaveTheFolderCountAsMissing) {
    existing.insert("/snd/../a.wav");
    existing.insert("/a.wav");
    // "../a.wav", "/a.wav", a name with code 0, and a code above 255.
    Load(std::string("000050046046047097046119097118\x01") + "001050047097046119097118\x01" +
         "002050097000119\x01" + "004050097300119\x01");
    EXPECT_EQ(messages.size(), 4U);
    for (int row = 0; row < 42; ++row) {
        EXPECT_FALSE(table[static_cast<std::size_t>(row)].HasSound()) << "row " << row;
    }
}

TEST_F(LoadSoundEntriesTest, RowsThatCannotCarryASoundAreDropped) {
    EXPECT_EQ(Load(std::string("042050097046119097118\x01") + "050050097046119097118\x01" +
                   "999050097046119097118\x01"),
              0);
    EXPECT_TRUE(messages.empty());
    for (const auto& row : table) {
        EXPECT_FALSE(row.HasSound());
    }
}

TEST_F(LoadSoundEntriesTest, VolumesAreKeptInsideOneToHundred) {
    Load(std::string("000000097046119097118\x01") + "001500097046119097118\x01");
    EXPECT_EQ(table[0].Volume, "1");
    EXPECT_EQ(table[1].Volume, "100");
}

TEST_F(LoadSoundEntriesTest, SaveAndReloadKeepsEveryAssignment) {
    table[2].SoundFile = "a.wav";
    table[2].Volume = "50";
    table[20].SoundFile = "\xc3\xa4.wav";
    table[20].Volume = "100";
    table[35].SoundFile = "b.mp3";
    table[35].Volume = "1";
    const EventTable saved = table;
    std::string stored[3];
    for (int key = 0; key < 3; ++key) {
        stored[key] =
            EncodeSoundEntries(saved, kSoundEntryRanges[key].FirstRow, kSoundEntryRanges[key].LastRow);
    }
    table = MakeEventTable();
    for (const auto& text : stored) {
        Load(text);
    }
    EXPECT_TRUE(messages.empty());
    for (std::size_t row = 0; row < table.size(); ++row) {
        EXPECT_EQ(table[row].SoundFile, saved[row].SoundFile) << "row " << row;
        EXPECT_EQ(table[row].Volume, saved[row].Volume) << "row " << row;
    }
}

} // namespace
} // namespace qrt
