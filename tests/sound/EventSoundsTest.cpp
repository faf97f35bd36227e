/*
 * Tests the EventSounds functions against a RecordingPlayer, which keeps each call as a string
 * such as "volume N" or "play PATH", so each test compares the list of calls. The fixture starts
 * each state on the folder "/snd". The tests then cover start-up, playing and previews, countdown
 * seconds, assigning and clearing, keys and clicks on the event table (Scr1) and the sound list
 * (Scr2), drawing, and the volume knob.
 */
#include "sound/EventSounds.h"

#include <gtest/gtest.h>

#include "sound/RecordingPlayer.h"

namespace qrt {
namespace {

using test_sound::RecordingPlayer;
using Calls = std::vector<std::string>;

// Builds names f10.wav, f11.wav and so on. Every name up to 89 files has two digits, so the sorted
// list keeps this order.
std::vector<std::string> FileNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("f" + std::to_string(10 + i) + ".wav");
    }
    return names;
}

class EventSoundsTest : public ::testing::Test {
protected:
    void Init(std::vector<std::string> files) {
        InitSoundState(state, "/snd", std::move(files), player);
        // Drops the volume call that start-up makes, so each test's expected list holds only its
        // own calls.
        player.Calls.clear();
    }
    void Assign(int row, const std::string& file, const std::string& volume) {
        state.Events[static_cast<std::size_t>(row)].SoundFile = file;
        state.Events[static_cast<std::size_t>(row)].Volume = volume;
    }

    SoundState state;
    RecordingPlayer player;
};

TEST_F(EventSoundsTest, StartUpWithFilesSelectsFirstEntriesAndSetsPlayerVolume) {
    InitSoundState(state, "/snd", {"b.wav", "A.mp3", "c.WAV"}, player);
    EXPECT_EQ(player.Calls, Calls{"volume -1250"});
    // The list is sorted without regard to case: "A.mp3" comes before "b.wav".
    EXPECT_EQ(state.SoundFileList, (std::vector<std::string>{"A.mp3", "b.wav", "c.WAV"}));
    EXPECT_EQ(state.SelectedEvent, 0);
    EXPECT_EQ(state.SelectedSoundFile, 0);
    EXPECT_TRUE(state.AssignButtonsEnabled);
    EXPECT_EQ(state.SoundVolume, 50);
    EXPECT_EQ(state.Scr1.Maximum, 34);
    EXPECT_EQ(state.Scr2.Maximum, 0);
}

TEST_F(EventSoundsTest, StartUpWithoutFilesDisablesButtonsAndSelectsNothing) {
    InitSoundState(state, "/snd", {}, player);
    EXPECT_FALSE(state.AssignButtonsEnabled);
    EXPECT_EQ(state.SelectedEvent, -1);
    EXPECT_EQ(state.SelectedSoundFile, -1);
    EXPECT_FALSE(SoundListKey(state, ListKey::Down));
    EXPECT_FALSE(SoundListKey(state, ListKey::End));
    EXPECT_FALSE(AssignSelectedSound(state));
    EXPECT_FALSE(ClearSelectedSound(state));
}

// Scr2.Maximum is the file count minus eight, never below zero: 11 give 3, 20 give 12, and 3 and 8
// give 0.
TEST_F(EventSoundsTest, ElevenFilesGiveSoundScrollMaximumThree) {
    Init(FileNames(11));
    EXPECT_EQ(state.Scr2.Maximum, 3);
}

TEST_F(EventSoundsTest, AssignedEventPlaysAtItsVolumeFromTheSoundFolder) {
    Init(FileNames(1));
    // The volume is kept as text. "10" reaches the player as -4000, and 50, 100 and 1 reach it as
    // -1250, 0 and -8000 in the other tests.
    Assign(3, "stop.wav", "10");
    PlayEventSound(state, player, 3);
    EXPECT_EQ(player.Calls, (Calls{"volume -4000", "play /snd/stop.wav"}));
}

TEST_F(EventSoundsTest, NothingPlaysAndPlayerIsUntouchedWhenNoSoundApplies) {
    Init(FileNames(1));
    Assign(0, "start.wav", "50");
    struct Case {
        const char* what;
        bool active;
        int event;
    };
    // Check08 false switches event sounds off. Every case must leave the player untouched, with
    // not even a volume call.
    const Case cases[] = {
        {"switch off", false, 0},   {"row without sound", true, 1}, {"row 50", true, 50},
        {"negative row", true, -3}, {"row past table", true, 51},   {"unnamed row", true, 42},
    };
    for (const auto& c : cases) {
        state.Check08 = c.active;
        PlayEventSound(state, player, c.event);
        EXPECT_TRUE(player.Calls.empty()) << c.what;
    }
}

TEST_F(EventSoundsTest, PreviewPlaysSelectedFileEvenWithSoundsSwitchedOff) {
    Init({"a.wav", "b.mp3"});
    state.Check08 = false;
    state.SelectedSoundFile = 1;
    state.SoundVolume = 100;
    PlayEventSound(state, player, kPreviewEvent);
    EXPECT_EQ(player.Calls, (Calls{"volume 0", "play /snd/b.mp3"}));
}

TEST_F(EventSoundsTest, PreviewWithoutFilesDoesNothing) {
    Init({});
    PlayEventSound(state, player, kPreviewEvent);
    EXPECT_TRUE(player.Calls.empty());
}

TEST_F(EventSoundsTest, DoubleClickSelectsAndPreviewsButEmptyRowsDoNothing) {
    Init({"a.wav", "b.wav"});
    DoubleClickSoundFileRow(state, player, 1);
    EXPECT_EQ(state.SelectedSoundFile, 1);
    EXPECT_EQ(player.Calls, (Calls{"volume -1205", "play /snd/b.wav"}));
    player.Calls.clear();
    // Row 2 lies past the two-file list, so neither the selection nor the player changes.
    DoubleClickSoundFileRow(state, player, 2);
    EXPECT_EQ(state.SelectedSoundFile, 1);
    EXPECT_TRUE(player.Calls.empty());
}

TEST_F(EventSoundsTest, CountdownSoundsComeOnlyAtSecondsWithAssignedRows) {
    Init(FileNames(1));
    Assign(CountdownEventRow(30), "30.wav", "100");
    Assign(CountdownEventRow(10), "10.wav", "100");
    Assign(CountdownEventRow(0), "0.wav", "100");
    // A 35 s countdown: each tick takes 10 hundredths; every whole second reached is tested.
    for (int remaining = 3500 - 10; remaining >= 0; remaining -= 10) {
        if (remaining % 100 == 0) {
            PlayCountdownSound(state, player, remaining / 100);
        }
    }
    EXPECT_EQ(player.Calls, (Calls{"volume 0", "play /snd/30.wav", "volume 0", "play /snd/10.wav", "volume 0",
                                   "play /snd/0.wav"}));
    player.Calls.clear();
    PlayCountdownSound(state, player, 23);
    PlayCountdownSound(state, player, 95);
    EXPECT_TRUE(player.Calls.empty());
}

TEST_F(EventSoundsTest, SetAndClearChangeTheSelectedRow) {
    Init({"a.wav", "b.wav"});
    state.SelectedEvent = 5;
    state.SelectedSoundFile = 1;
    state.SoundVolume = 77;
    ASSERT_TRUE(AssignSelectedSound(state));
    EXPECT_EQ(state.Events[5].SoundFile, "b.wav");
    EXPECT_EQ(state.Events[5].Volume, "77");
    PlayEventSound(state, player, 5);
    // The expected volume comes from PlayerVolumeFor, so the test follows the mapping instead of a
    // fixed number.
    EXPECT_EQ(player.Calls, (Calls{"volume " + std::to_string(PlayerVolumeFor(77)), "play /snd/b.wav"}));
    ASSERT_TRUE(ClearSelectedSound(state));
    EXPECT_EQ(state.Events[5].SoundFile, "  --- kein ---");
    EXPECT_EQ(state.Events[5].Volume, "");
}

TEST_F(EventSoundsTest, DownFromFirstRowScrollsFromTheSeventhRowOn) {
    Init(FileNames(1));
    std::vector<std::pair<int, int>> seen; // (selection, view) after each Down
    // Down returns false once the selection can move no further, which ends the loop. The 41 moves
    // from row 0 end at row 41.
    while (EventTableKey(state, ListKey::Down)) {
        seen.emplace_back(state.SelectedEvent, state.Scr1.Value);
    }
    ASSERT_EQ(seen.size(), 41U);
    EXPECT_EQ(seen[5], std::make_pair(6, 0)); // seventh visible row, no scroll yet
    // From row 7 on, the view follows the selection one step behind it, up to Scr1.Maximum 34. The
    // selection then goes on alone to 41.
    EXPECT_EQ(seen[6], std::make_pair(7, 1));
    EXPECT_EQ(seen[39], std::make_pair(40, 34));
    EXPECT_EQ(seen[40], std::make_pair(41, 34)); // the view never passes its maximum
}

TEST_F(EventSoundsTest, EventTableJumpKeys) {
    Init(FileNames(1));
    const struct {
        ListKey key;
        // From a selection fromS and a view fromT, the key must leave selection s and view t.
        // PageUp from 20 goes seven rows to 13 and pulls the view from 14 to 13. PageDown from 38
        // stops at the last row 41, with the view at 34.
        int fromS, fromT, s, t;
    } cases[] = {
        {ListKey::PageDown, 0, 0, 7, 1},   {ListKey::PageDown, 38, 30, 41, 34},
        {ListKey::PageUp, 20, 14, 13, 13}, {ListKey::PageUp, 3, 0, 0, 0},
        {ListKey::Home, 30, 25, 0, 0},     {ListKey::End, 2, 0, 41, 34},
        {ListKey::Up, 10, 10, 9, 9},       {ListKey::Up, 10, 5, 9, 5},
    };
    for (const auto& c : cases) {
        state.SelectedEvent = c.fromS;
        state.Scr1.Value = c.fromT;
        EXPECT_TRUE(EventTableKey(state, c.key));
        EXPECT_EQ(state.SelectedEvent, c.s) << static_cast<int>(c.key) << " from " << c.fromS;
        EXPECT_EQ(state.Scr1.Value, c.t) << static_cast<int>(c.key) << " from " << c.fromS;
    }
    state.SelectedEvent = 0;
    EXPECT_FALSE(EventTableKey(state, ListKey::Up));
}

TEST_F(EventSoundsTest, EightFilesDownReachesTheLastWithoutScrolling) {
    Init(FileNames(8));
    // With eight files Scr2.Maximum is 0, so seven Downs reach index 7 and the view stays at 0.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(SoundListKey(state, ListKey::Down));
    }
    EXPECT_EQ(state.SelectedSoundFile, 7);
    EXPECT_EQ(state.Scr2.Value, 0);
    EXPECT_FALSE(SoundListKey(state, ListKey::Down));
}

TEST_F(EventSoundsTest, SoundListJumpKeysOnShortAndLongLists) {
    Init(FileNames(4));
    ASSERT_TRUE(SoundListKey(state, ListKey::PageDown));
    EXPECT_EQ(state.SelectedSoundFile, 3);
    EXPECT_EQ(state.Scr2.Value, 0); // fewer than seven files: the view stays at 0
    // Twenty files give maximum 12. End goes to 19, and PageUp moves seven rows to 12, which is
    // already in view.
    Init(FileNames(20));            // maximum 12
    ASSERT_TRUE(SoundListKey(state, ListKey::End));
    EXPECT_EQ(state.SelectedSoundFile, 19);
    EXPECT_EQ(state.Scr2.Value, 12);
    ASSERT_TRUE(SoundListKey(state, ListKey::PageUp));
    EXPECT_EQ(state.SelectedSoundFile, 12);
    EXPECT_EQ(state.Scr2.Value, 12);
    ASSERT_TRUE(SoundListKey(state, ListKey::PageDown));
    EXPECT_EQ(state.SelectedSoundFile, 19);
    EXPECT_EQ(state.Scr2.Value, 12);
}

TEST_F(EventSoundsTest, ClicksSelectTheRowUnderTheView) {
    Init(FileNames(3));
    // The view starts at row 30, so visible row 7 selects event 37. Scrolling to 99 is clamped to
    // 34.
    ScrollEventTable(state, 30);
    EXPECT_TRUE(ClickEventRow(state, 7));
    EXPECT_EQ(state.SelectedEvent, 37);
    EXPECT_TRUE(ClickSoundFileRow(state, 2));
    EXPECT_EQ(state.SelectedSoundFile, 2);
    // Three files use rows 0 to 2, so row 3 is refused and the selection is kept.
    EXPECT_FALSE(ClickSoundFileRow(state, 3)); // empty row beyond the list
    EXPECT_EQ(state.SelectedSoundFile, 2);
    ScrollEventTable(state, 99);
    EXPECT_EQ(state.Scr1.Value, 34);
}

TEST_F(EventSoundsTest, DrawShowsTheViewAndMarksTheSelection) {
    Init({"a.wav", "b.wav"});
    Assign(29, "x.wav", "40");
    // With the view at 28, drawn row 0 is event 28 and drawn row 1 is event 29, with its assigned
    // sound.
    ScrollEventTable(state, 28);
    state.SelectedEvent = 29;
    const auto rows = DrawEventTable(state);
    EXPECT_EQ(rows[0].Name, "CD-Sec 25");
    EXPECT_EQ(rows[1].Sound, "x.wav");
    EXPECT_EQ(rows[1].Volume, "40");
    EXPECT_TRUE(rows[1].Selected);
    EXPECT_FALSE(rows[0].Selected);
    const auto files = DrawSoundList(state);
    EXPECT_EQ(files[0].FileName, "a.wav");
    EXPECT_TRUE(files[0].Selected);
    // The list draws a blank, unselected row past its two files.
    EXPECT_EQ(files[2].FileName, "");
    EXPECT_FALSE(files[2].Selected);
}

TEST_F(EventSoundsTest, DraggingTheKnobSetsVolumeAndPlayerAtOnce) {
    Init(FileNames(1));
    state.KnobTop = 700;
    GrabVolumeKnob(state, 60);
    // Each drag moves the knob by the argument minus the grab point 60. The first gives 700 − 460
    // = 240, the groove top, at volume 100. The second gives 240 + 1080 = 1320, the bottom, at
    // volume 1.
    ASSERT_TRUE(DragVolumeKnob(state, player, 60 - 460)); // up to the groove top
    EXPECT_EQ(state.KnobTop, 240);
    EXPECT_EQ(state.SoundVolume, 100);
    ASSERT_TRUE(DragVolumeKnob(state, player, 60 + 1080)); // down to the bottom
    EXPECT_EQ(state.SoundVolume, 1);
    EXPECT_FALSE(DragVolumeKnob(state, player, 61)); // one twip further: the knob stays at the bottom
    // Only the two accepted drags reach the player. The refused one sends nothing.
    EXPECT_EQ(player.Calls, (Calls{"volume 0", "volume -8000"}));
}

} // namespace
} // namespace qrt
