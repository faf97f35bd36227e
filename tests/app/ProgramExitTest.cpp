// The end when the disk does not answer: the program still ends, and says what it could not write.

#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

struct StuckDiskFixture : ProgramFixture {
    // Outlives the export writer's thread, which the end leaves inside it.
    static test_results::StuckSink& Disk() {
        static test_results::StuckSink disk;
        return disk;
    }
    StuckDiskFixture() {
        program.reset();
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            return name == "QRT701_COM5" ? std::optional<std::string>("/dev/com5") : std::nullopt;
        });
        PlatformPorts ports = Ports(view, desk, desk, desk);
        ports.Exports = &Disk();
        program = std::make_unique<Program>(ports, std::move(table));
    }
};

TEST_F(StuckDiskFixture, TheEndGivesUpWaitingAndNamesTheJournal) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    TypeText("ANNA");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    program->ClickButton(ButtonId::Command12); // "Save": the record goes to a disk that hangs
    Disk().WaitUntilEntered(1);
    ASSERT_FALSE(program->JournalPath().empty());

    program->EndProgram(0);
    EXPECT_EQ(process.ended, 1);
    ASSERT_EQ(desk.messages.size(), 1U);
    const std::string& text = desk.messages[0];
    EXPECT_NE(text.find("1 Ergebnis wurde nicht in die Export-Datei geschrieben"), std::string::npos) << text;
    EXPECT_NE(text.find(program->ResultSettings().ExportPath), std::string::npos) << text;
    EXPECT_NE(text.find("Journal hält es fest:\n" + program->JournalPath()), std::string::npos) << text;
    EXPECT_FALSE(program->Context().ResultSaved);
    Disk().Free();
}

} // namespace
} // namespace qrt::test_app
