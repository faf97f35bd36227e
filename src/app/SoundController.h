#pragma once
// The event sounds: which sound each event plays and how loud, the sound panel PicC with its
// lists, keys, scroll bars and volume knob, "Klänge aktiv", and the files the player could not
// play. Owns the sound state; the program routes the panel's controls and the engine's sound
// events here.

#include <array>
#include <string>
#include <vector>

#include "app/ProgramActions.h"
#include "config/ProgramSettings.h"
#include "sound/ListNavigation.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundProblems.h"
#include "sound/SoundState.h"

namespace qrt {

class SoundController {
public:
    SoundController(SoundPlayer& player, ProgramActions& program) : player_(player), program_(program) {}
    SoundController(const SoundController&) = delete;
    SoundController& operator=(const SoundController&) = delete;

    const SoundState& State() const { return sound_; }
    // What the panel says about a file the player could not play; empty when nothing.
    const std::string& Notice() const { return problems_.Notice(); }

    // The sound folder and its files (start-up).
    void Init(std::string soundFolder, std::vector<std::string> soundFiles);
    // The stored assignments; the player gets ready at once when there is any.
    void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds);
    // The assignments as the settings store keeps them.
    std::array<SoundAssignment, kSoundEventRows> StoredSounds() const;

    void SetActive(bool on) { sound_.Check08 = on; } // "Klänge aktiv"
    void AssignSelected();                           // Command7_0 "Setzen"
    void ClearSelected();                            // Command7_1 "Löschen"
    void PanelClosed() { problems_.ClearNotice(); }  // said while the panel was open

    void PlayEvent(int eventRow);
    void PlayCountdown(int second);

    // The panel: rows are visible rows 0..7; each call redraws the form when something changed.
    void ClickEventRow(int visibleRow);
    void ClickFileRow(int visibleRow);
    void DoubleClickFileRow(int visibleRow); // the preview, whatever "Klänge aktiv" says
    void EventKey(ListKey key);
    void FileKey(ListKey key);
    void ScrollEvents(int value);
    void ScrollFiles(int value);
    void GrabKnob(int mouseY);
    void DragKnob(int mouseY);

private:
    void Failed(const std::string& path);

    SoundPlayer& player_;
    ProgramActions& program_;
    SoundState sound_;
    SoundProblems problems_;
    // Last: the player stops calling Failed before anything above goes.
    SoundFailureSubscription failures_{player_, [this](const std::string& path) { Failed(path); }};
};

} // namespace qrt
