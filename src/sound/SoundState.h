#pragma once
// Everything the event sounds keep between calls. The program owns one instance for its whole
// life and hands it to the sound functions; nothing here is global.

#include <string>
#include <vector>

#include "sound/EventTable.h"
#include "sound/SoundVolume.h"

namespace qrt {

// A scroll bar's value and maximum (its minimum is always 0).
struct ScrollPosition {
    int Value = 0;
    int Maximum = 0;
};

inline constexpr int kVisibleSoundRows = 8;
inline constexpr int kEventScrollMaximum = kNamedEventRows - kVisibleSoundRows; // 34

struct SoundState {
    // Folder of the sound files; every played path is this folder joined with a bare name.
    std::string SoundFolder;
    EventTable Events = MakeEventTable();   // `EventTable`
    std::vector<std::string> SoundFileList; // `List1`, kept in case-insensitive alphabetical order
    // `Check08` "Klänge aktiv": events play only while it is ticked; the preview ignores it.
    bool Check08 = true;
    int SelectedEvent = -1;     // 0..41; -1 while the sound file list is empty
    int SelectedSoundFile = -1; // index into SoundFileList; -1 while it is empty
    int SoundVolume = kStartupSoundVolume;
    VolumeSlider Slider; // groove `lb1`, knob `sh1` with `lb2`
    int KnobTop = Slider.KnobTopFor(kStartupSoundVolume);
    int VolumeGrabY = 0;                         // where in the knob the mouse grabbed it
    ScrollPosition Scr1{0, kEventScrollMaximum}; // `scr1`, view of the event table
    ScrollPosition Scr2;                         // `scr2`, view of the sound file list
    // `Command7(0)` "Setzen" and `Command7(1)` "Löschen"; off when there are no sound files.
    bool AssignButtonsEnabled = false;
};

} // namespace qrt
