/*
 * Checks the fixed tables that InitControls builds for the window: the texts and values at both
 * ends of each drop-down list, some inner rows, the window sizes, the seven-segment pattern and
 * the marquee text. It also checks the sound side of the set-up through MakeEventTable,
 * MakeCountdownEventRows and InitSoundState. Each test builds its own tables, so no state passes
 * between tests. The sound panel test drives InitSoundState with a recording player so it can read
 * the volume that was set.
 */
#include "config/ControlLists.h"

#include <gtest/gtest.h>

#include "sound/EventSounds.h"
#include "sound/SoundFiles.h"

namespace qrt {
namespace {

TEST(InitControls, ListsHaveTheirEntriesAndValues) {
    ControlLists c = InitControls();
    // One row per list gives its expected length and the text and value of its first and last
    // entry. Values follow the texts: Combo1 runs from the off row (value 0) through 5 sec to 95
    // sec in steps of 5, which makes 20 rows, and 95 sec gives 9500, seconds times 100. Combo6
    // counts 25 ms steps, so 500ms gives 20.
    struct Case {
        const char* Name;
        const std::vector<ListEntry>& List;
        std::size_t Size;
        std::string First, Last;
        int FirstValue, LastValue;
    };
    const Case cases[] = {
        {"Combo1", c.Combo1, 20, " - aus -", "95 sec", 0, 9500},
        {"Combo2", c.Combo2, 9, "konst.", "9 sec", 1, 900},
        {"Combo3", c.Combo3, 9, "1 sec", "9 sec", 100, 900},
        {"Combo4", c.Combo4, 14, "4 sec", "30 sec", 400, 3000},
        {"Combo5", c.Combo5, 9, "1", "9", 0, 0},
        {"Combo6", c.Combo6, 21, "0ms", "500ms", 0, 20},
        {"Combo7", c.Combo7, 51, "0ms", "5000ms", 0, 50},
        {"Combo9", c.Combo9, 5, "0", "Exp", 0, 4},
        {"Combo10", c.Combo10, 16, "COM 1", "COM 16", 1, 16},
        {"Combo12", c.Combo12, 16, "COM 1", "COM 16", 0, 0},
        {"Cmbsf21", c.Cmbsf21, 100, "0", "99", 0, 0},
        {"Cmbsf22", c.Cmbsf22, 1000, "0", "999", 0, 0},
        {"Cmbsf31", c.Cmbsf31, 20, "1 sec", "20 sec", 100, 2000},
        {"unicmb", c.unicmb, 1, "Auswahl", "Auswahl", 0, 0},
    };
    // ASSERT_EQ on the size ends the whole test on a mismatch, so front() and back() are never
    // read from a list that came out empty.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        ASSERT_EQ(k.List.size(), k.Size);
        EXPECT_EQ(k.List.front().Text, k.First);
        EXPECT_EQ(k.List.back().Text, k.Last);
        EXPECT_EQ(k.List.front().Value, k.FirstValue);
        EXPECT_EQ(k.List.back().Value, k.LastValue);
    }
    EXPECT_EQ(c.Combo10Text, "-- Auswahl --");
    // The second rows fix step widths that the ends alone do not show: Combo4 runs 4, 6, ... 30
    // sec, which is 14 rows.
    EXPECT_EQ(c.Combo1[1].Text, "5 sec");
    EXPECT_EQ(c.Combo4[1].Text, "6 sec");
    EXPECT_EQ(c.Combo6[1].Text, "25ms");
    // The width and unfolded height are the same numbers the settings tests pass to SaveSettings
    // as the window size.
    EXPECT_EQ(c.WindowWidth, 6410);
    EXPECT_EQ(c.FoldedHeight, 2100);
    EXPECT_EQ(c.UnfoldedHeight, 4530);
    EXPECT_EQ(c.List3, (std::vector<std::string>{"2.Monitor", "Sounds", "Speedmeter", "Punkte"}));
    EXPECT_EQ(c.ColourDarkGrey, 4210752);
    EXPECT_EQ(c.ColourOrange, 33023);
}

TEST(InitControls, SegmentPatternLightsTheDocumentedElements) {
    const ControlLists c = InitControls();
    // Collects, as digits, the elements 0 to 6 that SegmentPattern lights for one symbol; the
    // table is indexed by element first, then by symbol.
    auto lit = [&](int symbol) {
        std::string out;
        for (int e = 0; e < 7; ++e)
            if (c.SegmentPattern[static_cast<std::size_t>(e)][static_cast<std::size_t>(symbol)])
                out.push_back(static_cast<char>('0' + e));
        return out;
    };
    EXPECT_EQ(lit(0), "012345");
    EXPECT_EQ(lit(1), "01");
    EXPECT_EQ(lit(4), "0146");
    EXPECT_EQ(lit(8), "0123456");
    // Symbol 10 lights only element 6, and symbol 11 lights none.
    EXPECT_EQ(lit(10), "6");
    EXPECT_EQ(lit(11), "");
}

// The sound part of the control set-up: the event table, its countdown map and the panel.
TEST(InitControls, EventTableAndCountdownMap) {
    // The table has 51 rows. The countdown rows jump from CD-Sec 20 at row 27 to CD-Sec 25 at row
    // 28. Row 42 has an empty name and row 50 an empty sound file.
    const EventTable table = MakeEventTable();
    ASSERT_EQ(table.size(), 51u);
    EXPECT_EQ(table[0].Name, "Start   LS");
    EXPECT_EQ(table[3].Name, "Stopp  LS");
    EXPECT_EQ(table[7].Name, "CD-Sec 0");
    EXPECT_EQ(table[27].Name, "CD-Sec 20");
    EXPECT_EQ(table[28].Name, "CD-Sec 25");
    EXPECT_EQ(table[41].Name, "CD-Sec 90");
    EXPECT_EQ(table[41].SoundFile, "  --- kein ---");
    EXPECT_EQ(table[41].Volume, "");
    EXPECT_EQ(table[42].Name, "");
    EXPECT_EQ(table[50].SoundFile, "");
    // MakeCountdownEventRows maps a countdown second to its table row. Seconds with no row of
    // their own, such as 21, 26, 95 and 99, all land on row 50.
    const auto rows = MakeCountdownEventRows();
    const std::pair<int, int> map[] = {{0, 7},   {20, 27}, {25, 28}, {90, 41},
                                       {21, 50}, {26, 50}, {95, 50}, {99, 50}};
    for (auto [second, row] : map)
        EXPECT_EQ(rows[static_cast<std::size_t>(second)], row) << second;
}

// Keeps only the last volume it was given and plays nothing, so the test can read what
// InitSoundState set.
struct VolumeRecorder : SoundPlayer {
    int volume = 0;
    void SetVolume(int v) override { volume = v; }
    void Play(const std::string&) override {}
};

TEST(InitControls, SoundPanelFollowsTheSoundFolder) {
    VolumeRecorder player;
    SoundState none;
    // A folder with no sound files leaves the list empty, the assign buttons off and both
    // selections at -1.
    InitSoundState(none, "/nowhere/", ListSoundFiles("/nowhere/"), player);
    EXPECT_TRUE(none.SoundFileList.empty());
    EXPECT_FALSE(none.AssignButtonsEnabled);
    EXPECT_EQ(none.SelectedEvent, -1);
    EXPECT_EQ(none.SelectedSoundFile, -1);
    EXPECT_EQ(none.Scr1.Maximum, 34);

    std::vector<std::string> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back("s" + std::to_string(i) + ".wav");
    SoundState many;
    // Eleven files give the second scroll bar a maximum of 3. Once files are present, the first
    // event row is selected.
    InitSoundState(many, "/s/", SelectSoundFiles(eleven), player);
    EXPECT_EQ(many.Scr2.Maximum, 3);
    EXPECT_TRUE(many.AssignButtonsEnabled);
    EXPECT_EQ(many.SelectedEvent, 0);

    SoundState three;
    // SelectSoundFiles keeps only .wav and .mp3 names in any letter case and sorts them without
    // regard to case, so B.WAV lands between a.wav and c.Mp3 and notes.txt is dropped. Four files
    // give a scroll maximum of 0.
    InitSoundState(three, "/s/", SelectSoundFiles({"x.mp3", "notes.txt", "B.WAV", "a.wav", "c.Mp3"}), player);
    EXPECT_EQ(three.SoundFileList, (std::vector<std::string>{"a.wav", "B.WAV", "c.Mp3", "x.mp3"}));
    EXPECT_EQ(three.Scr2.Maximum, 0);
    EXPECT_EQ(player.volume, -1250);
    EXPECT_EQ(three.SoundVolume, 50);
    EXPECT_EQ(std::to_string(three.SoundVolume), "50"); // Labvol
}

// MakeMarqueeText pads its two copies of the address with runs of spaces before, between and after
// them. InitControls builds its marquee from kDefaultMakerAddress.
TEST(InitControls, MarqueeFramesTheAddressTwice) {
    EXPECT_EQ(MakeMarqueeText("x.y"), "        x.y       x.y         ");
    EXPECT_EQ(InitControls().MarqueeText, MakeMarqueeText(kDefaultMakerAddress));
}

} // namespace
} // namespace qrt
