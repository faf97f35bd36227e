/*
 * Tests how the start-up folders are named: the export file name from the date, the export folder
 * under the documents folder, and the sound folder. The sound folder is found by asking an
 * existence callback about fixed places in turn. The last test uses the default callback against
 * real folders in a temporary directory.
 */
#include "config/Folders.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace qrt {
namespace {

TEST(Folders, NamesOfTheStart) {
    const auto none = [](const std::string&) { return false; };
    StartupFolders f = MakeStartupFolders("/opt/qrt701", "", "/home/anna/Dokumente", {2013, 3, 7}, none);
    // Day and month take two digits each, followed by the year and the counter 01.
    EXPECT_EQ(f.ExportFileName, "QRT701-07-03-2013-01.txt");
    EXPECT_EQ(f.ExportFolder, "/home/anna/Dokumente/QRT701");
    EXPECT_EQ(f.SoundFolder, "/opt/qrt701/sound/");
}

TEST(Folders, SoundFolderBesideTheProgramThenInstalledThenTheOverride) {
    struct Case {
        const char* What;
        std::vector<std::string> Existing;
        const char* Override;
        const char* Expected;
    };
    // The installed folder is share/qrt701/sound under the program folder's parent, which for
    // /usr/bin is /usr/share/qrt701/sound/. An override gains a trailing slash if it has none and
    // beats both.
    const Case cases[] = {
        {"beside the program", {"/usr/bin/sound/", "/usr/share/qrt701/sound/"}, "", "/usr/bin/sound/"},
        {"installed", {"/usr/share/qrt701/sound/"}, "", "/usr/share/qrt701/sound/"},
        {"neither: beside the program", {}, "", "/usr/bin/sound/"},
        {"the override wins", {"/usr/bin/sound/"}, "/tmp/klang", "/tmp/klang/"},
        {"the override is taken as given", {}, "/tmp/klang/", "/tmp/klang/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> asked;
        const auto exists = [&](const std::string& folder) {
            asked.push_back(folder);
            return std::find(c.Existing.begin(), c.Existing.end(), folder) != c.Existing.end();
        };
        EXPECT_EQ(MakeSoundFolder("/usr/bin", c.Override, exists), c.Expected);
        // Here the program folder is given with a trailing slash and must still give the same
        // sound folder.
        EXPECT_EQ(MakeStartupFolders("/usr/bin/", c.Override, "/home/anna", {2024, 1, 2}, exists).SoundFolder,
                  c.Expected);
    }
}

TEST(Folders, SoundFolderLookupAsksTheFileSystemByDefault) {
    // The process id keeps parallel test runs from sharing the folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("qrt701-folders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share" / "qrt701" / "sound");
    // At first only the installed folder exists, and it is found relative to the bin folder's
    // parent. Once bin/sound exists, it wins.
    EXPECT_EQ(MakeSoundFolder((root / "bin").string()), (root / "share" / "qrt701" / "sound").string() + "/");
    std::filesystem::create_directories(root / "bin" / "sound");
    EXPECT_EQ(MakeSoundFolder((root / "bin").string()), (root / "bin" / "sound").string() + "/");
    // The error_code overload keeps a failed cleanup from throwing out of the test.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

} // namespace
} // namespace qrt
