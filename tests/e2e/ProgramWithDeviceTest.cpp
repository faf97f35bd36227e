// The built program against the device simulator over pseudo-terminals.

#include <cmath>
#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

namespace qrt::e2e {
namespace {

std::vector<int> Slice(const std::vector<int>& v, std::size_t from, std::size_t n) {
    return std::vector<int>(v.begin() + static_cast<long>(std::min(from, v.size())),
                            v.begin() + static_cast<long>(std::min(from + n, v.size())));
}

std::size_t Find(const std::vector<int>& hay, const std::vector<int>& needle, std::size_t from = 0) {
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), hay.begin() + static_cast<long>(i)))
            return i;
    return std::string::npos;
}

// Devices on COM1..COMn that never answer the probe.
std::vector<std::unique_ptr<Device>> SilentDevices(const TempDir& dir, int count,
                                                   std::map<int, std::string>& ports) {
    std::vector<std::unique_ptr<Device>> silent;
    for (int com = 1; com <= count; ++com) {
        silent.push_back(std::make_unique<Device>(dir, "silent" + std::to_string(com), "",
                                                  std::vector<std::string>{"--silent-probe"}));
        ports[com] = silent.back()->Path();
    }
    return silent;
}

TEST(ProgramWithDevice, ConnectsAndMeasuresACompleteRun) {
    TempDir dir;
    // Single-stepped device: every tick comes from the script, so the times are exact.
    Device device(dir, "dev", "wait-probe\nwait 0.5\n" + kSteppedRun + "tick 2\n", {"--step"});
    Program program(dir, {"+c05", "cd00", "dc1"}, {{5, device.Path()}});
    auto fin = program.WaitFor("^fin ", 10);
    ASSERT_TRUE(fin) << program.Process().Transcript();
    // Started 3 hundredths after a tick, five ticks, split, three ticks, stop 7 after a tick.
    EXPECT_NE(fin->find("0.84"), std::string::npos) << *fin;
    EXPECT_NE(fin->find("Endzeit"), std::string::npos) << *fin;
    EXPECT_NE(program.Process().Transcript().find("lap      0.51  Zwischenzeit"), std::string::npos)
        << program.Process().Transcript();
    const auto commands = device.CommandsFromPc(25);
    // Probe, then the connection sequence with the light at full brightness and the default roles.
    ASSERT_GE(commands.size(), 11u);
    EXPECT_EQ(Slice(commands, 0, 11), (std::vector<int>{255, 240, 0, 241, 0, 232, 1, 238, 1, 233, 57}));
    // Reports at the next tick: released, running, finished.
    const auto fre = Find(commands, {238, 2, 232, 0}, 11);
    const auto run = Find(commands, {238, 1, 232, 2}, fre);
    const auto fin2 = Find(commands, {232, 0}, run);
    EXPECT_NE(fre, std::string::npos);
    EXPECT_NE(run, std::string::npos);
    EXPECT_NE(fin2, std::string::npos);
    // One module shows the running time and then the result.
    EXPECT_NE(device.Log().find("frame: [  0.84s]"), std::string::npos) << device.Log();
    EXPECT_EQ(program.Process().Terminate(), 0);
}

// A laptop that stalls for a second while the program waits for the device's answer: the answer
// and the start of the session wait in the port's buffer; the program takes them all when it wakes.
TEST(ProgramWithDevice, StalledDuringTheSearchStillConnectsAndTimesTheSession) {
    TempDir dir;
    Device device(dir, "dev", "wait-probe\n" + kSteppedRun + "tick 2\n", {"--step", "--reply-delay", "0.1"});
    Program program(dir, {"+c05", "cd00", "dc1"}, {{5, device.Path()}});
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (device.Log().find("Probe") == std::string::npos && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_NE(device.Log().find("Probe"), std::string::npos) << device.Log();
    program.Process().Signal(SIGSTOP);
    // The stall itself is the scenario (a second the laptop did not run the program), not a wait.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    program.Process().Signal(SIGCONT);

    auto fin = program.WaitFor("^fin ", 10);
    ASSERT_TRUE(fin) << program.Process().Transcript() << device.Log();
    EXPECT_NE(fin->find("0.84"), std::string::npos) << *fin;
    EXPECT_EQ(program.Process().Transcript().find("\a"), std::string::npos) << "nothing refused";
    EXPECT_EQ(program.Process().Terminate(), 0);
}

// Nobody reads the display lines any more: the program goes on timing and ends cleanly.
TEST(ProgramWithDevice, ClosedStandardOutputEndsOnlyTheOutput) {
    TempDir dir;
    Device device(dir, "dev", "");
    Program program(dir, {"+c05", "cd00"}, {{5, device.Path()}});
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << program.Process().Transcript();
    program.Process().CloseOutput();
    // After the connection's 11 bytes: released (238 2 232 0), running (238 1 232 2), finished
    // (232 0), each reported with the next tick. The run goes on with nobody reading the lines.
    const std::pair<const char*, std::size_t> steps[] = {{"freigabe", 15}, {"start", 19}, {"stopp", 21}};
    for (const auto& [line, commands] : steps) {
        program.Process().Type(line);
        EXPECT_GE(device.CommandsFromPc(commands, 10.0).size(), commands) << line;
    }
    EXPECT_EQ(program.Process().Terminate(), 0) << "not ended by SIGPIPE";
}

TEST(ProgramWithDevice, SearchSkipsSilentPortsAndFindsTheDeviceOnCom5) {
    TempDir dir;
    std::map<int, std::string> ports;
    const auto silent = SilentDevices(dir, 4, ports);
    Device device(dir, "dev", "");
    ports[5] = device.Path();
    Program program(dir, {"+c00"}, ports);
    ASSERT_TRUE(program.WaitFor("Suche Hardware com5", 15)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^nul .*Warten auf Freigabe", 5)) << program.Process().Transcript();
    for (auto& s : silent)
        EXPECT_NE(s->Log().find("Probe"), std::string::npos);
    EXPECT_EQ(program.Process().Terminate(), 0);
}

TEST(ProgramWithDevice, TerminateDuringASearchEndsAtOnce) {
    TempDir dir;
    std::map<int, std::string> ports;
    const auto silent = SilentDevices(dir, 4, ports);
    Program program(dir, {"+c00"}, ports);
    ASSERT_TRUE(program.WaitFor("Suche Hardware com1", 10)) << program.Process().Transcript();
    const auto start = Clock::now();
    EXPECT_EQ(program.Process().Terminate(), 0);
    // The search of the four silent ports would take another four seconds.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
}

TEST(ProgramWithDevice, NoPortAtAllIsNoc) {
    TempDir dir;
    Program program(dir, {"+c00"}, {});
    EXPECT_TRUE(program.WaitFor("^noc .*Keine Schnittstelle verfügbar", 10))
        << program.Process().Transcript();
    EXPECT_EQ(program.Process().Terminate(), 0);
}

TEST(ProgramWithDevice, FixedMissingPortKeepsSearching) {
    TempDir dir;
    Program program(dir, {"+c07"}, {});
    ASSERT_TRUE(program.WaitFor("Suche Hardware com7", 10)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^sfc .*Suche Hardware$", 5)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("Suche Hardware com7", 5)) << program.Process().Transcript();
    EXPECT_EQ(program.Process().Terminate(), 0);
}

TEST(ProgramWithDevice, ReplyAfterTheWaitIsMissed) {
    TempDir dir;
    Device device(dir, "dev", "", {"--reply-delay", "0.45"});
    Program program(dir, {"+c03"}, {{3, device.Path()}});
    EXPECT_FALSE(program.WaitFor("^nul ", 4)) << program.Process().Transcript();
    EXPECT_GE(WithoutFrames(device.BytesFromPc()).size(), 2u); // probed again and again
    EXPECT_EQ(program.Process().Terminate(), 0);
}

TEST(ProgramWithDevice, SilenceShowsErrorAndTicksBringItBack) {
    TempDir dir;
    Device device(dir, "dev", "wait-probe\nwait 1\nsilence 2.0\n");
    Program program(dir, {"+c02"}, {{2, device.Path()}});
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^err .*keine Hardware", 5)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^nul ", 5)) << program.Process().Transcript();
    EXPECT_EQ(program.Process().Terminate(), 0);
}

TEST(ProgramWithDevice, PortRemovedAndDeviceBackReconnects) {
    TempDir dir;
    auto device = std::make_unique<Device>(dir, "dev", "");
    const std::string path = device->Path();
    Program program(dir, {"+c09"}, {{9, path}});
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << program.Process().Transcript();
    device->Stop(); // the pty goes away, as a pulled USB adapter would
    device.reset();
    ASSERT_TRUE(program.WaitFor("^err ", 5)) << program.Process().Transcript();
    Device again(dir, "dev", "");
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << program.Process().Transcript();
    const auto commands = again.CommandsFromPc(11);
    EXPECT_EQ(Slice(commands, 0, 11), (std::vector<int>{255, 240, 0, 241, 0, 232, 1, 238, 1, 233, 57}));
    EXPECT_EQ(program.Process().Terminate(), 0);
}

TEST(ProgramWithDevice, DemoAtStartEndsWhenTheDeviceIsFound) {
    TempDir dir;
    // A single-stepped device: any time beyond its three ticks would come from a software time base
    // still running beside it.
    Device device(dir, "dev",
                  "wait-probe\nwait 0.5\ntick 1\nbutton 4\ntick 1\na 0\ntick 3\nwait 0.6\nb 0\ntick 1\n",
                  {"--step"});
    Program program(dir, {"+d", "+c04", "cd00"}, {{4, device.Path()}});
    ASSERT_TRUE(program.WaitFor("DEMO-MODE", 10)) << program.Process().Transcript();
    auto fin = program.WaitFor("^fin ", 10);
    ASSERT_TRUE(fin) << program.Process().Transcript();
    EXPECT_NE(fin->find("0.30"), std::string::npos) << *fin;
    EXPECT_EQ(Slice(device.CommandsFromPc(2), 0, 2), (std::vector<int>{255, 240}));
    EXPECT_EQ(program.Process().Terminate(), 0);
}

} // namespace
} // namespace qrt::e2e

namespace qrt::e2e {
namespace {

TEST(ProgramInDemoMode, SimulatedBarriersRunOnTheSlowerTimeBase) {
    TempDir dir;
    Program program(dir, {"cd00"}, {});
    auto& p = program.Process();
    p.Type("demo");
    ASSERT_TRUE(program.WaitFor("^nul .*Warten auf Freigabe", 10)) << p.Transcript();
    p.Type("freigabe");
    ASSERT_TRUE(program.WaitFor("^fre ", 5)) << p.Transcript();
    p.Type("ls a");
    ASSERT_TRUE(program.WaitFor("^run ", 5)) << p.Transcript();
    const auto started = Clock::now();
    // The console shows the running time once a second: the first whole demo second.
    ASSERT_TRUE(program.WaitFor("^run +1\\.", 5)) << p.Transcript();
    const double real = std::chrono::duration<double>(Clock::now() - started).count();
    // A tenth every 150 ms: one demo second takes 1.5 s of real time. A loaded machine delays the
    // timer, never hurries it, so it is never less than real time's own second.
    EXPECT_GT(real, 1.2) << "one demo second after " << real << " s";
    p.Type("ls b");
    auto fin = program.WaitFor("^fin ", 5);
    ASSERT_TRUE(fin) << p.Transcript();
    // The hundredths are the barriers' own: 5 - 3 = 2.
    const double shown = std::stod(fin->substr(4, 9));
    EXPECT_GE(shown, 1.0) << *fin;
    EXPECT_EQ(static_cast<int>(std::lround(shown * 100)) % 10, 2) << *fin;
    p.Type("quit");
    EXPECT_EQ(p.Wait(5), 0);
}

} // namespace
} // namespace qrt::e2e

namespace qrt::e2e {
namespace {

// The record is written off the UI thread; a "quit" right behind the "save" still finds it
// written before the program ends, and the program then reports it saved.
TEST(ProgramWithDevice, SaveRightBeforeQuitIsWrittenBeforeTheProgramEnds) {
    TempDir dir;
    fs::create_directories(dir.Path() / "Documents"); // the export folder is made one level deep
    Device device(dir, "dev", "wait-probe\nwait 0.5\ntick 1\nbutton 4\ntick 1\na 3\ntick 5\nb 7\ntick 1\n",
                  {"--step"});
    Program program(dir, {"+c05", "cd00", "-w"}, {{5, device.Path()}});
    auto& p = program.Process();
    ASSERT_TRUE(program.WaitFor("^fin ", 10)) << p.Transcript();
    p.Type("save");
    p.Type("quit");
    EXPECT_EQ(p.Wait(10), 0) << p.Transcript();
    EXPECT_NE(p.Transcript().find("result saved"), std::string::npos) << p.Transcript();

    std::string bytes;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path(), ec))
        if (entry.path().filename().string().rfind("QRT701-", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    EXPECT_NE(bytes.find(";000054;"), std::string::npos) << bytes;
}

} // namespace
} // namespace qrt::e2e

namespace qrt::e2e {
namespace {

// "--repeat" plays the script again and again once the PC is connected, for sessions without end.
TEST(Simulator, RepeatedScriptGoesOnAfterItsEnd) {
    TempDir dir;
    Device device(dir, "dev", "wait-probe\nwait 0.2\nbutton 4\nwait 0.2\n", {"--repeat"});
    Program program(dir, {"+c05"}, {{5, device.Path()}});
    ASSERT_TRUE(program.WaitFor("^nul ", 10)) << program.Process().Transcript();
    const auto end = Clock::now() + std::chrono::seconds(10);
    auto buttons = [&] {
        const std::string log = device.Log();
        int n = 0;
        for (auto at = log.find("ButtonReport 4"); at != std::string::npos;
             at = log.find("ButtonReport 4", at + 1))
            ++n;
        return n;
    };
    while (buttons() < 4 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(buttons(), 4) << device.Log();
    EXPECT_EQ(device.Log().find("Probe", device.Log().find("Probe") + 1), std::string::npos)
        << "probed once: the later passes do not wait for another probe";
    EXPECT_EQ(program.Process().Terminate(), 0);
}

} // namespace
} // namespace qrt::e2e
