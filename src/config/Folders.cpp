/*
 * Works out where the program finds its sounds and puts its exports at each start. MakeSoundFolder
 * takes a non-empty override as it is; otherwise it tries the folder beside the program and then
 * the installed share folder, asking the given test or else the file system. MakeStartupFolders
 * adds the export folder and the day's file name built by results/ExportFile.h.
 */
#include "config/Folders.h"

#include <filesystem>
#include <system_error>

#include "results/ExportFile.h"

namespace qrt {

namespace {

bool EndsWithSeparator(std::string_view folder) {
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

std::string WithSeparator(std::string folder) {
    if (!EndsWithSeparator(folder))
        folder.push_back('/');
    return folder;
}

bool FolderOnDisk(const std::string& folder) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing when the path cannot be checked.
    return std::filesystem::is_directory(std::filesystem::path(folder), ec);
}

} // namespace

std::string MakeSoundFolder(std::string_view programFolder, std::string_view overrideFolder,
                            const FolderExists& exists) {
    if (!overrideFolder.empty())
        return WithSeparator(std::string(overrideFolder));
    const std::filesystem::path program{std::string(programFolder)};
    // lexically_normal folds the "..": a program folder "/opt/q/bin" gives "/opt/q/bin/sound/"
    // here and "/opt/q/share/qrt701/sound/" below.
    const std::string beside = WithSeparator((program / "sound").lexically_normal().string());
    const std::string installed =
        WithSeparator((program / ".." / "share" / "qrt701" / "sound").lexically_normal().string());
    // An empty FolderExists falls back to the file system check.
    const FolderExists& test = exists ? exists : FolderExists(FolderOnDisk);
    if (test(beside))
        return beside;
    if (test(installed))
        return installed;
    // Neither exists: the folder beside the program, where the messages about missing sounds point.
    return beside;
}

StartupFolders MakeStartupFolders(std::string_view programFolder, std::string_view soundOverride,
                                  std::string_view documentsFolder, const LocalDateTime& today,
                                  const FolderExists& exists) {
    StartupFolders f;
    f.ExportFolder = DefaultExportFolder(documentsFolder);
    f.ExportFileName = ExportFileNameFor(today);
    f.SoundFolder = MakeSoundFolder(programFolder, soundOverride, exists);
    return f;
}

} // namespace qrt
