/*
 * Checks that IniSettingsStore puts its file under XDG_CONFIG_HOME, keeps raw values and whole
 * ProgramSettings across a fresh store, and reports a file it cannot write or will not read. The
 * fixture points XDG_CONFIG_HOME at a temporary directory for each test and restores the old value
 * afterwards, so a store built without a path uses that directory. Most tests write with one store
 * and Flush it, let it go out of scope, then build a second store that must read the same file
 * back.
 */
#include "config/qt/IniSettingsStore.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "config/Settings.h"

namespace qrt {
namespace {

using namespace std::string_literals;

class IniSettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Both the value and whether it was set are kept, because TearDown must tell an unset
        // variable from an empty one and restore exactly that.
        previous_ = qgetenv("XDG_CONFIG_HOME");
        hadPrevious_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override {
        if (hadPrevious_)
            qputenv("XDG_CONFIG_HOME", previous_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

TEST_F(IniSettingsStoreTest, LivesUnderXdgConfigHome) {
    EXPECT_EQ(IniSettingsStore::DefaultFilePath(), dir_.path() + "/QRT701/QRT701.ini");
    // A relative value is not used as the base; only the suffix is checked because the fallback
    // lies under the home directory, which differs between machines.
    qputenv("XDG_CONFIG_HOME", "relative/path");
    EXPECT_TRUE(IniSettingsStore::DefaultFilePath().endsWith("/.config/QRT701/QRT701.ini"));
}

TEST_F(IniSettingsStoreTest, ValuesSurviveAFreshStore) {
    const std::vector<std::pair<std::string, std::string>> values = {
        {"data05", "/home/jürgen/Ergebnisse, Läufe; 2013"},
        {"data06", "002050097046119097118\x01"s},
        {"data10", "source\x01trans\x01source\x01transD"s},
        {"data03", "0001000110100"},
        {"data24", "-1"},
        {"data09", "@leading at"},
        {"data11", " blanks around "},
        {"data12", "true"},
    };
    {
        // The inner scope destroys this store before the second one is built, so the values can
        // only reach it through the file.
        IniSettingsStore store;
        for (const auto& [k, v] : values)
            store.Set(k, v);
        EXPECT_TRUE(store.Flush());
    }
    ASSERT_TRUE(QFile::exists(dir_.path() + "/QRT701/QRT701.ini"));
    IniSettingsStore again;
    for (const auto& [k, v] : values)
        EXPECT_EQ(again.Get(k), v) << k;
    // A key that was never set reads back as an empty string.
    EXPECT_EQ(again.Get("data07"), "");
}

TEST_F(IniSettingsStoreTest, SavedSettingsReadBackThroughTheFile) {
    Cp1252Codec codec;
    SettingsEnvironment env;
    env.ScreenWidth = 28800;
    env.ScreenHeight = 16200;
    env.DefaultExportFolder = "/home/jürgen/Dokumente/QRT701";
    env.SoundFileExists = [](const std::string&) { return true; };
    ProgramSettings s;
    s.WindowLeft = 100;
    s.ExportFolder = "/home/jürgen/Läufe";
    s.Sounds[5] = {"Glöckchen.wav", 80};
    s.RemoteNames.DisplayRemoteApp = "Anzeige Größe";
    {
        IniSettingsStore store;
        EXPECT_TRUE(PrepareFirstStart(store, env, 8, 0, 0));
        EXPECT_TRUE(SaveSettings(store, s, {6410, 4530, 28800, 16200}, codec).Written);
    }
    IniSettingsStore again;
    EXPECT_FALSE(PrepareFirstStart(again, env, 9, 0, 0));
    EXPECT_EQ(ReadSettings(again, env, codec), s);
}

TEST_F(IniSettingsStoreTest, UnwritableFileIsReported) {
    QString blocked = dir_.path() + "/blocked";
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    file.close();
    // The folder part of this path is a regular file, so nothing can be created under it and Flush
    // must return false.
    IniSettingsStore store(blocked + "/QRT701.ini");
    store.Set("data00", "120000");
    EXPECT_FALSE(store.Flush());
}

// A pipe where the settings file should be would hold the start-up until somebody writes into it,
// before SIGTERM is even handled. Only a regular file is read: the program starts with the
// defaults, says why, and cannot save.
TEST_F(IniSettingsStoreTest, APipeForTheFileIsNotReadAndTheStartGoesOnWithTheDefaults) {
    const QString folder = dir_.path() + "/QRT701";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray fifo = QFile::encodeName(folder + "/QRT701.ini");
    // The named pipe sits exactly at the path a default-built store opens.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The store is built on another thread so that a blocking read cannot hang the test thread
    // past the five-second wait.
    auto made = std::async(std::launch::async, [] { return std::make_unique<IniSettingsStore>(); });
    // Without the writer below, the future's destructor would wait on the blocked task and the
    // failure would never be reported.
    if (made.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked read go: a writer opens the pipe and closes it again.
        ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
        FAIL() << "the store blocked on the pipe";
    }
    const auto store = made.get();
    // Problem names both the cause and the pipe's path.
    EXPECT_NE(store->Problem().find("keine gewöhnliche Datei"), std::string::npos) << store->Problem();
    EXPECT_NE(store->Problem().find(fifo.toStdString()), std::string::npos) << store->Problem();
    // The defaults of a first start are kept for this run, and the save says it failed.
    EXPECT_TRUE(PrepareFirstStart(*store, SettingsEnvironment{}, 8, 0, 0));
    // The first-start default is held in memory even though the file cannot be used.
    EXPECT_EQ(store->Get("data03"), "0001000110100");
    EXPECT_FALSE(store->Flush());

    // A store given a regular file reports no problem, so the text above belongs to the pipe
    // alone.
    IniSettingsStore regular(dir_.path() + "/other.ini");
    EXPECT_TRUE(regular.Problem().empty());
}

} // namespace
} // namespace qrt
