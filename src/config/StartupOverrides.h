#pragma once
// The command-line part of the start-up that comes after the stored settings: the values that
// win over them, and what the windows must show because of them.

#include <cstdint>
#include <optional>

#include "config/CommandLine.h"
#include "config/ProgramSettings.h"

namespace qrt {

inline constexpr int kSpeedAddon = 2;  // "Speedmeter"
inline constexpr int kPointsAddon = 3; // "Punkte"

struct StartupOverrides {
    bool DemoMode = false;          // "+d": DemoMode on
    bool DisableStopButton = false; // "-b": Command8 disabled, Check77 unchecked
    int WindowHeight = 0;           // FoldedHeight with "-f", else UnfoldedHeight
    bool HideExitButton = false;    // "-e" together with "t=": Command10 hidden
    // Given links: check and disable Check73 / Check75; for the distance link hide picsf2 and ask
    // the link to connect.
    std::optional<RemoteNames> TextRemote;
    std::optional<RemoteNames> DisplayRemote;
    std::optional<RemoteNames> DistanceRemote;
};

// Changes the control values the command line overrides (window position "+x"/"+y" when above 0,
// Check01 for "+v", Combo1 for "cd", Combo9 for "dc", the speed and points add-ons with their check
// boxes, the text and display link names) and returns the rest for the windows.
StartupOverrides ApplyCommandLineOverrides(const CommandLineOptions& options, ProgramSettings& s);

} // namespace qrt
