#include "config/Folders.h"

#include "config/TextCodes.h"

namespace qrt {

namespace {
bool EndsWithSeparator(std::string_view folder) {
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

std::string Join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && !EndsWithSeparator(out))
        out.push_back('/');
    out += name;
    return out;
}
} // namespace

std::string MakeSoundFolder(std::string_view programFolder, std::string_view overrideFolder) {
    std::string folder = overrideFolder.empty() ? Join(programFolder, "sound") : std::string(overrideFolder);
    if (!EndsWithSeparator(folder))
        folder.push_back('/');
    return folder;
}

std::string MakeExportFolder(std::string_view documentsFolder) {
    return Join(documentsFolder, kExportSubfolder);
}

std::string MakeExportFileName(int day, int month, int year) {
    return "QRT701-" + ZeroPadded(day, 2) + "-" + ZeroPadded(month, 2) + "-" + ZeroPadded(year, 4) +
           "-01.txt";
}

std::string MakeExportPath(std::string_view folder, std::string_view fileName) {
    return Join(folder, fileName);
}

StartupFolders MakeStartupFolders(std::string_view programFolder, std::string_view soundOverride,
                                  std::string_view documentsFolder, int day, int month, int year) {
    StartupFolders f;
    f.ExportFolder = MakeExportFolder(documentsFolder);
    f.ExportFileName = MakeExportFileName(day, month, year);
    f.SoundFolder = MakeSoundFolder(programFolder, soundOverride);
    f.ExportPath = MakeExportPath(f.ExportFolder, f.ExportFileName);
    return f;
}

} // namespace qrt
