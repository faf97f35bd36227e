/*
 * Feeds ReadSettings damaged or odd stored texts, one key at a time, and pins down how each is
 * read. The cases cover which texts count as numbers, which out-of-range rows and impossible role
 * or mode pairs are reset, and how sound and remote-name entries are split. Each case starts from
 * a store holding only the first-start marker, so every other key reads as missing. The last test
 * checks that EncodeRemoteNames strips end marks from inside a name.
 */
#include <gtest/gtest.h>

#include "config/Settings.h"
#include "config/SettingsCodec.h"

namespace qrt {
namespace {

using namespace std::string_literals;

// Every sound file is said to exist, so no sound entry here is dropped as missing.
SettingsEnvironment Env() {
    SettingsEnvironment env;
    env.ScreenWidth = 28800;
    env.ScreenHeight = 16200;
    env.DefaultExportFolder = "/home/anna/Dokumente/QRT701";
    env.ExportFileName = "QRT701-07-03-2013-01.txt";
    env.SoundFileExists = [](const std::string&) { return true; };
    return env;
}

// Reads one key with the given text; every other key missing.
ProgramSettings ReadOne(const char* key, const std::string& text) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    store.Set("data00", "120000");
    store.Set(key, text);
    return ReadSettings(store, Env(), codec);
}

// A store holding only the first-start marker: every key reads as an empty text, which clears
// the check boxes and roles and selects the first row of every list. Only the export folder and
// "data24" to "data27" have values of their own.
TEST(StoredValues, OnlyTheMarkerStartsWithEverythingOffAndFirstRows) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    store.Set("data00", "120000");
    const ProgramSettings s = ReadSettings(store, Env(), codec);
    for (const BarrierRole& role : s.BarrierRoles)
        EXPECT_EQ(role, (BarrierRole{false, false, false}));
    EXPECT_EQ(s.Combo1, 0); // " - aus -": no countdown
    EXPECT_EQ(s.Cmbsf21, 0);
    EXPECT_EQ(s.Cmbsf22, 0); // distance 0
    EXPECT_EQ(s.RemoteNames, (RemoteLinkNames{"", "", "", "", "", ""}));
    EXPECT_EQ(s.WindowLeft, 0);
    EXPECT_EQ(s.WindowTop, 0);
    for (int v : {s.Check01, s.Check02, s.Check03, s.Check04, s.Check05, s.Check06, s.Check07, s.Check08,
                  s.Check09, s.Check10, s.Check11, s.Check12, s.Check13, s.Chksf201, s.Chksf202, s.Chksf203,
                  s.Chksf204, s.Chksf301})
        EXPECT_EQ(v, 0);
    for (int row : {s.Combo2, s.Combo3, s.Combo4, s.Combo5, s.Combo6, s.Combo7, s.Combo9, s.Cmbsf31})
        EXPECT_EQ(row, 0);
    for (bool on : s.AddonActive)
        EXPECT_FALSE(on);
    for (const SoundAssignment& a : s.Sounds)
        EXPECT_FALSE(a.Assigned());
    EXPECT_EQ(s.Combo10, -1);
    EXPECT_EQ(s.Option2, 0);
    EXPECT_EQ(s.Option3, 0);
    EXPECT_EQ(s.Combo12, -1);
    EXPECT_EQ(s.ExportFolder, "/home/anna/Dokumente/QRT701");
}

// Each case sets one key and checks the fields that key feeds.
TEST(StoredValues, EachFieldIsTheNumberAtItsStart) {
    struct Case {
        const char* Key;
        std::string Text;
        void (*Expect)(const ProgramSettings&);
    };
    const Case cases[] = {
        // A field that holds no number counts as 0; the number at a field's start counts.
        {"data01", "00001000000x12",
         [](const ProgramSettings& s) {
             // data01 holds two seven-character fields, left then top: 0000100 gives 100, and
             // 0000x12 gives 0 because x starts no number.
             EXPECT_EQ(s.WindowLeft, 100);
             EXPECT_EQ(s.WindowTop, 0);
         }},
        {"data01", "0000100",
         [](const ProgramSettings& s) {
             // Seven characters leave nothing for top to read, so it is 0.
             EXPECT_EQ(s.WindowLeft, 100);
             EXPECT_EQ(s.WindowTop, 0);
         }},
        {"data01", "  12  000003x5",
         [](const ProgramSettings& s) {
             // Leading spaces are skipped: the field "  12  0" reads as 12 and "00003x5" as 3.
             EXPECT_EQ(s.WindowLeft, 12);
             EXPECT_EQ(s.WindowTop, 3);
         }},
        {"data01", "-000100 000200",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.WindowLeft, -100); // the save at exit moves such a window to 0
             EXPECT_EQ(s.WindowTop, 200);
         }},
        // LS-B holds stop together with split, which no click can give: it keeps neither.
        {"data02", "010011100",
         [](const ProgramSettings& s) {
             // data02 holds three flags per barrier: start, stop, split. LS-A 010 is stop, LS-B
             // 011 is reset to nothing, and LS-C 100 is start.
             EXPECT_EQ(s.BarrierRoles[0], (BarrierRole{false, true, false}));
             EXPECT_EQ(s.BarrierRoles[1], (BarrierRole{false, false, false}));
             EXPECT_EQ(s.BarrierRoles[2], (BarrierRole{true, false, false}));
         }},
        {"data02", "0001",
         [](const ProgramSettings& s) {
             // 0001 fills LS-A with 000 and gives LS-B its start flag; the flags past the text
             // read as off.
             EXPECT_EQ(s.BarrierRoles[0], (BarrierRole{false, false, false}));
             EXPECT_EQ(s.BarrierRoles[1], (BarrierRole{true, false, false}));
             EXPECT_EQ(s.BarrierRoles[2], (BarrierRole{false, false, false}));
         }},
        {"data02", "1x1",
         [](const ProgramSettings& s) {
             // The x counts as off, and start together with split is a pair that is kept.
             EXPECT_EQ(s.BarrierRoles[0], (BarrierRole{true, false, true}));
         }},
        // A grey (2) or a letter is not ticked; a short text clears the rest.
        {"data03", "12a1",
         [](const ProgramSettings& s) {
             // data03 is one digit per check box, Check01 first. Only a 1 ticks a box, so 2 and a
             // are off, and every box past the text's end is off.
             EXPECT_EQ(s.Check01, 1);
             EXPECT_EQ(s.Check02, 0);
             EXPECT_EQ(s.Check03, 0);
             EXPECT_EQ(s.Check04, 1);
             EXPECT_EQ(s.Check08, 0);
             EXPECT_EQ(s.Check11, 0);
         }},
        // Rows beyond their lists count as the first row: Combo1 has 20 rows, Combo7 51, Combo9 5.
        {"data04", "020002x03013000000051999005",
         [](const ProgramSettings& s) {
             // data04 holds three-digit rows. Combo1 020 is past its 20 rows and becomes 0, and
             // x03 starts with no number. Combo7 051 and Combo9 005 are past their lists. The
             // eighth field, 999, sits between Combo7 and Combo9 and is not checked here.
             EXPECT_EQ(s.Combo1, 0);
             EXPECT_EQ(s.Combo2, 2);
             EXPECT_EQ(s.Combo3, 0);
             EXPECT_EQ(s.Combo4, 13);
             EXPECT_EQ(s.Combo7, 0);
             EXPECT_EQ(s.Combo9, 0);
         }},
        {"data04", "  5-01",
         [](const ProgramSettings& s) {
             // "  5" reads as 5, and "-01" reads as -1, which no row has, so Combo2 falls back to
             // 0.
             EXPECT_EQ(s.Combo1, 5);
             EXPECT_EQ(s.Combo2, 0);
         }},
        {"data04", "abc", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo1, 0); }},
        {"data05", "",
         [](const ProgramSettings& s) { EXPECT_EQ(s.ExportFolder, "/home/anna/Dokumente/QRT701"); }},
        {"data05", "/data/Ergebnisse",
         [](const ProgramSettings& s) { EXPECT_EQ(s.ExportFolder, "/data/Ergebnisse"); }},
        {"data09", "01x1",
         [](const ProgramSettings& s) {
             // data09 is one flag per add-on slot, and x counts as off.
             EXPECT_FALSE(s.AddonActive[0]);
             EXPECT_TRUE(s.AddonActive[1]);
             EXPECT_FALSE(s.AddonActive[2]);
             EXPECT_TRUE(s.AddonActive[3]);
         }},
        {"data10", "nur ein Name ohne Ende",
         [](const ProgramSettings& s) {
             // A name counts only once the end mark 0x01 closes it, so a text without one gives
             // six empty names.
             EXPECT_EQ(s.RemoteNames, (RemoteLinkNames{"", "", "", "", "", ""}));
         }},
        {"data10",
         "a\x01"
         "b\x01"
         "c\x01"
         "d\x01"
         "e\x01"
         "f\x01"
         "g\x01"
         "h",
         [](const ProgramSettings& s) {
             // Only the first six closed names are kept: g is dropped, and so is h, which is never
             // closed.
             EXPECT_EQ(s.RemoteNames, (RemoteLinkNames{"a", "b", "c", "d", "e", "f"}));
         }},
        {"data11", "1000x0",
         [](const ProgramSettings& s) {
             // data11 is Cmbsf21 in three digits, Cmbsf22 in three, then the four flags Chksf201
             // to Chksf204. Here 0x0 reads as 0 and the flags are missing, so all are off.
             EXPECT_EQ(s.Cmbsf21, 0); // "100" is beyond 0..99
             EXPECT_EQ(s.Cmbsf22, 0);
             EXPECT_EQ(s.Chksf203, 0);
         }},
        // Both speed modes checked, which no click can give: as applied in order, the second
        // ("Zwz <> Stp") clears the first.
        {"data11", "0001001101",
         [](const ProgramSettings& s) {
             // Cmbsf22 reads 100, and the flags 1101 leave Chksf203 off and Chksf204 on.
             EXPECT_EQ(s.Cmbsf22, 100);
             EXPECT_EQ(s.Chksf201, 0);
             EXPECT_EQ(s.Chksf202, 1);
             EXPECT_EQ(s.Chksf203, 0);
             EXPECT_EQ(s.Chksf204, 1);
         }},
        {"data12", "0201",
         [](const ProgramSettings& s) {
             // data12 is Cmbsf31 in three digits followed by Chksf301.
             EXPECT_EQ(s.Cmbsf31, 0); // 20 rows
             EXPECT_EQ(s.Chksf301, 1);
         }},
        // "data24" to "data27" read the number at the start.
        {"data24", "4x", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, 4); }},
        {"data24", " 4", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, 4); }},
        {"data24", "15", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, 15); }},
        {"data24", "-1", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, -1); }},
        {"data24", "x", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, 0); }},
        {"data24", "16", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, 0); }},
        {"data25", "2", [](const ProgramSettings& s) { EXPECT_EQ(s.Option2, 0); }},
        {"data25", "1 ", [](const ProgramSettings& s) { EXPECT_EQ(s.Option2, 1); }},
        {"data26", "1", [](const ProgramSettings& s) { EXPECT_EQ(s.Option3, 1); }},
        {"data27", "3x", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo12, 3); }},
        {"data27", "-7", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo12, 0); }},
    };
    for (const auto& c : cases) {
        // The trace carries both key and text, since many cases share a key.
        SCOPED_TRACE(std::string(c.Key) + " = " + c.Text);
        c.Expect(ReadOne(c.Key, c.Text));
    }
}

TEST(SoundEntries, LaterEntryForARowWins) {
    // A sound entry is a three-digit event row, a three-digit volume, then three decimal digits
    // per character code of the name, ended by the end mark. So 004 050 097 098 is row 4, volume
    // 50, name ab. Both entries name row 4, and the second, at volume 100, is kept.
    ProgramSettings s = ReadOne("data06", "004050097098\x01"
                                          "004100097098\x01"s);
    EXPECT_EQ(s.Sounds[4], (SoundAssignment{"ab", 100}));
}

TEST(SoundEntries, RowsOfAnyKeyAreAccepted) {
    // data08 may hold any row, and row 4 is read from it just as from data06.
    ProgramSettings s = ReadOne("data08", "004050097098\x01"s);
    EXPECT_EQ(s.Sounds[4], (SoundAssignment{"ab", 50}));
}

TEST(SoundEntries, AnEntryNamingARowOutsideTheTableIsDropped) {
    Cp1252Codec codec;
    std::vector<std::string> messages;
    MemorySettingsStore store;
    // Rows 42 and 999 lie past the event table and are dropped without a message; only row 41 is
    // kept.
    store.Set("data08", "042050097098\x01"
                        "999050097098\x01"
                        "041050097098\x01"s);
    const ProgramSettings s = ReadSettings(store, Env(), codec, &messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(s.Sounds[41], (SoundAssignment{"ab", 50}));
    // Counting every assigned row shows that the two dropped entries left nothing behind in other
    // rows.
    int assigned = 0;
    for (const SoundAssignment& a : s.Sounds)
        assigned += a.Assigned() ? 1 : 0;
    EXPECT_EQ(assigned, 1);
}

TEST(RemoteNames, EndMarksInsideANameAreDroppedOnSave) {
    // Each name is followed by one end mark, empty names too, so the three empty names still give
    // three marks. A mark inside a name is removed rather than splitting the name.
    RemoteLinkNames n{"a\x01x", "b", "c", "", "", ""};
    EXPECT_EQ(EncodeRemoteNames(n), "ax\x01"
                                    "b\x01"
                                    "c\x01\x01\x01\x01"s);
}

} // namespace
} // namespace qrt
