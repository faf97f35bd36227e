#pragma once
// Folders and names worked out at every start: the sound folder beside the program, the export
// folder's first-start default and the export file name of the day.

#include <string>
#include <string_view>

namespace qrt {

// Folder name below the documents folder that receives the export files by default.
inline constexpr std::string_view kExportSubfolder = "QRT701";

struct StartupFolders {
    std::string SoundFolder;    // ends with a separator; sound file names are appended directly
    std::string ExportFolder;   // first-start default; the stored folder replaces it
    std::string ExportFileName; // "QRT701-dd-mm-yyyy-01.txt" of the start date
    std::string ExportPath;     // ExportFolder + separator + ExportFileName
};

// "sound/" beside the program; a non-empty override (QRT701_SOUND_DIR) replaces it. Either way the
// result ends with a separator.
std::string MakeSoundFolder(std::string_view programFolder, std::string_view overrideFolder = {});

// The documents folder followed by "QRT701".
std::string MakeExportFolder(std::string_view documentsFolder);

// "QRT701-" + day + "-" + month + "-" + year + "-01.txt", day and month two digits, year four.
std::string MakeExportFileName(int day, int month, int year);

// Folder and file joined with one separator (none added when the folder already ends with one).
std::string MakeExportPath(std::string_view folder, std::string_view fileName);

StartupFolders MakeStartupFolders(std::string_view programFolder, std::string_view soundOverride,
                                  std::string_view documentsFolder, int day, int month, int year);

} // namespace qrt
