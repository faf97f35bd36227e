#include "config/ControlLists.h"

#include <gtest/gtest.h>

#include "config/Folders.h"

namespace qrt {
namespace {

TEST(InitControls, ListsHaveTheirEntriesAndValues) {
    ControlLists c = InitControls({}, false);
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
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        ASSERT_EQ(k.List.size(), k.Size);
        EXPECT_EQ(k.List.front().Text, k.First);
        EXPECT_EQ(k.List.back().Text, k.Last);
        EXPECT_EQ(k.List.front().Value, k.FirstValue);
        EXPECT_EQ(k.List.back().Value, k.LastValue);
    }
    EXPECT_EQ(c.Combo10Text, "-- Auswahl --");
    EXPECT_EQ(c.Combo1[1].Text, "5 sec");
    EXPECT_EQ(c.Combo4[1].Text, "6 sec");
    EXPECT_EQ(c.Combo6[1].Text, "25ms");
    EXPECT_EQ(c.WindowWidth, 6410);
    EXPECT_EQ(c.FoldedHeight, 2100);
    EXPECT_EQ(c.UnfoldedHeight, 4530);
    EXPECT_EQ(c.List3, (std::vector<std::string>{"2.Monitor", "Sounds", "Speedmeter", "Punkte"}));
    EXPECT_EQ(c.ColourDarkGrey, 4210752);
    EXPECT_EQ(c.ColourOrange, 33023);
}

TEST(InitControls, SegmentPatternLightsTheDocumentedElements) {
    SegmentRows t = MakeSegmentPattern();
    auto lit = [&](int symbol) {
        std::string out;
        for (int e = 0; e < 7; ++e)
            if (t[static_cast<std::size_t>(symbol)][static_cast<std::size_t>(e)])
                out.push_back(static_cast<char>('0' + e));
        return out;
    };
    EXPECT_EQ(lit(0), "012345");
    EXPECT_EQ(lit(1), "01");
    EXPECT_EQ(lit(4), "0146");
    EXPECT_EQ(lit(8), "0123456");
    EXPECT_EQ(lit(10), "6");
    EXPECT_EQ(lit(11), "");
}

TEST(InitControls, EventTableAndCountdownMap) {
    ControlLists c = InitControls({}, false);
    ASSERT_EQ(c.EventTable.size(), 51u);
    EXPECT_EQ(c.EventTable[0][0], "Start   LS");
    EXPECT_EQ(c.EventTable[3][0], "Stopp  LS");
    EXPECT_EQ(c.EventTable[7][0], "CD-Sec 0");
    EXPECT_EQ(c.EventTable[27][0], "CD-Sec 20");
    EXPECT_EQ(c.EventTable[28][0], "CD-Sec 25");
    EXPECT_EQ(c.EventTable[41][0], "CD-Sec 90");
    EXPECT_EQ(c.EventTable[41][1], "  --- kein ---");
    EXPECT_EQ(c.EventTable[41][2], "");
    EXPECT_EQ(c.EventTable[42][0], "");
    EXPECT_EQ(c.EventTable[50][1], "");
    const std::pair<int, int> map[] = {{0, 7},   {20, 27}, {25, 28}, {90, 41},
                                       {21, 50}, {26, 50}, {95, 50}, {99, 50}};
    for (auto [second, row] : map)
        EXPECT_EQ(c.CountdownEventRow[static_cast<std::size_t>(second)], row) << second;
}

TEST(InitControls, SoundPanelFollowsTheSoundFolder) {
    ControlLists none = InitControls({"a.wav"}, false);
    EXPECT_TRUE(none.List1.empty());
    EXPECT_FALSE(none.SoundButtonsEnabled);
    EXPECT_EQ(none.SelectedEvent, -1);
    EXPECT_EQ(none.SelectedSoundFile, -1);
    EXPECT_EQ(none.Scr1Max, 34);

    std::vector<std::string> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back("s" + std::to_string(i) + ".wav");
    ControlLists many = InitControls(eleven, true);
    EXPECT_EQ(many.Scr2Max, 3);
    EXPECT_TRUE(many.SoundButtonsEnabled);
    EXPECT_EQ(many.SelectedEvent, 0);

    ControlLists three = InitControls({"x.mp3", "notes.txt", "B.WAV", "a.wav", "c.Mp3"}, true);
    EXPECT_EQ(three.List1, (std::vector<std::string>{"a.wav", "B.WAV", "c.Mp3", "x.mp3"}));
    EXPECT_EQ(three.Scr2Max, 0);
    EXPECT_EQ(three.PlayerVolume, -1250);
    EXPECT_EQ(three.SoundVolume, 50);
    EXPECT_EQ(three.Labvol, "50");
}

TEST(InitControls, MarqueeFramesTheAddressTwice) {
    EXPECT_EQ(MakeMarqueeText("x.y"), "        x.y       x.y         ");
    EXPECT_EQ(InitControls({}, false).MarqueeText, MakeMarqueeText(kDefaultMakerAddress));
}

TEST(Folders, NamesOfTheStart) {
    StartupFolders f = MakeStartupFolders("/opt/qrt701", "", "/home/anna/Dokumente", 7, 3, 2013);
    EXPECT_EQ(f.ExportFileName, "QRT701-07-03-2013-01.txt");
    EXPECT_EQ(f.ExportFolder, "/home/anna/Dokumente/QRT701");
    EXPECT_EQ(f.ExportPath, "/home/anna/Dokumente/QRT701/QRT701-07-03-2013-01.txt");
    EXPECT_EQ(f.SoundFolder, "/opt/qrt701/sound/");
    EXPECT_EQ(MakeSoundFolder("/opt/qrt701/", "/tmp/klang"), "/tmp/klang/");
    EXPECT_EQ(MakeExportPath("/data/", "x.txt"), "/data/x.txt");
}

} // namespace
} // namespace qrt
