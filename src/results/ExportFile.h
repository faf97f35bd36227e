#pragma once
// The export file: its default folder and dated name, and appending a record to it safely.

#include <string>
#include <string_view>

#include "results/ResultPorts.h"

namespace qrt {

// The one place that builds the export file's folder, name and path (the start-up, the settings
// and the result output all take them from here).

// Folder below the documents folder that receives the export files by default.
inline constexpr std::string_view kExportSubfolder = "QRT701";

// "QRT701-dd-mm-yyyy-01.txt" of the given date; the pieces come from the date itself, not from a
// locale's date text.
std::string ExportFileNameFor(const LocalDateTime& date);

// The first-start default: the user's documents folder followed by "QRT701".
std::string DefaultExportFolder(std::string_view documentsFolder);

// ExportFolder joined with ExportFileName by one separator (none added when the folder already
// ends with one; an empty folder gives the bare name).
std::string JoinExportPath(std::string_view folder, std::string_view fileName);

// Texts of the export file dialog (Command5 "...").
inline constexpr std::string_view kExportDialogTitle = "Export-Datei auswählen";
inline constexpr std::string_view kExportDialogFilter =
    "QRT7 Export Txt-Datei (*.txt)|*.txt|Alle Dateien (*.*)|*.*";

struct AppendOutcome {
    bool Written = false;
    std::string Message; // German text for the user when not written
};

// Appends record (bytes as they go to disk) to the file at path. The folder of the file is created
// when missing, with the folders above it. A new file first gets header. The data is on
// the disk (fsync) before Written is reported. On any failure the file is left as it was: a file
// this call created is removed again, an existing one is cut back to its former length. A path that
// names no regular file (a pipe, a device) is refused without waiting for a reader.
AppendOutcome AppendExportRecord(const std::string& path, std::string_view header, std::string_view record);

} // namespace qrt
