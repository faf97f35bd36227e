#pragma once
// The port to the media player. The program implements it over its audio back end; tests
// implement it with a recorder. Calls run on the UI thread and must not let the event loop run.

#include <string>

namespace qrt {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Volume in hundredths of a decibel: 0 is full volume, -8000 the quietest the program uses.
    virtual void SetVolume(int hundredthsOfDecibel) = 0;
    // Opens the file at `path` (UTF-8, full path) and starts it at once, replacing a sound that
    // is still playing. A file that cannot be played is the player's business: no error comes back.
    virtual void Play(const std::string& path) = 0;
};

} // namespace qrt
