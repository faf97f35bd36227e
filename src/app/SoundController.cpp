/*
 * Owns the sound state and keeps each panel reaction as a thin step over the helper functions of
 * `EventSounds`. The form is redrawn through `program_.ShowForm` only when a helper reports a
 * change, or when the selection or a scroll value visibly moved. Stored assignments come in as
 * numbers and are kept in each event row as text, and `StoredSounds` turns them back. Playback
 * failures arrive through the subscription and are shown once per file.
 */
#include "app/SoundController.h"

#include "sound/EventSounds.h"

namespace qrt {

void SoundController::Init(std::string soundFolder, std::vector<std::string> soundFiles) {
    InitSoundState(sound_, std::move(soundFolder), std::move(soundFiles), player_);
}

// Rows without an assignment keep their current file and volume. The loop stops at the shorter of
// the two arrays.
void SoundController::SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) {
    auto& events = sound_.Events;
    bool any = false;
    for (std::size_t row = 0; row < sounds.size() && row < events.size(); ++row) {
        if (!sounds[row].Assigned())
            continue;
        events[row].SoundFile = sounds[row].FileName;
        // The volume is held as text, e.g. 80 becomes "80".
        events[row].Volume = std::to_string(sounds[row].Volume);
        any = true;
    }
    if (any)
        player_.Prepare(); // now, not at the first sound of a run
}

// A row with an empty volume text counts as unassigned and stays a default `SoundAssignment`;
// otherwise "80" is read back as 80.
std::array<SoundAssignment, kSoundEventRows> SoundController::StoredSounds() const {
    std::array<SoundAssignment, kSoundEventRows> out{};
    for (std::size_t r = 0; r < out.size() && r < sound_.Events.size(); ++r) {
        const auto& event = sound_.Events[r];
        if (event.Volume.empty())
            continue;
        out[r].FileName = event.SoundFile;
        out[r].Volume = std::stoi(event.Volume);
    }
    return out;
}

void SoundController::AssignSelected() {
    if (AssignSelectedSound(sound_))
        player_.Prepare(); // now, not at the first sound of a run
}

void SoundController::ClearSelected() {
    ClearSelectedSound(sound_);
}

void SoundController::PlayEvent(int eventRow) {
    PlayEventSound(sound_, player_, eventRow);
}

void SoundController::PlayCountdown(int second) {
    PlayCountdownSound(sound_, player_, second);
}

void SoundController::ClickEventRow(int visibleRow) {
    if (qrt::ClickEventRow(sound_, visibleRow))
        program_.ShowForm();
}

void SoundController::ClickFileRow(int visibleRow) {
    if (ClickSoundFileRow(sound_, visibleRow))
        program_.ShowForm();
}

void SoundController::DoubleClickFileRow(int visibleRow) {
    // The helper reports no result, so the selection is compared before and after to decide on a
    // redraw.
    const int selected = sound_.SelectedSoundFile;
    DoubleClickSoundFileRow(sound_, player_, visibleRow);
    if (sound_.SelectedSoundFile != selected)
        program_.ShowForm();
}

void SoundController::EventKey(ListKey key) {
    if (EventTableKey(sound_, key))
        program_.ShowForm();
}

void SoundController::FileKey(ListKey key) {
    if (SoundListKey(sound_, key))
        program_.ShowForm();
}

void SoundController::ScrollEvents(int value) {
    const int before = sound_.Scr1.Value;
    ScrollEventTable(sound_, value);
    if (sound_.Scr1.Value != before || value != before)
        program_.ShowForm(); // a value outside the range is put back on the bar too
}

// As with the event table: a request of 40 on a bar whose value stays 12 still redraws, so the bar
// shows 12 again.
void SoundController::ScrollFiles(int value) {
    const int before = sound_.Scr2.Value;
    ScrollSoundList(sound_, value);
    if (sound_.Scr2.Value != before || value != before)
        program_.ShowForm();
}

void SoundController::GrabKnob(int mouseY) {
    GrabVolumeKnob(sound_, mouseY);
}

void SoundController::DragKnob(int mouseY) {
    if (DragVolumeKnob(sound_, player_, mouseY))
        program_.ShowForm();
}

// While the program is ending, the failure is still recorded, but the form is not redrawn.
void SoundController::Failed(const std::string& path) {
    // The run goes on without the sound; the panel says it once per file.
    if (problems_.Report(path) && !program_.Ending())
        program_.ShowForm();
}

} // namespace qrt
