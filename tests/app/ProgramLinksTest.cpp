// The remote links wired into the program: the command line's text link ticks and locks its
// switch, the partner's values reach the entry box, its end ends a program started that way; the
// result server publishes the run; the display remote needs two displays.

#include "app/ProgramFakes.h"
#include "remote/RemoteFakes.h"

namespace qrt::test_app {
namespace {

struct LinksFixture : ProgramFixture {
    test_remote::FakeTransport transport;
    LinksFixture() {
        program.reset();
        PlatformPorts ports = Ports(view, desk, desk, desk);
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            return name == "QRT701_COM5" ? std::optional<std::string>("/dev/com5") : std::nullopt;
        });
        program = std::make_unique<Program>(
            PlatformPorts{ports.DevicePort, ports.DisplayPort, ports.Pump, ports.Timers, ports.View,
                          ports.Clip, ports.Clock, ports.Messages, ports.Questions, ports.EntryView,
                          ports.Player, ports.Store, ports.Process, ports.Ui, transport},
            std::move(table));
    }
    ~LinksFixture() override { program.reset(); } // before the transport it talks to
    void Timer1(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            program->OnTimer1();
            transport.Pump();
            Feed({248, (i % 10) * 10}); // the device keeps ticking, so the link stays up
        }
    }
    std::string Status(int link) const {
        return program->Form().LinkStatus[static_cast<std::size_t>(link)].Text;
    }
};

TEST_F(LinksFixture, TextLinkFromTheCommandLineFillsTheEntryBoxAndItsEndEndsTheProgram) {
    StoreDefaults();
    Start("+c05 t=excelsheet1zelle1");
    const CheckBoxState& box = program->Form().Check(CheckId::Check73);
    EXPECT_TRUE(box.Value);
    EXPECT_FALSE(box.Enabled) << "the operator cannot switch a command-line link off";
    EXPECT_EQ(Status(0), "suche");
    Timer1(6);
    EXPECT_EQ(Status(0), "suche") << "nobody serves it yet";

    transport.StartPartner("excel", {"sheet1", "zelle1", "ABC;D\r\n", true});
    Timer1(6);
    EXPECT_EQ(Status(0), "aktiv");
    EXPECT_EQ(program->Context().Text1, "ABC D") << "separators blanked, line end removed";
    EXPECT_EQ(program->Context().Text1Colour, TextEntryColour::LightYellow);
    EXPECT_FALSE(program->Context().TextConfirmed);

    transport.StopPartner("excel");
    EXPECT_EQ(process.ended, 1) << "started with t=: the partner's end ends the program";
    EXPECT_FALSE(devicePort.IsOpen());
}

TEST_F(LinksFixture, ResultServerPublishesTheRunUnderTheProgramsName) {
    StoreDefaults();
    Start("+c05 cd00");
    EXPECT_EQ(transport.servedApp, "qrt701");
    ASSERT_NE(transport.served, nullptr);
    transport.published.clear();
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20});
    auto published = [&](const std::string& item, const std::string& value) {
        return std::find(transport.published.begin(), transport.published.end(), std::pair{item, value}) !=
               transport.published.end();
    };
    EXPECT_TRUE(published("trans13", "run"));
    EXPECT_TRUE(published("trans14", "000007"));
    EXPECT_EQ(transport.served->Value("trans13"), std::optional<std::string>("run"));
    EXPECT_EQ(transport.served->Value("trans99"), std::nullopt);
}

TEST_F(LinksFixture, DisplayRemoteNeedsTwoDisplaysAndFollowsTheDisplayCount) {
    StoreDefaults();
    Start("+c05 dc1");
    program->ClickCheck(CheckId::Check75, true);
    EXPECT_FALSE(program->Form().Check(CheckId::Check75).Value);
    program->SelectRow(ListId::Combo9, 2);
    program->ClickCheck(CheckId::Check75, true);
    EXPECT_TRUE(program->Form().Check(CheckId::Check75).Value);
    EXPECT_EQ(Status(1), "suche");
    program->SelectRow(ListId::Combo9, 1); // below two displays the switch goes off
    EXPECT_FALSE(program->Form().Check(CheckId::Check75).Value);
    EXPECT_EQ(Status(1), "");
}

} // namespace
} // namespace qrt::test_app

namespace qrt::test_app {
namespace {

// A run reset before it was saved is in the journal; its result goes back into the export file.
TEST_F(ProgramFixture, ResultResetUnsavedIsRecoveredFromTheJournal) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    TypeText("ANNA");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    program->ClickButton(ButtonId::Command1); // "-w": reset without a question, nothing saved
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    SettleSaves();
    EXPECT_EQ(ExportFile(), "") << "nothing was saved";

    const JournalReadResult today = program->JournalToday(false);
    ASSERT_TRUE(today.Error.empty()) << today.Error;
    const auto result = std::find_if(today.Records.begin(), today.Records.end(), IsResult);
    ASSERT_NE(result, today.Records.end());
    EXPECT_EQ(result->Saved, "no");
    EXPECT_FALSE(program->RecoverResult(today.Records.back())) << "the oldest record holds no result";

    ASSERT_TRUE(program->RecoverResult(*result));
    SettleSaves();
    EXPECT_NE(ExportFile().find("ANNA  ;000012;000000;000000;"), std::string::npos) << ExportFile();
    EXPECT_TRUE(desk.messages.empty());
}

} // namespace
} // namespace qrt::test_app
