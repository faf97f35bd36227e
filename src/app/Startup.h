#pragma once
// The start-up sequence: command line, folders, first start with its splash, control lists, stored
// settings, command-line overrides, layout, the window shown, first refresh and the device search.

#include <cstdint>
#include <string>
#include <vector>

#include "app/Program.h"
#include "config/CommandLine.h"
#include "config/StartupOverrides.h"
#include "results/ResultPorts.h"

namespace qrt {

struct StartupInputs {
    std::string CommandLine;
    std::string ProgramFolder;
    std::string SoundFolderOverride; // QRT701_SOUND_DIR
    std::string DocumentsFolder;
    LocalDateTime Now;
    std::string ApplicationName = "qrt701"; // the result server's name: the executable's, no extension
    std::int32_t ScreenWidth = 19200;       // twips, of the screen the window opens on
    std::int32_t ScreenHeight = 10800;
};

struct StartupOutcome {
    CommandLineOptions Options;
    StartupOverrides Overrides;
    bool FirstStart = false;
    std::vector<std::string> Messages; // ignored command-line values, for standard error
};

// Seconds the first-start splash stays, its progress bar counting hundredths up to 300.
inline constexpr double kSplashSeconds = 3.0;

// Runs the whole sequence, up to and including the first SearchHardware (which may re-enter).
StartupOutcome RunStartup(Program& program, SettingsStore& store, const StartupInputs& in);

} // namespace qrt
