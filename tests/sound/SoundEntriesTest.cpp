#include "sound/SoundEntries.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

using namespace std::string_literals;

// Row 2, volume 50, "a.wav": the stored example.
constexpr const char* kExampleEntry = "002050097046119097118\x01";

class SoundEntries : public ::testing::Test {
protected:
    Cp1252Codec codec;
};

TEST_F(SoundEntries, EncodesTheStoredExampleByteForByte) {
    EXPECT_EQ(EncodeSoundEntry(2, 50, "a.wav", codec), kExampleEntry);
    EXPECT_EQ(EncodeSoundEntry(20, 7, "b.wav", codec), "020007098046119097118\x01"s);
    EXPECT_EQ(EncodeSoundEntry(41, 500, "b.wav", codec), "041100098046119097118\x01"s); // volume held at 100
}

TEST_F(SoundEntries, StoredExampleDecodes) {
    const auto entries = DecodeSoundEntries(kExampleEntry, codec);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (StoredSoundEntry{2, 50, "a.wav"}));
}

TEST_F(SoundEntries, UmlautsTravelAsTheirCodePageNumbers) {
    const auto stored = EncodeSoundEntry(0, 100, "\xc3\xa4\xe2\x82\xac", codec); // "ä€"
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, "000100228128\x01"s);
    EXPECT_EQ(DecodeSoundEntries(*stored, codec),
              (std::vector<StoredSoundEntry>{{0, 100, "\xc3\xa4\xe2\x82\xac"}}));
}

// A changed name would point at another file, so a name is stored exactly or not at all.
TEST_F(SoundEntries, NamesThatCannotBeStoredAsTheyAreAreRefused) {
    for (const std::string& name : {"a\xe4\xb8\xad.wav"s, // a CJK character
                                    "\xff.wav"s,          // a broken byte
                                    "\xc2\x81.wav"s,      // a C1 control, which CP1252 has no code for
                                    ""s, "."s, ".."s, "x/a.wav"s, "x\\a.wav"s, "a\tb.wav"s, "a\x7f.wav"s}) {
        EXPECT_EQ(EncodeSoundEntry(0, 50, name, codec), std::nullopt) << name;
    }
}

TEST_F(SoundEntries, ShortIncompleteAndForeignEntriesAreSkipped) {
    struct Case {
        std::string Text;
        std::vector<StoredSoundEntry> Expected;
    };
    const Case cases[] = {
        {"", {}},
        {"\x01\x01\x01"s, {}},
        // Exactly 10 characters: ignored. 12 characters: two characters of file name.
        {"0040500970\x01"s, {}},
        {"004050097098\x01"s, {{4, 50, "ab"}}},
        // Text after the last end mark is ignored.
        {"004050097098\x01"
         "005050097098"s,
         {{4, 50, "ab"}}},
        // Rows that cannot carry a sound, volume 0 or above 100.
        {"042050097098\x01"
         "050050097098\x01"
         "999050097098\x01"
         "004000097098\x01"
         "004101097098\x01"
         "004500097098\x01"s,
         {}},
        // Blanks or letters instead of digits in any field.
        {"xx1yyy9999990971\x01"
         " 04050097098\x01"
         "004 50097098\x01"
         "00405009709a\x01"s,
         {}},
        // Digit count not a multiple of three, codes above 255, unassigned and control codes.
        {"00405009709\x01"
         "0040500970988\x01"
         "004050300098\x01"
         "004050097300119\x01"
         "004050129098\x01"
         "004050009098\x01"
         "004050097000119\x01"
         "004050097127\x01"s,
         {}},
        // Names that could leave the folder: "../a.wav", "/a.wav", "\a", "..".
        {"000050046046047097046119097118\x01"
         "001050047097046119097118\x01"
         "004050092097\x01"
         "004050046046\x01"s,
         {}},
        // A later entry for the same row follows the earlier one; 8-bit codes become UTF-8.
        {"004050097098\x01"
         "004100246128\x01"s,
         {{4, 50, "ab"}, {4, 100, "ö€"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DecodeSoundEntries(c.Text, codec), c.Expected);
    }
}

TEST_F(SoundEntries, EveryKeyRoundTripsItsRows) {
    const std::vector<StoredSoundEntry> saved = {{2, 50, "a.wav"},
                                                 {13, 1, "\xc3\xa4.wav"},
                                                 {20, 100,
                                                  "Gl\xc3\xb6"
                                                  "ckchen.mp3"},
                                                 {41, 77, "\xe2\x82\xacuro.wav"}};
    for (const auto& key : kSoundEntryKeys) {
        std::string text;
        std::vector<StoredSoundEntry> expected;
        for (const auto& e : saved) {
            if (e.Row < key.FirstRow || e.Row > key.LastRow)
                continue;
            text += EncodeSoundEntry(e.Row, e.Volume, e.FileName, codec).value();
            expected.push_back(e);
        }
        EXPECT_EQ(DecodeSoundEntries(text, codec), expected) << key.Key;
    }
}

TEST_F(SoundEntries, KeysCoverEveryRowThatCanCarryASoundOnce) {
    int next = 0;
    for (const auto& key : kSoundEntryKeys) {
        EXPECT_EQ(key.FirstRow, next) << key.Key;
        next = key.LastRow + 1;
    }
    EXPECT_EQ(next, kNamedEventRows);
}

TEST_F(SoundEntries, MissingSoundMessageIsExact) {
    EXPECT_EQ(MissingSoundMessage("Stopp  LS"),
              "Kann Klang f\xc3\xbcr   >Stopp  LS<   nicht finden !\nEintrag wird zur\xc3\xbc"
              "ckgesetzt");
}

} // namespace
} // namespace qrt
