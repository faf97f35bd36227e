// The sound panel's reactions: rows clicked, the preview, keys, scroll bars, the volume knob, and
// sounds the player could not play.

#include "app/Program.h"
#include "sound/EventSounds.h"

namespace qrt {

void Program::ClickSoundEventRow(int visibleRow) {
    if (qrt::ClickEventRow(sound_, visibleRow))
        ShowForm();
}

void Program::ClickSoundFileRow(int visibleRow) {
    if (qrt::ClickSoundFileRow(sound_, visibleRow))
        ShowForm();
}

void Program::DoubleClickSoundFileRow(int visibleRow) {
    const int selected = sound_.SelectedSoundFile;
    qrt::DoubleClickSoundFileRow(sound_, ports_.Player, visibleRow);
    if (sound_.SelectedSoundFile != selected)
        ShowForm();
}

void Program::SoundEventKey(ListKey key) {
    if (EventTableKey(sound_, key))
        ShowForm();
}

void Program::SoundFileKey(ListKey key) {
    if (SoundListKey(sound_, key))
        ShowForm();
}

void Program::ScrollSoundEvents(int value) {
    const int before = sound_.Scr1.Value;
    ScrollEventTable(sound_, value);
    if (sound_.Scr1.Value != before || value != before)
        ShowForm(); // a value outside the range is put back on the bar too
}

void Program::ScrollSoundFiles(int value) {
    const int before = sound_.Scr2.Value;
    ScrollSoundList(sound_, value);
    if (sound_.Scr2.Value != before || value != before)
        ShowForm();
}

void Program::GrabVolumeKnob(int mouseY) {
    qrt::GrabVolumeKnob(sound_, mouseY);
}

void Program::DragVolumeKnob(int mouseY) {
    if (qrt::DragVolumeKnob(sound_, ports_.Player, mouseY))
        ShowForm();
}

void Program::SoundFailed(const std::string& path) {
    // The run goes on without the sound; the panel says it once per file.
    if (soundProblems_.Report(path) && !ending_)
        ShowForm();
}

} // namespace qrt
