#pragma once
// The event sounds: start-up of the sound state, the play rule, and the panel's reactions
// (assign, clear, selection by click and key, volume slider) as plain functions over SoundState.
//
// The program owns the SoundState and the SoundPlayer; these functions keep no reference to
// either. None of them lets the event loop run.

#include <array>
#include <string>
#include <vector>

#include "sound/ListNavigation.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundState.h"

namespace qrt {

// Argument of PlayEventSound for the preview of the selected sound file.
inline constexpr int kPreviewEvent = 999;

// The sound part of start-up: the folder and its (already listed) files, an unassigned event
// table, the views at the top, the selections (0, or -1 with no files), the buttons, volume 50
// and the player at kStartupPlayerVolume.
void InitSoundState(SoundState& state, std::string soundFolder, std::vector<std::string> soundFiles,
                    SoundPlayer& player);

// Plays what `event` calls for:
//  - kPreviewEvent: the selected sound file at SoundVolume, whatever Check08 says (nothing
//    when no file is selected);
//  - a row 0..41 with a volume, while Check08 is ticked: its file at its volume;
//  - anything else (switch off, row without sound, row outside 0..41): nothing, and the player
//    is not touched.
void PlayEventSound(const SoundState& state, SoundPlayer& player, int event);

// Plays the row CountdownEventRow(second) when it has a sound (same rule as PlayEventSound).
void PlayCountdownSound(const SoundState& state, SoundPlayer& player, int second);

// "Setzen": the selected row gets the selected file and SoundVolume. "Löschen": the selected row
// loses its sound. Both do nothing while the buttons are disabled or nothing valid is selected.
// True when the table changed (redraw).
bool AssignSelectedSound(SoundState& state);
bool ClearSelectedSound(SoundState& state);

// A click on visible row 0..7 of the event table selects it. True when the selection changed.
bool ClickEventRow(SoundState& state, int visibleRow);
// A click on visible row 0..7 of the sound file list selects it when the row shows a file.
bool ClickSoundFileRow(SoundState& state, int visibleRow);
// A double-click: select (as the click before it did) and play the preview. Empty rows do nothing.
void DoubleClickSoundFileRow(SoundState& state, SoundPlayer& player, int visibleRow);

// Keys on the event table (focus on `Picture2`) and on the sound file list (`Picture3`).
// True when the selection or the view changed (redraw).
bool EventTableKey(SoundState& state, ListKey key);
bool SoundListKey(SoundState& state, ListKey key);

// The scroll bars moved by the user; the value is kept inside 0..maximum.
void ScrollEventTable(SoundState& state, int value);
void ScrollSoundList(SoundState& state, int value);

// Volume slider: the press on the knob, then each mouse move with the left button held. A move
// sets KnobTop (stopping at the ends of the groove), SoundVolume and the player's volume at once
// (a sound that is playing changes its volume while the knob moves). True when the knob moved.
void GrabVolumeKnob(SoundState& state, int mouseY);
bool DragVolumeKnob(SoundState& state, SoundPlayer& player, int mouseY);

// What the eight rows of each list show (DrawEventTable, DrawSoundList).
struct VisibleEventRow {
    std::string Name;
    std::string Sound;
    std::string Volume;
    bool Selected = false;
};
struct VisibleSoundRow {
    std::string FileName; // empty beyond the end of the list
    bool Selected = false;
};
std::array<VisibleEventRow, kVisibleSoundRows> DrawEventTable(const SoundState& state);
std::array<VisibleSoundRow, kVisibleSoundRows> DrawSoundList(const SoundState& state);

} // namespace qrt
