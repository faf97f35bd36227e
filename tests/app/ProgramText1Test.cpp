// The entry box's colour reaches the view as soon as it changes: typing turns it light yellow, Ok
// green (or pale green after the finish), although the confirmation refreshes before it colours.

#include "app/ConsoleCommands.h"
#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

struct Text1View : FakeView {
    std::vector<TextEntryColour> colours;
    void ShowRefresh(const RefreshOutput& out) override {
        FakeView::ShowRefresh(out);
        colours.push_back(out.Text1Colour);
    }
};

struct Text1Fixture : ProgramFixture {
    Text1View shown;
    Text1Fixture() {
        program.reset();
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            return name == "QRT701_COM5" ? std::optional<std::string>("/dev/com5") : std::nullopt;
        });
        program = std::make_unique<Program>(Ports(shown, desk, desk, desk), std::move(table));
    }
    TextEntryColour Shown() const { return shown.colours.back(); }
};

TEST_F(Text1Fixture, TheViewSeesEveryColourOfTheEntryBox) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    program->EditText1("ANNA");
    EXPECT_EQ(Shown(), TextEntryColour::LightYellow);
    program->Text1Enter();
    EXPECT_EQ(Shown(), TextEntryColour::Green);
    program->EditText1("BERT");
    EXPECT_EQ(Shown(), TextEntryColour::LightYellow);

    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    program->ClickButton(ButtonId::Command17);
    EXPECT_EQ(Shown(), TextEntryColour::LightGreen);
    EXPECT_EQ(program->Context().ConfirmedText, "ANNA  ");
}

// The console's "text" takes what the entry box would take: no control character reaches the
// name in the export record, where a line end or a tab would break its lines and fields.
TEST_F(ProgramFixture, ConsoleTextDropsControlCharactersAsTheEntryBoxDoes) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    RunConsoleCommand(*program, "text A\tN\rN\001A\177\302\205;,"); // tab, CR, SOH, DEL, U+0085
    EXPECT_EQ(program->Context().Text1, "ANNA");
    EXPECT_EQ(program->Context().ConfirmedText, "ANNA  ");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    RunConsoleCommand(*program, "save");
    EXPECT_NE(ExportFile().find("\r\nANNA  ;000012;"), std::string::npos) << ExportFile();
}

} // namespace
} // namespace qrt::test_app
