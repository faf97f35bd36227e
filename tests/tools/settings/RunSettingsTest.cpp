// ./run's own settings (scripts/run-settings with qrt7-settings) read back as the program reads
// them at its start: the event sounds are there and found in the build's sound folder, and the
// file is in the stored form the program itself writes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include <QCoreApplication>

#include "config/Settings.h"
#include "config/qt/IniSettingsStore.h"

namespace qrt {

// Lets gtest print a SoundAssignment in failure messages as its quoted file name followed by its
// volume.
void PrintTo(const SoundAssignment& sound, std::ostream* out) {
    *out << '"' << sound.FileName << "\" at " << sound.Volume;
}

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qrt701-run-settings.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of the string.
        // Each test therefore gets a fresh, uniquely named folder.
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps the destructor from throwing if the removal fails.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    // Gives the command's exit code, or -1 when the shell did not exit normally, for example when
    // it was killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void App() {
    static int argc = 1;
    static char name[] = "test_settings_tool";
    static char* argv[] = {name, nullptr};
    // A QCoreApplication is made only once per process; later calls in other tests reuse it.
    if (QCoreApplication::instance() == nullptr)
        new QCoreApplication(argc, argv); // lives until the process ends
}

TEST(RunSettings, EventSoundsLoadFromTheBuildsSoundFolder) {
    App();
    TempDir dir;
    const fs::path config = dir.path / "config";
    const fs::path exports = dir.path / "exports";
    // Each path is wrapped in single quotes so that the shell passes it as one argument.
    ASSERT_EQ(Shell("'" QRT_SOURCE_DIR "/scripts/run-settings' '" QRT7_SETTINGS "' '" + config.string() +
                    "' '" + exports.string() + "'"),
              0);
    const fs::path file = config / "QRT701" / "QRT701.ini";
    ASSERT_TRUE(fs::exists(file));

    IniSettingsStore store(QString::fromStdString(file.string()));
    SettingsEnvironment env;
    env.SoundFolder = std::string(QRT_SOUND_DIR) + "/";
    Cp1252Codec codec;
    std::vector<std::string> messages;
    const ProgramSettings s = ReadSettings(store, env, codec, &messages);
    // The streamed message is built only when the check fails, which is exactly when there is a
    // message to print.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(s.Sounds[0], (SoundAssignment{"start.wav", 80}));
    EXPECT_EQ(s.Sounds[2], (SoundAssignment{"zwischenzeit.wav", 80}));
    EXPECT_EQ(s.Sounds[3], (SoundAssignment{"stopp.wav", 80}));
    EXPECT_EQ(s.Sounds[4], (SoundAssignment{"freigabe.wav", 60}));
    int assigned = 0;
    for (const SoundAssignment& sound : s.Sounds)
        assigned += sound.Assigned() ? 1 : 0;
    // Only rows 0, 2, 3 and 4 carry a sound; every other row must stay unassigned.
    EXPECT_EQ(assigned, 4);
    EXPECT_EQ(s.Check08, 1); // "Klänge aktiv"
    EXPECT_EQ(s.Check02, 1); // "Auto Reset"
    EXPECT_EQ(s.Check03, 1); // "Auto Freig."
    EXPECT_EQ(s.Combo1, 0);  // no countdown
    EXPECT_EQ(s.ExportFolder, exports.string());
    EXPECT_TRUE(FirstStartDone(store));

    // The program ending with "keep the configuration" writes the very same file.
    const std::string written = Bytes(file);
    const SaveResult again = SaveSettings(store, s, {0, 0, 9999999, 9999999}, codec);
    ASSERT_TRUE(again.Written);
    // Saving the settings that were just read must reproduce the tool's file byte for byte, which
    // shows the tool writes the program's own stored form.
    EXPECT_EQ(Bytes(file), written);
}

TEST(RunSettings, ASoundTheSettingsCannotHoldIsRefusedAndNothingWritten) {
    App();
    TempDir dir;
    const fs::path file = dir.path / "QRT701.ini";
    // Each name is refused: the first two contain a folder part, "ω" has no code in the code page,
    // and the last contains a backslash. The tool exits with 1 and creates no file.
    for (const char* name : {"../start.wav", "sound/start.wav", "klang-ω.wav", "start\\.wav"}) {
        EXPECT_EQ(
            Shell("'" QRT7_SETTINGS "' '" + file.string() + "' --sound 0 80 '" + name + "' 2>/dev/null"), 1)
            << name;
        EXPECT_FALSE(fs::exists(file)) << name;
    }
    // Row 42 cannot carry a sound, volume 0 is below the allowed range, and the bare key
    // assignment is refused too. None of these runs may leave a file behind.
    EXPECT_EQ(Shell("'" QRT7_SETTINGS "' '" + file.string() + "' --sound 42 80 start.wav 2>/dev/null"), 1);
    EXPECT_EQ(Shell("'" QRT7_SETTINGS "' '" + file.string() + "' --sound 0 0 start.wav 2>/dev/null"), 1);
    EXPECT_EQ(Shell("'" QRT7_SETTINGS "' '" + file.string() + "' data13=1 2>/dev/null"), 1);
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace qrt
