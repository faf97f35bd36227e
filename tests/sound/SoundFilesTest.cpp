/*
 * These tests cover the sound-folder helpers: listing .wav and .mp3 files, testing whether a file
 * exists, checking that a name is a bare file name, and joining a folder with a name. Each folder
 * test gets its own temporary folder named after the test, which is removed again afterwards.
 */
#include "sound/SoundFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "sound/SoundEntries.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

class SoundFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            fs::temp_directory_path() /
            ("qrt_sound_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first means files left by an earlier run that was cut short cannot show up in
        // the listing.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    void Touch(const std::string& name) { std::ofstream(folder / name) << "x"; }

    fs::path folder;
};

TEST_F(SoundFolderTest, ListsWavAndMp3InCaseInsensitiveOrder) {
    // The extension match ignores case, so .WAV and .Mp3 count, while .ogg, .txt and a bare "wav"
    // with no dot do not. The order also ignores case, which puts "Alpha" before "beta".
    for (const char* name :
         {"zeta.wav", "Alpha.mp3", "beta.WAV", "gamma.ogg", "notes.txt", "delta.Mp3", "wav"}) {
        Touch(name);
    }
    // A folder whose name ends in .wav must not be listed, because only regular files count.
    fs::create_directory(folder / "folder.wav");
    EXPECT_EQ(ListSoundFiles(folder.string()),
              (std::vector<std::string>{"Alpha.mp3", "beta.WAV", "delta.Mp3", "zeta.wav"}));
}

TEST_F(SoundFolderTest, EmptyOrMissingFolderGivesEmptyList) {
    EXPECT_TRUE(ListSoundFiles(folder.string()).empty());
    EXPECT_TRUE(ListSoundFiles((folder / "missing").string()).empty());
    EXPECT_TRUE(ListSoundFiles("").empty());
    Touch("file.wav");
    // A path that names a file, not a folder, gives an empty list just as a missing path does.
    EXPECT_TRUE(ListSoundFiles((folder / "file.wav").string()).empty()); // a file, not a folder
}

TEST_F(SoundFolderTest, FileTestFindsOnlyRealFiles) {
    Touch("a.wav");
    fs::create_directory(folder / "dir.wav");
    EXPECT_TRUE(SoundFileExists(SoundFilePath(folder.string(), "a.wav")));
    EXPECT_FALSE(SoundFileExists(SoundFilePath(folder.string(), "b.wav")));
    EXPECT_FALSE(SoundFileExists(SoundFilePath(folder.string(), "dir.wav")));
}

TEST(SoundFiles, BareFileNames) {
    EXPECT_TRUE(IsBareFileName("a.wav"));
    // Leading dots are allowed; only the whole names "." and ".." are refused.
    EXPECT_TRUE(IsBareFileName("..a.wav"));
    for (const char* bad : {"", ".", "..", "x/a.wav", "x\\a.wav", "a\tb.wav", "a\x7f.wav"}) {
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
    }
}

TEST(SoundFiles, PathJoinsFolderAndName) {
    EXPECT_EQ(SoundFilePath("/snd", "a.wav"), "/snd/a.wav");
    // A trailing separator on the folder is not doubled.
    EXPECT_EQ(SoundFilePath("/snd/", "a.wav"), "/snd/a.wav");
}

} // namespace
} // namespace qrt
