/*
 * Tests the stored settings from end to end. PrepareFirstStart writes the marker and default texts
 * into an empty store, and ReadSettings turns stored texts into ProgramSettings. SaveSettings
 * writes them back and reports what it had to change, and ApplySettings hands the values to a
 * SettingsTarget in a fixed order. Saving and then reading must return the same settings, sound
 * names pass through the Cp1252Codec, and missing sound files come back as messages. Each test
 * makes its own MemorySettingsStore, the only state the calls share.
 */
#include "config/Settings.h"

#include <gtest/gtest.h>
#include <set>

#include "config/ControlLists.h"
#include "config/SettingsCodec.h"

namespace qrt {
namespace {

using namespace std::string_literals;

SettingsEnvironment Env() {
    SettingsEnvironment env;
    env.ScreenWidth = 28800; // 1920 x 1080 pixels at 15 twips
    env.ScreenHeight = 16200;
    env.DefaultExportFolder = "/home/anna/Dokumente/QRT701";
    env.ExportFileName = "QRT701-07-03-2013-01.txt";
    env.SoundFolder = "/opt/qrt701/sound/";
    // Only these names count as existing, so a sound entry naming any other file is reported and
    // cleared.
    env.SoundFileExists = [](const std::string& name) {
        static const std::set<std::string> files = {"a.wav", "ab", "Glöckchen.wav", "gong.mp3", "€uro.wav"};
        return files.count(name) != 0;
    };
    return env;
}

TEST(PrepareFirstStart, WritesMarkerAndDefaultsOnce) {
    MemorySettingsStore store;
    // The marker data00 is the three given numbers in two digits each, so 9, 5, 7 gives 090507.
    // data01 is left and top in seven digits each, and data04 holds nine three-digit rows.
    ASSERT_TRUE(PrepareFirstStart(store, Env(), 9, 5, 7));
    const std::map<std::string, std::string> expected = {
        {"data00", "090507"},
        {"data01", "00084830005220"},
        {"data02", "100010001"},
        {"data03", "0001000110100"},
        {"data04", "001001003000000000000000000"},
        {"data05", "/home/anna/Dokumente/QRT701"},
        {"data06", ""},
        {"data07", ""},
        {"data08", ""},
        {"data09", "0000000000"},
        {"data10", "source\x01trans\x01source\x01transD"},
        {"data11", "0001000000"},
        {"data12", "0050"},
    };
    EXPECT_EQ(store.Values(), expected);

    // With a marker present, a second call returns false and writes nothing, so the changed data03
    // and the old marker both stay.
    store.Set("data03", "1111111111111");
    EXPECT_FALSE(PrepareFirstStart(store, Env(), 10, 0, 0));
    EXPECT_EQ(store.Get("data00"), "090507");
    EXPECT_EQ(store.Get("data03"), "1111111111111");
}

TEST(PrepareFirstStart, MarkerDecidesWhetherThisIsTheFirstStart) {
    struct Case {
        const char* Marker;
        bool FirstStart;
    };
    const Case cases[] = {
        {"", true},
        {"abc", true},
        {"0", true},
        {"000001", false},
        {"235959", false},
        {"12", false},
        // Written by a first start at midnight; it must not reset the settings at every start.
        {"000000", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Marker);
        MemorySettingsStore store;
        store.Set("data00", c.Marker);
        EXPECT_EQ(PrepareFirstStart(store, Env(), 0, 0, 0), c.FirstStart);
    }
}

TEST(PrepareFirstStart, WindowOnSmallScreenIsPlacedAtZero) {
    MemorySettingsStore store;
    SettingsEnvironment env = Env();
    env.ScreenWidth = 9600;
    env.ScreenHeight = 7200;
    PrepareFirstStart(store, env, 1, 0, 0);
    EXPECT_EQ(store.Get("data01"), "00000000000720");
}

TEST(ApplySettings, FirstStartDefaultsGiveTheDocumentedControls) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    PrepareFirstStart(store, Env(), 12, 0, 0);
    std::vector<std::string> messages;
    ProgramSettings s = ReadSettings(store, Env(), codec, &messages);
    EXPECT_TRUE(messages.empty());
    // Reading what PrepareFirstStart wrote must equal FirstStartSettings and raise no messages.
    EXPECT_EQ(s, FirstStartSettings(Env()));

    ControlLists lists = InitControls();
    EXPECT_EQ(s.WindowLeft, 8483);
    EXPECT_EQ(s.WindowTop, 5220);
    EXPECT_EQ(s.BarrierRoles[0], (BarrierRole{true, false, false}));
    EXPECT_EQ(s.BarrierRoles[1], (BarrierRole{false, true, false}));
    EXPECT_EQ(s.BarrierRoles[2], (BarrierRole{false, false, true}));
    EXPECT_EQ(s.Check04 + s.Check08 + s.Check09 + s.Check11, 4);
    EXPECT_EQ(s.Check01 + s.Check02 + s.Check03 + s.Check05 + s.Check06 + s.Check07 + s.Check10 + s.Check12 +
                  s.Check13,
              0);
    // Rows are checked through the list texts: Combo1 row 1 is 5 sec, Combo3 row 3 is 4 sec,
    // Cmbsf22 row 100 is 100, and Cmbsf31 row 5 is 6 sec.
    EXPECT_EQ(lists.Combo1[s.Combo1].Text, "5 sec");
    EXPECT_EQ(lists.Combo2[s.Combo2].Text, "2 sec");
    EXPECT_EQ(lists.Combo3[s.Combo3].Text, "4 sec");
    EXPECT_EQ(lists.Combo4[s.Combo4].Text, "4 sec");
    EXPECT_EQ(lists.Cmbsf21[s.Cmbsf21].Text, "0");
    EXPECT_EQ(lists.Cmbsf22[s.Cmbsf22].Text, "100");
    EXPECT_EQ(lists.Cmbsf31[s.Cmbsf31].Text, "6 sec");
    for (const auto& a : s.Sounds)
        EXPECT_FALSE(a.Assigned());
    for (bool on : s.AddonActive)
        EXPECT_FALSE(on);
    // The first-start data10 ends in transD with no end mark, so the fourth name stays empty.
    EXPECT_EQ(s.RemoteNames, (RemoteLinkNames{"source", "trans", "source", "", "", ""}));
    EXPECT_EQ(s.ExportFolder, "/home/anna/Dokumente/QRT701");
    EXPECT_EQ(s.Combo10, -1);
    EXPECT_EQ(s.Combo12, -1);
}

// Changes the fields behind each key that SaveSettings writes, using last rows of several lists
// and names outside ASCII, so the save and read-back tests see every key carry non-default values.
ProgramSettings Changed() {
    ProgramSettings s;
    s.WindowLeft = 1234;
    s.WindowTop = 567;
    s.BarrierRoles = {BarrierRole{true, true, false}, BarrierRole{false, false, false},
                      BarrierRole{true, false, true}};
    s.Check01 = 1;
    s.Check04 = 0;
    s.Check05 = 1;
    s.Check13 = 1;
    s.Combo1 = 19;
    s.Combo2 = 8;
    s.Combo3 = 0;
    s.Combo4 = 13;
    s.Combo5 = 8;
    s.Combo6 = 20;
    s.Combo7 = 50;
    s.Combo9 = 4;
    s.ExportFolder = "/home/jürgen/Ergebnisse, 2013";
    s.Sounds[2] = {"a.wav", 50};
    s.Sounds[13] = {"Glöckchen.wav", 100};
    s.Sounds[14] = {"gong.mp3", 1};
    s.Sounds[41] = {"€uro.wav", 77};
    s.AddonActive[2] = true;
    s.AddonActive[9] = true;
    s.RemoteNames = {"Excel", "Tabelle1", "Z1S1", "Anzeige", "thema", "größe"};
    s.Cmbsf21 = 99;
    s.Cmbsf22 = 999;
    s.Chksf201 = 1;
    s.Chksf204 = 1;
    s.Cmbsf31 = 19;
    s.Chksf301 = 1;
    s.Combo10 = 15;
    s.Option2 = 1;
    s.Option3 = 1;
    s.Combo12 = 3;
    return s;
}

TEST(SaveSettings, WritesEveryKeyInItsStoredForm) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    // A window 6410 wide and 4530 high on a 28800 by 16200 screen, so the window at 1234, 567 fits
    // and is stored as it is.
    const WindowAndScreen geometry{6410, 4530, 28800, 16200};
    SaveResult r = SaveSettings(store, Changed(), geometry, codec);
    EXPECT_TRUE(r.Written);
    EXPECT_FALSE(r.WindowMoved);
    EXPECT_TRUE(r.UnsavedSoundRows.empty());
    // data00 is not among the keys written. Sounds go to data06 for rows 2 and 13, data07 for row
    // 14 and data08 for row 41, each in row, volume and character-code form, where € is 128 in the
    // code page. data11 is 099, 999 and flags 1001, and the last four keys hold plain numbers
    // without padding.
    const std::map<std::string, std::string> expected = {
        {"data01", "00012340000567"},
        {"data02", "110000101"},
        {"data03", "1000100110101"},
        {"data04", "019008000013008020050000004"},
        {"data05", "/home/jürgen/Ergebnisse, 2013"},
        {"data06", "002050097046119097118\x01"
                   "013100071108246099107099104101110046119097118\x01"s},
        {"data07", "014001103111110103046109112051\x01"},
        {"data08", "041077128117114111046119097118\x01"},
        {"data09", "0010000001"},
        {"data10", "Excel\x01Tabelle1\x01Z1S1\x01"
                   "Anzeige\x01thema\x01größe\x01"},
        {"data11", "0999991001"},
        {"data12", "0191"},
        {"data24", "15"},
        {"data25", "1"},
        {"data26", "1"},
        {"data27", "3"},
    };
    EXPECT_EQ(store.Values(), expected);
}

TEST(SaveSettings, EveryKeyReadsBackUnchanged) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    store.Set("data00", "120000");
    SaveSettings(store, Changed(), {6410, 4530, 28800, 16200}, codec);
    std::vector<std::string> messages;
    // Reading back must also find each saved sound file, which Env's file set provides.
    EXPECT_EQ(ReadSettings(store, Env(), codec, &messages), Changed());
    EXPECT_TRUE(messages.empty());
}

TEST(SaveSettings, StoredWindowPositionIsPulledOntoTheScreen) {
    Cp1252Codec codec;
    struct Case {
        std::int32_t Left, Top;
        const char* Stored;
        bool Moved;
        std::int32_t WindowLeft, WindowTop;
    };
    // Right edge: 25000 + 6410 passes 28800, so 28800 - 6410 = 22390 is stored. Bottom: 16200 -
    // 400 - 4530 = 11270. A negative left or top is stored as 0, and only those cases move the
    // window.
    const Case cases[] = {
        // Right edge beyond the screen: stored where the right edge meets it; the window stays.
        {25000, 1000, "00223900001000", false, 25000, 1000},
        // Bottom edge kept 400 twips above the screen's bottom.
        {1000, 12000, "00010000011270", false, 1000, 12000},
        {-300, 500, "00000000000500", true, 0, 500},
        {200, -1, "00002000000000", true, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        MemorySettingsStore store;
        ProgramSettings s;
        s.WindowLeft = c.Left;
        s.WindowTop = c.Top;
        SaveResult r = SaveSettings(store, s, {6410, 4530, 28800, 16200}, codec);
        EXPECT_EQ(store.Get("data01"), c.Stored);
        EXPECT_EQ(r.WindowMoved, c.Moved);
        EXPECT_EQ(r.WindowLeft, c.WindowLeft);
        EXPECT_EQ(r.WindowTop, c.WindowTop);
    }
}

TEST(SaveSettings, WindowWiderThanTheScreenIsStoredAtZero) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    ProgramSettings s;
    s.WindowLeft = 100;
    s.WindowTop = 100;
    // The window is 12000 wide on a 9600-wide screen and 4530 high on a 4000-high screen, so
    // neither edge can be pulled onto it and both are stored as 0.
    SaveSettings(store, s, {12000, 4530, 9600, 4000}, codec);
    EXPECT_EQ(store.Get("data01"), "00000000000000");
}

TEST(SaveSettings, SoundNamesOutsideTheCodePageAreLeftOutAndReported) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    ProgramSettings s;
    s.Sounds[0] = {"звук.wav", 50};
    s.Sounds[1] = {"ok.wav", 50};
    SaveResult r = SaveSettings(store, s, {6410, 4530, 28800, 16200}, codec);
    // The Cyrillic name has no code-page bytes, so row 0 is left out of data06 and reported, and
    // row 1 is saved on its own.
    EXPECT_EQ(r.UnsavedSoundRows, std::vector<int>{0});
    EXPECT_EQ(store.Get("data06"), "001050111107046119097118\x01"s);
}

TEST(SaveSettings, SpeedSettingsReadBackUnchanged) {
    // Three values each for Cmbsf21 and Cmbsf22, their ends and one inside, times the 12 flag sets
    // that keep the two modes apart, make 108 round trips through EncodeSpeed and DecodeSpeed.
    for (int km : {0, 7, 99})
        for (int m : {0, 100, 999})
            for (int flags = 0; flags < 16; ++flags) {
                if ((flags & 3) == 3)
                    continue; // the two speed modes exclude each other
                ProgramSettings s;
                s.Cmbsf21 = km;
                s.Cmbsf22 = m;
                s.Chksf201 = flags & 1;
                s.Chksf202 = (flags >> 1) & 1;
                s.Chksf203 = (flags >> 2) & 1;
                s.Chksf204 = (flags >> 3) & 1;
                ProgramSettings back;
                DecodeSpeed(EncodeSpeed(s), back);
                EXPECT_EQ(back, s);
            }
}

TEST(ApplySettings, PortOptionGivenOnTheCommandLineSkipsTheStoredPortButItIsStillSaved) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    store.Set("data24", "4");
    SettingsEnvironment env = Env();
    // A port given on the command line (5) leaves Combo10 at -1 whatever is stored. With -1,
    // meaning no port was given, the stored 4 is read.
    env.DevicePortSetting = 5;
    EXPECT_EQ(ReadSettings(store, env, codec).Combo10, -1);
    env.DevicePortSetting = -1;
    EXPECT_EQ(ReadSettings(store, env, codec).Combo10, 4);

    ProgramSettings s;
    s.Combo10 = 2; // the row the user chose while the program ran
    // Saving writes the running Combo10 whatever the command line held.
    SaveSettings(store, s, {6410, 4530, 28800, 16200}, codec);
    EXPECT_EQ(store.Get("data24"), "2");
}

TEST(ApplySettings, MissingSoundFileIsReportedAndTheRowStaysEmpty) {
    Cp1252Codec codec;
    MemorySettingsStore store;
    // x.wav is not in Env's file set.
    store.Set("data06", "002050097046119097118\x01"
                        "003050120046119097118\x01"s); // a.wav exists, x.wav does not
    std::vector<std::string> messages;
    ProgramSettings s = ReadSettings(store, Env(), codec, &messages);
    EXPECT_EQ(s.Sounds[2], (SoundAssignment{"a.wav", 50}));
    EXPECT_FALSE(s.Sounds[3].Assigned());
    ASSERT_EQ(messages.size(), 1u);
    // The message names the event through its table name, Stopp  LS for row 3, and that row is
    // cleared.
    EXPECT_EQ(messages[0], "Kann Klang für   >Stopp  LS<   nicht finden !\nEintrag wird zurückgesetzt");
    EXPECT_EQ(MissingSoundText(3), messages[0]);
}

TEST(ApplySettings, AssignsControlsInTheirOrder) {
    Cp1252Codec codec;
    // Records each call by name so the test sees their order and count; the numbers are the enum
    // values of barrier, check, list and option.
    struct Log : SettingsTarget {
        std::vector<std::string> Calls;
        void SetWindowPosition(std::int32_t, std::int32_t) override { Calls.push_back("window"); }
        void SetBarrierRoles(const std::array<BarrierRole, 3>&) override { Calls.push_back("roles"); }
        void RepaintBarrierRoles(Barrier b) override { Calls.push_back("repaint" + std::to_string(int(b))); }
        void SetCheck(CheckControl c, int) override { Calls.push_back("check" + std::to_string(int(c))); }
        void SelectRow(ListControl l, int) override { Calls.push_back("row" + std::to_string(int(l))); }
        void SetExportFolder(const std::string&, const std::string& path) override {
            Calls.push_back("folder " + path);
        }
        void ShowMissingSound(const std::string&) override { Calls.push_back("missing"); }
        void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>&) override {
            Calls.push_back("sounds");
        }
        void SetAddonActive(const std::array<bool, kAddonSlots>&) override { Calls.push_back("addons"); }
        void SetRemoteNames(const RemoteLinkNames&) override { Calls.push_back("names"); }
        void SelectOption(OptionControl o, int) override {
            Calls.push_back("option" + std::to_string(int(o)));
        }
    } log;
    MemorySettingsStore store;
    PrepareFirstStart(store, Env(), 1, 2, 3);
    // A row-20 entry naming a missing file, so ShowMissingSound comes before SetEventSounds.
    store.Set("data07", "020050120046119097118\x01"s);
    // Gives data24 and data27 stored rows in place of the -1 a first start gives.
    store.Set("data24", "3");
    store.Set("data27", "1");
    ApplySettings(store, Env(), codec, log);
    // The folder call gets the export folder joined with the file name. Checks 13 to 17 and rows 8
    // to 12 come after the sounds and names, and the two options sit between rows 8 and 9.
    const std::vector<std::string> expected = {
        "window",   "roles",    "repaint0",
        "repaint1", "repaint2", "check0",
        "check1",   "check2",   "check3",
        "check4",   "check5",   "check6",
        "check7",   "check8",   "check9",
        "check10",  "check11",  "check12",
        "row0",     "row1",     "row2",
        "row3",     "row4",     "row5",
        "row6",     "row7",     "folder /home/anna/Dokumente/QRT701/QRT701-07-03-2013-01.txt",
        "missing",  "sounds",   "addons",
        "names",    "row10",    "row11",
        "check13",  "check14",  "check15",
        "check16",  "row12",    "check17",
        "row8",     "option0",  "option1",
        "row9"};
    EXPECT_EQ(log.Calls, expected);
}

TEST(ApplySettings, MakerAddressIsASettingWithALocalPlaceholder) {
    MemorySettingsStore store;
    // With no MakerAddress key, the placeholder address is returned; a stored address replaces it.
    EXPECT_EQ(ReadMakerAddress(store), "www.qrt701.localhost");
    store.Set("MakerAddress", "timing.example");
    EXPECT_EQ(ReadMakerAddress(store), "timing.example");
}

} // namespace
} // namespace qrt
