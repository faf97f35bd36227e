// The program without a window against what can hold it up: an export path or a settings file that
// is a pipe, a reader of its output that stops reading; and its answers to --help and --version.

#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "e2e/E2eSupport.h"

namespace qrt::e2e {
namespace {

// Today's export file in the default export folder of a program whose HOME is `dir`.
fs::path TodaysExportFile(const TempDir& dir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "QRT701-%d-%m-%Y-01.txt", &local);
    return dir / "Documents" / "QRT701" / name;
}

// A pipe nobody reads where the export file should be: the record is refused at once with the
// export file's message, and SIGTERM ends the program as it always does.
TEST(ProgramEnd, AnExportPathThatIsAPipeIsRefusedAndTheEndComesAtOnce) {
    TempDir dir;
    const fs::path exportFile = TodaysExportFile(dir);
    fs::create_directories(exportFile.parent_path());
    ASSERT_EQ(::mkfifo(exportFile.c_str(), 0600), 0);
    Device device(dir, "dev", "wait-probe\nwait 0.5\n" + kSteppedRun + "tick 2\n", {"--step"});
    Program program(dir, {"+c05", "cd00", "-w"}, {{5, device.Path()}}, {}, true);
    auto& p = program.Process();
    ASSERT_TRUE(program.WaitFor("^fin ", 10)) << p.Transcript();
    p.Type("save");
    EXPECT_TRUE(program.WaitFor("^Der Pfad ist keine gewöhnliche Datei\\.$", 5)) << p.Transcript();
    EXPECT_NE(p.Transcript().find(exportFile.string()), std::string::npos) << p.Transcript();
    EXPECT_EQ(p.Terminate(5.0), 0) << p.Transcript();
}

// Nobody reads the display lines for a while: the program goes on (commands, ticks, the device's
// replies), drops what its buffer cannot hold, and says how many lines were dropped once read again.
TEST(ProgramEnd, AReaderThatStopsReadingHoldsUpNothingAndLearnsWhatItMissed) {
    TempDir dir;
    Device device(dir, "dev", "");
    Program program(dir, {"+c05", "cd00"}, {{5, device.Path()}});
    auto& p = program.Process();
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << p.Transcript();
    // From here nothing is read. Each entry box line is 4 KB: far more than the pipe and the
    // program's buffer hold together.
    for (int i = 0; i < 80; ++i)
        ASSERT_TRUE(p.Type("text " + std::string(4000, i % 2 == 0 ? 'A' : 'B'))) << "input not taken: " << i;
    // The run goes on: after the connection's 11 bytes, released (238 2 232 0) and running
    // (238 1 232 2) reach the device with the next ticks.
    ASSERT_TRUE(p.Type("freigabe"));
    EXPECT_GE(device.CommandsFromPc(15, 10.0).size(), 15u);
    ASSERT_TRUE(p.Type("start"));
    EXPECT_GE(device.CommandsFromPc(19, 10.0).size(), 19u);
    // Read again: the lines the buffer kept, then how many were dropped.
    EXPECT_TRUE(program.WaitFor("^\\([0-9]+ Zeilen verworfen: die Ausgabe wurde nicht gelesen\\)$", 10))
        << p.Transcript().size();
    EXPECT_EQ(p.Terminate(), 0);
}

// A pipe where the settings file should be would hold the start before SIGTERM is handled: the
// program starts with the defaults instead, and says why.
TEST(ProgramEnd, ASettingsFileThatIsAPipeIsNotReadAndTheStartGoesOn) {
    TempDir dir;
    fs::create_directories(dir / "config" / "QRT701");
    ASSERT_EQ(::mkfifo((dir / "config" / "QRT701" / "QRT701.ini").c_str(), 0600), 0);
    Program program(dir, {"+c00"}, {}, {}, true);
    auto& p = program.Process();
    EXPECT_TRUE(program.WaitFor("^QRT701: Die Einstellungsdatei ist keine gewöhnliche Datei:$", 10))
        << p.Transcript();
    EXPECT_TRUE(program.WaitFor("^noc ", 10)) << p.Transcript();
    EXPECT_EQ(p.Terminate(), 0) << p.Transcript();
}

// As console programs do: --help prints the usage and --version the version, and neither starts.
TEST(ProgramEnd, HelpAndVersionAnswerWithoutStarting) {
    struct Case {
        std::string Program;
        std::string Argument;
        std::string Answer; // the first line's pattern
    };
    std::vector<Case> cases = {
        {QRT701_CONSOLE_BIN, "--help", "^qrt701-console [0-9.]+: das QRT701-Zeitmessprogramm für Lichtschranken"},
        {QRT701_CONSOLE_BIN, "--version", "^qrt701-console [0-9]+\\.[0-9]+\\.[0-9]+$"},
    };
#ifdef QRT701_WINDOW_BIN
    cases.push_back(
        {QRT701_WINDOW_BIN, "--help", "^qrt701 [0-9.]+: das QRT701-Zeitmessprogramm für Lichtschranken"});
    cases.push_back({QRT701_WINDOW_BIN, "--version", "^qrt701 [0-9]+\\.[0-9]+\\.[0-9]+$"});
#endif
    for (const auto& c : cases) {
        TempDir dir;
        ChildProcess p(c.Program, {"+c00", c.Argument},
                       {{"HOME", dir.Path().string()},
                        {"XDG_CONFIG_HOME", (dir / "config").string()},
                        {"QT_QPA_PLATFORM", "offscreen"}});
        const auto first = p.ReadLine(10);
        ASSERT_TRUE(first) << c.Program << " " << c.Argument;
        EXPECT_TRUE(std::regex_search(*first, std::regex(c.Answer))) << *first;
        EXPECT_EQ(p.Wait(10), 0) << c.Program << " " << c.Argument;
        EXPECT_EQ(p.Transcript().find("Suche Hardware"), std::string::npos) << p.Transcript();
        EXPECT_FALSE(fs::exists(dir / "config" / "QRT701")) << "started: settings written";
    }
}

} // namespace
} // namespace qrt::e2e
