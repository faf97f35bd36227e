// Stored settings through the real programs: the console program started on a settings file that
// an earlier session saved, timing a run of the device simulator.

#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

namespace qrt::e2e {
namespace {

// Every file of the session whose name starts with "QRT701-" (the export file and the journal).
std::string SessionFiles(const TempDir& dir) {
    std::string bytes;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path(), ec))
        if (entry.path().filename().string().rfind("QRT701-", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return bytes;
}

// "Sta <> Stp" stored with 100 m: 3.00 s from start to stop are 33.33 m/s, 119.99 km/h. The speed
// survives the start-up and reaches the display module and the export record.
TEST(StoredSettings, SpeedFromStartToStopReachesTheDisplayAndTheExportRecord) {
    TempDir dir;
    fs::create_directories(dir.Path() / "Documents"); // the export folder is made one level deep
    fs::create_directories(dir.Path() / "config" / "QRT701");
    std::ofstream(dir.Path() / "config" / "QRT701" / "QRT701.ini") << "[Settings]\n"
                                                                      "data00=120000\n"
                                                                      "data02=100010001\n"
                                                                      "data11=0001001000\n";
    Device device(dir, "dev", "wait-probe\nwait 0.5\ntick 2\nbutton 4\ntick 1\na 0\ntick 30\nb 0\ntick 1\n",
                  {"--step"});
    Program program(dir, {"+c05", "dc2", "-w"}, {{5, device.Path()}});
    auto& p = program.Process();
    auto fin = program.WaitFor("^fin ", 10);
    ASSERT_TRUE(fin) << p.Transcript();
    EXPECT_NE(fin->find("3.00"), std::string::npos) << *fin;
    p.Type("save");
    ASSERT_TRUE(program.WaitFor("result saved", 10)) << p.Transcript();
    // The first display shows the speed ("v" with its colon), the second the end time.
    test::WaitUntil([&] { return device.Log().find("frame: [v:119.99") != std::string::npos; }, 5);
    EXPECT_NE(device.Log().find("frame: [v:119.99"), std::string::npos) << device.Log();
    // Text, end time, points, speed in hundredths of km/h, the splits.
    EXPECT_NE(SessionFiles(dir).find("      ;000300;000000;011999;"), std::string::npos) << SessionFiles(dir);
    EXPECT_EQ(p.Terminate(), 0);
}

} // namespace
} // namespace qrt::e2e
