#pragma once
// The port to the media player. The program implements it over its audio back end; tests
// implement it with a recorder. Calls run on the UI thread and must not let the event loop run.

#include <functional>
#include <string>

namespace qrt {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Volume in hundredths of a decibel: 0 is full volume, -8000 the quietest the program uses.
    virtual void SetVolume(int hundredthsOfDecibel) = 0;
    // Opens the file at `path` (UTF-8, full path) and starts it, replacing a sound that is still
    // playing. Called on the tick path, so it returns at once: the player may start the sound from
    // the event loop right after, and a file that cannot be played (missing, unreadable, broken, no
    // output device) goes to the failure handler later.
    virtual void Play(const std::string& path) = 0;
    // Sounds are about to be used (they are assigned): a player that sets itself up on first use
    // does it now, while no run waits for it.
    virtual void Prepare() {}
    // Where a file that could not be played is reported, with the path given to Play. The player
    // calls it from the event loop, never from inside Play. An empty handler reports nowhere;
    // players that cannot fail keep the default.
    using FailureHandler = std::function<void(const std::string& path)>;
    virtual void SetFailureHandler(FailureHandler handler) { (void)handler; }
};

} // namespace qrt
