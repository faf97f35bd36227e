/*
 * Keeps the state of the sound settings: an event table whose rows hold an assigned file and
 * volume, a sorted list of sound files, two scroll positions and a volume slider. InitSoundState
 * fills the lists and scroll ranges. The click, key, scroll and drag handlers then change the
 * selections and scroll values, and DrawEventTable and DrawSoundList turn the state into visible
 * rows. PlayEventSound plays either the selected file as a preview or an event's assigned sound
 * through the SoundPlayer, each at its own volume.
 */
#include "sound/EventSounds.h"

#include <algorithm>
#include <utility>

#include "sound/SoundFiles.h"

namespace qrt {

namespace {

// Returns null for rows outside the assignable range and for rows without a sound, so a caller
// skips playback with one check.
const EventRow* AssignedRow(const SoundState& state, int row) {
    if (!IsAssignableRow(row)) {
        return nullptr;
    }
    const auto& entry = state.Events[static_cast<std::size_t>(row)];
    return entry.HasSound() ? &entry : nullptr;
}

// Rejects a -1 selection and any index past the list before SoundFileList is indexed.
bool HasSelectedFile(const SoundState& state) {
    return state.SelectedSoundFile >= 0 &&
           static_cast<std::size_t>(state.SelectedSoundFile) < state.SoundFileList.size();
}

int SoundListMaximum(const SoundState& state) {
    return ScrollMaximumFor(static_cast<int>(state.SoundFileList.size()), kVisibleSoundRows);
}

} // namespace

void InitSoundState(SoundState& state, std::string soundFolder, std::vector<std::string> soundFiles,
                    SoundPlayer& player) {
    state.SoundFolder = std::move(soundFolder);
    // Sorting happens before the list is stored, so SelectedSoundFile and Scr2 refer to sorted
    // order. With no files, both selections are -1 and the assign buttons are disabled.
    SortSoundFileNames(soundFiles);
    state.SoundFileList = std::move(soundFiles);
    state.Events = MakeEventTable();
    const bool haveFiles = !state.SoundFileList.empty();
    state.Scr1 = ScrollPosition{0, kEventScrollMaximum};
    state.Scr2 = ScrollPosition{0, SoundListMaximum(state)};
    state.AssignButtonsEnabled = haveFiles;
    state.SelectedEvent = haveFiles ? 0 : -1;
    state.SelectedSoundFile = haveFiles ? 0 : -1;
    state.SoundVolume = kStartupSoundVolume;
    state.KnobTop = state.Slider.KnobTopFor(kStartupSoundVolume);
    state.VolumeGrabY = 0;
    // The player gets kStartupPlayerVolume directly, not through PlayerVolumeFor.
    player.SetVolume(kStartupPlayerVolume);
}

void PlayEventSound(const SoundState& state, SoundPlayer& player, int event) {
    // The preview plays the selected file at the slider volume and ignores Check08. Event sounds
    // need Check08 ticked and use the volume text stored in their row.
    if (event == kPreviewEvent) {
        if (!HasSelectedFile(state)) {
            return;
        }
        player.SetVolume(PlayerVolumeFor(state.SoundVolume));
        player.Play(SoundFilePath(state.SoundFolder,
                                  state.SoundFileList[static_cast<std::size_t>(state.SelectedSoundFile)]));
        return;
    }
    if (!state.Check08) {
        return;
    }
    const EventRow* row = AssignedRow(state, event);
    if (row == nullptr) {
        return;
    }
    player.SetVolume(PlayerVolumeFor(VolumeFromText(row->Volume)));
    player.Play(SoundFilePath(state.SoundFolder, row->SoundFile));
}

void PlayCountdownSound(const SoundState& state, SoundPlayer& player, int second) {
    PlayEventSound(state, player, CountdownEventRow(second));
}

bool AssignSelectedSound(SoundState& state) {
    if (!state.AssignButtonsEnabled || !IsAssignableRow(state.SelectedEvent) || !HasSelectedFile(state)) {
        return false;
    }
    auto& row = state.Events[static_cast<std::size_t>(state.SelectedEvent)];
    row.SoundFile = state.SoundFileList[static_cast<std::size_t>(state.SelectedSoundFile)];
    // Stores the slider volume as text, clamped to kMinSoundVolume..kMaxSoundVolume.
    row.Volume = std::to_string(std::clamp(state.SoundVolume, kMinSoundVolume, kMaxSoundVolume));
    return true;
}

bool ClearSelectedSound(SoundState& state) {
    if (!state.AssignButtonsEnabled || !IsAssignableRow(state.SelectedEvent)) {
        return false;
    }
    auto& row = state.Events[static_cast<std::size_t>(state.SelectedEvent)];
    // Clearing writes kNoSoundText rather than an empty name, and empties the volume.
    row.SoundFile = kNoSoundText;
    row.Volume.clear();
    return true;
}

bool ClickEventRow(SoundState& state, int visibleRow) {
    if (visibleRow < 0 || visibleRow >= kVisibleSoundRows) {
        return false;
    }
    // visibleRow is relative to the scroll top: with Scr1.Value 4, visible row 2 is event row 6.
    // Clicking the selected row or a non-assignable row returns false.
    const int row = state.Scr1.Value + visibleRow;
    if (!IsAssignableRow(row) || row == state.SelectedEvent) {
        return false;
    }
    state.SelectedEvent = row;
    return true;
}

bool ClickSoundFileRow(SoundState& state, int visibleRow) {
    if (visibleRow < 0 || visibleRow >= kVisibleSoundRows) {
        return false;
    }
    const int entry = state.Scr2.Value + visibleRow;
    if (entry < 0 || static_cast<std::size_t>(entry) >= state.SoundFileList.size() ||
        entry == state.SelectedSoundFile) {
        return false;
    }
    state.SelectedSoundFile = entry;
    return true;
}

void DoubleClickSoundFileRow(SoundState& state, SoundPlayer& player, int visibleRow) {
    const int entry = state.Scr2.Value + visibleRow;
    // Bounds are checked here because ClickSoundFileRow also returns false for the row that is
    // already selected. A double click on the selected file therefore still previews it.
    if (visibleRow < 0 || visibleRow >= kVisibleSoundRows || entry < 0 ||
        static_cast<std::size_t>(entry) >= state.SoundFileList.size()) {
        return;
    }
    ClickSoundFileRow(state, visibleRow);
    PlayEventSound(state, player, kPreviewEvent);
}

bool EventTableKey(SoundState& state, ListKey key) {
    // Event keys move only within kNamedEventRows. With no view back from NavigateList, the state
    // is left untouched.
    const auto view = NavigateList(key, ListView{state.SelectedEvent, state.Scr1.Value}, kNamedEventRows,
                                   state.Scr1.Maximum);
    if (!view) {
        return false;
    }
    state.SelectedEvent = view->Selected;
    state.Scr1.Value = view->Top;
    return true;
}

bool SoundListKey(SoundState& state, ListKey key) {
    const auto view = NavigateList(key, ListView{state.SelectedSoundFile, state.Scr2.Value},
                                   static_cast<int>(state.SoundFileList.size()), state.Scr2.Maximum);
    if (!view) {
        return false;
    }
    state.SelectedSoundFile = view->Selected;
    state.Scr2.Value = view->Top;
    return true;
}

void ScrollEventTable(SoundState& state, int value) {
    // Clamped to 0..Maximum, so an out-of-range scrollbar value cannot move the top past the list.
    state.Scr1.Value = std::clamp(value, 0, state.Scr1.Maximum);
}

void ScrollSoundList(SoundState& state, int value) {
    state.Scr2.Value = std::clamp(value, 0, state.Scr2.Maximum);
}

void GrabVolumeKnob(SoundState& state, int mouseY) {
    // Remembers the mouse Y at the grab; DragVolumeKnob passes it on to Slider.DragTo.
    state.VolumeGrabY = mouseY;
}

bool DragVolumeKnob(SoundState& state, SoundPlayer& player, int mouseY) {
    const int top = state.Slider.DragTo(state.KnobTop, mouseY, state.VolumeGrabY);
    // An unchanged knob top changes nothing. Otherwise the volume is read from the new top and
    // sent to the player at once.
    if (top == state.KnobTop) {
        return false;
    }
    state.KnobTop = top;
    state.SoundVolume = state.Slider.VolumeAt(top);
    player.SetVolume(PlayerVolumeFor(state.SoundVolume));
    return true;
}

std::array<VisibleEventRow, kVisibleSoundRows> DrawEventTable(const SoundState& state) {
    std::array<VisibleEventRow, kVisibleSoundRows> rows{};
    for (int i = 0; i < kVisibleSoundRows; ++i) {
        const int row = state.Scr1.Value + i;
        auto& out = rows[static_cast<std::size_t>(i)];
        // Rows past the table stay empty but are still compared with SelectedEvent.
        if (row >= 0 && row < kEventRowCount) {
            const auto& entry = state.Events[static_cast<std::size_t>(row)];
            out.Name = entry.Name;
            out.Sound = entry.SoundFile;
            out.Volume = entry.Volume;
        }
        out.Selected = row == state.SelectedEvent;
    }
    return rows;
}

std::array<VisibleSoundRow, kVisibleSoundRows> DrawSoundList(const SoundState& state) {
    std::array<VisibleSoundRow, kVisibleSoundRows> rows{};
    for (int i = 0; i < kVisibleSoundRows; ++i) {
        const int entry = state.Scr2.Value + i;
        auto& out = rows[static_cast<std::size_t>(i)];
        // Entries past the end of the list stay empty and unselected.
        if (entry >= 0 && static_cast<std::size_t>(entry) < state.SoundFileList.size()) {
            out.FileName = state.SoundFileList[static_cast<std::size_t>(entry)];
            out.Selected = entry == state.SelectedSoundFile;
        }
    }
    return rows;
}

} // namespace qrt
