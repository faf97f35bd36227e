#pragma once
// The controls and variables of the result output: "Auto Save", the export file and the
// clipboard content options. One object, owned by the program beside the run context.

#include <string>

namespace qrt {

struct ResultOptions {
    bool AutoSave = false; // Check06 "Auto Save": automatic updates also append to the export file

    // Group "Clipboard Inhalt:"
    bool Check09 = true;  // "Eingabetext"
    bool Check10 = false; // "Zwischenzeit(en)"
    bool Check11 = true;  // "Endzeit"
    bool Check12 = false; // "Geschwindigk."
    bool Check13 = false; // "Strafzeit"
    int Combo5 = -1;      // "Anzahl:" selected row, 0 = "1" .. 8 = "9"; -1 = no choice

    std::string ExportFolder;   // folder of the export file (stored with the settings)
    std::string ExportFileName; // file name without folder (made anew at every start)
    std::string ExportPath;     // full path WriteResults appends to

    // False until the main window is shown. Until then updates reach the clipboard and the
    // transfer items only: start-up neither appends the empty result nor asks a question on a
    // window that is not visible yet.
    bool WindowShown = false;
};

} // namespace qrt
