#pragma once
// The start-up sequence: command line, folders, first start, control lists, stored settings,
// command-line overrides, layout, first refresh and the search for the device.

#include <cstdint>
#include <string>
#include <vector>

#include "app/Program.h"
#include "config/CommandLine.h"
#include "config/ProgramSettings.h"
#include "config/SettingsStore.h"
#include "config/StartupOverrides.h"
#include "results/ResultPorts.h"

namespace qrt {

struct StartupInputs {
    std::string CommandLine;
    std::string ProgramFolder;
    std::string SoundFolderOverride; // QRT701_SOUND_DIR
    std::string DocumentsFolder;
    LocalDateTime Now;
    std::int32_t ScreenWidth = 19200; // twips
    std::int32_t ScreenHeight = 10800;
    std::string MakerAddress; // shown by the idle marquee; empty: the built-in default
};

// What the windows must do because of the start-up (the window itself comes with the user interface).
struct StartupOutcome {
    CommandLineOptions Options;
    StartupOverrides Overrides;
    ProgramSettings Settings; // the control values after the settings and the command line
    bool FirstStart = false;
    std::vector<std::string> Messages; // ignored command-line values, for standard error
};

// Runs the whole sequence, up to and including the first SearchHardware (which may re-enter).
StartupOutcome RunStartup(Program& program, SettingsStore& store, const StartupInputs& in);

} // namespace qrt
