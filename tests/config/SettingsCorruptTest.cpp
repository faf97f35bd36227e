#include <gtest/gtest.h>

#include "config/Settings.h"
#include "config/SettingsCodec.h"

namespace qrt {
namespace {

using namespace std::string_literals;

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
    MemorySettingsStore store;
    store.Set("data00", "120000");
    store.Set(key, text);
    return ReadSettings(store, Env());
}

TEST(CorruptSettings, MissingKeysGiveTheFirstStartDefaults) {
    MemorySettingsStore store;
    store.Set("data00", "120000");
    EXPECT_EQ(ReadSettings(store, Env()), FirstStartSettings(Env()));
}

TEST(CorruptSettings, EachFieldFallsBackOnItsOwn) {
    struct Case {
        const char* Key;
        std::string Text;
        void (*Expect)(const ProgramSettings&);
    };
    const Case cases[] = {
        // Second field has letters: the first is read, the second stays centred.
        {"data01", "00001000000x12",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.WindowLeft, 100);
             EXPECT_EQ(s.WindowTop, 5220);
         }},
        {"data01", "0000100",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.WindowLeft, 100);
             EXPECT_EQ(s.WindowTop, 5220);
         }},
        {"data01", "-000100 000200",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.WindowLeft, 8483);
             EXPECT_EQ(s.WindowTop, 5220);
         }},
        // LS-B holds stop together with split, which no click can give: LS-B keeps its default.
        {"data02", "010011100",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.BarrierRoles[0], (BarrierRole{false, true, false}));
             EXPECT_EQ(s.BarrierRoles[1], (BarrierRole{false, true, false}));
             EXPECT_EQ(s.BarrierRoles[2], (BarrierRole{true, false, false}));
         }},
        {"data02", "0001",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.BarrierRoles[0], (BarrierRole{false, false, false}));
             EXPECT_EQ(s.BarrierRoles[1], (BarrierRole{true, true, false}));
             EXPECT_EQ(s.BarrierRoles[2], (BarrierRole{false, false, true}));
         }},
        // A grey (2) or foreign value keeps the box's default; a short text keeps the rest.
        {"data03", "12a1",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.Check01, 1);
             EXPECT_EQ(s.Check02, 0);
             EXPECT_EQ(s.Check03, 0);
             EXPECT_EQ(s.Check04, 1);
             EXPECT_EQ(s.Check08, 1);
             EXPECT_EQ(s.Check11, 1);
         }},
        // Rows beyond their lists: Combo1 has 20 rows, Combo7 51, Combo9 5.
        {"data04", "020002x03013000000051999005",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.Combo1, 1);
             EXPECT_EQ(s.Combo2, 2);
             EXPECT_EQ(s.Combo3, 3);
             EXPECT_EQ(s.Combo4, 13);
             EXPECT_EQ(s.Combo7, 0);
             EXPECT_EQ(s.Combo9, 0);
         }},
        {"data04", "abc", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo1, 1); }},
        {"data05", "",
         [](const ProgramSettings& s) { EXPECT_EQ(s.ExportFolder, "/home/anna/Dokumente/QRT701"); }},
        {"data09", "01x1",
         [](const ProgramSettings& s) {
             EXPECT_FALSE(s.AddonActive[0]);
             EXPECT_TRUE(s.AddonActive[1]);
             EXPECT_FALSE(s.AddonActive[2]);
             EXPECT_TRUE(s.AddonActive[3]);
         }},
        {"data10", "nur ein Name ohne Ende",
         [](const ProgramSettings& s) {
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
             EXPECT_EQ(s.RemoteNames, (RemoteLinkNames{"a", "b", "c", "d", "e", "f"}));
         }},
        {"data11", "1000x0",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.Cmbsf21, 0); // "100" is beyond 0..99
             EXPECT_EQ(s.Cmbsf22, 100);
         }},
        // Both speed modes checked, which no click can give: as applied in order, the second
        // ("Zwz <> Stp") clears the first.
        {"data11", "0001001101",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.Cmbsf22, 100);
             EXPECT_EQ(s.Chksf201, 0);
             EXPECT_EQ(s.Chksf202, 1);
             EXPECT_EQ(s.Chksf203, 0);
             EXPECT_EQ(s.Chksf204, 1);
         }},
        {"data12", "0201",
         [](const ProgramSettings& s) {
             EXPECT_EQ(s.Cmbsf31, 5); // 20 rows
             EXPECT_EQ(s.Chksf301, 1);
         }},
        {"data24", "16", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, -1); }},
        {"data24", "3x", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, -1); }},
        {"data24", "15", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo10, 15); }},
        {"data25", "2", [](const ProgramSettings& s) { EXPECT_EQ(s.Option2, 0); }},
        {"data26", "1", [](const ProgramSettings& s) { EXPECT_EQ(s.Option3, 1); }},
        {"data27", "-7", [](const ProgramSettings& s) { EXPECT_EQ(s.Combo12, -1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " = " + c.Text);
        c.Expect(ReadOne(c.Key, c.Text));
    }
}

TEST(SoundEntries, LaterEntryForARowWins) {
    ProgramSettings s = ReadOne("data06", "004050097098\x01"
                                          "004100097098\x01"s);
    EXPECT_EQ(s.Sounds[4], (SoundAssignment{"ab", 100}));
}

TEST(SoundEntries, RowsOfAnyKeyAreAccepted) {
    ProgramSettings s = ReadOne("data08", "004050097098\x01"s);
    EXPECT_EQ(s.Sounds[4], (SoundAssignment{"ab", 50}));
}

TEST(RemoteNames, EndMarksInsideANameAreDroppedOnSave) {
    RemoteLinkNames n{"a\x01x", "b", "c", "", "", ""};
    EXPECT_EQ(EncodeRemoteNames(n), "ax\x01"
                                    "b\x01"
                                    "c\x01\x01\x01\x01"s);
}

} // namespace
} // namespace qrt
