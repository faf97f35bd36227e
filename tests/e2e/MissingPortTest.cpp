// "+c05" with nothing behind COM5 yet: the program without a window says once why it keeps
// searching and which serial devices there are; when the adapter appears at the path, it connects.

#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"

namespace qrt::e2e {
namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(MissingPort, IsNamedOnceAndTheProgramConnectsWhenTheAdapterAppears) {
    TempDir dir;
    const std::string adapter = (dir / "usb-adapter").string(); // not there yet
    Program program(dir, {"+c05"}, {{5, adapter}});

    const auto note = program.WaitFor("ist nicht vorhanden", 10);
    ASSERT_TRUE(note) << program.Process().Transcript();
    EXPECT_NE(note->find("Die Schnittstelle COM5 (" + adapter +
                         ") ist nicht vorhanden. Vorhandene serielle Geräte: "),
              std::string::npos)
        << *note;
    EXPECT_NE(note->find("Die Suche läuft weiter und verbindet, sobald der Adapter eingesteckt ist."),
              std::string::npos)
        << *note;
    // Two more rounds of the search, a second apart, without a second note.
    for (int round = 0; round < 2; ++round)
        ASSERT_TRUE(program.WaitFor("Suche Hardware com5", 10)) << program.Process().Transcript();

    // The adapter is plugged in: the simulator's pty appears at the chosen path.
    Device device(dir, "dev", "");
    ASSERT_TRUE(fs::exists(device.Path())) << device.Log();
    fs::create_symlink(fs::canonical(device.Path()), adapter);

    ASSERT_TRUE(program.WaitFor("Warten auf Freigabe", 10)) << program.Process().Transcript();
    EXPECT_EQ(Count(program.Process().Transcript(), "ist nicht vorhanden"), 1)
        << program.Process().Transcript();
    EXPECT_NE(device.Log().find("Probe"), std::string::npos) << device.Log();
    EXPECT_EQ(program.Process().Terminate(), 0);
}

} // namespace
} // namespace qrt::e2e
