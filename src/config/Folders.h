#pragma once
// Folders and names worked out at every start: the sound folder of the program, the export
// folder's first-start default and the export file name of the day. The export names come from
// results/ExportFile.h, the one place that builds them.

#include <functional>
#include <string>
#include <string_view>

#include "results/ResultPorts.h"

namespace qrt {

struct StartupFolders {
    std::string SoundFolder;    // ends with a separator; sound file names are appended directly
    std::string ExportFolder;   // first-start default; the stored folder replaces it
    std::string ExportFileName; // "QRT701-dd-mm-yyyy-01.txt" of the start date
};

// Whether a folder exists; empty: the file system is asked.
using FolderExists = std::function<bool(const std::string& folder)>;

// The sound folder, ending with a separator: a non-empty override (QRT701_SOUND_DIR) wins; else
// "sound/" beside the program when it exists, else "../share/qrt701/sound/" relative to the
// program's folder (an installed program) when that exists, else "sound/" beside the program.
std::string MakeSoundFolder(std::string_view programFolder, std::string_view overrideFolder = {},
                            const FolderExists& exists = {});

StartupFolders MakeStartupFolders(std::string_view programFolder, std::string_view soundOverride,
                                  std::string_view documentsFolder, const LocalDateTime& today,
                                  const FolderExists& exists = {});

} // namespace qrt
