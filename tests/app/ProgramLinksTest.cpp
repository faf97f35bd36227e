// The remote links wired into the program: the command line's text link ticks and locks its
// switch, the partner's values reach the entry box, its end ends a program started that way; the
// result server publishes the run; the display remote needs two displays.

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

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
    EXPECT_TRUE(desk.questions.empty()) << "not in the export file yet: nothing to ask";
}

// The export records of a result, in the journal's order.
std::vector<JournalRecord> ExportsOf(const JournalReadResult& read, const JournalRecord& result) {
    std::vector<JournalRecord> out;
    for (auto it = read.Records.rbegin(); it != read.Records.rend(); ++it)
        if (IsExport(*it) && it->Result == RecordId(result))
            out.push_back(*it);
    return out;
}

// Every write to the export file is in the journal, named by the result it wrote; recovering a
// result the export file already holds asks first, and NEIN writes nothing.
TEST_F(ProgramFixture, TheJournalKnowsWhatWasSavedAndRecoveryAsksBeforeASecondCopy) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    TypeText("ANNA");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    program->ClickButton(ButtonId::Command12); // "&Save"
    SettleSaves();
    ASSERT_TRUE(program->Context().ResultSaved);
    const std::string saved = ExportFile();

    JournalReadResult read = program->JournalToday(false);
    std::vector<JournalRecord> results;
    std::copy_if(read.Records.begin(), read.Records.end(), std::back_inserter(results), IsResult);
    ASSERT_EQ(results.size(), 1u) << "one result, however often it is written";
    const JournalRecord result = results[0];
    std::vector<JournalRecord> exports = ExportsOf(read, result);
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].Outcome, "written");
    EXPECT_EQ(exports[0].Detail, program->ResultSettings().ExportPath);
    EXPECT_EQ(exports[0].Fields, result.Fields);
    ExportLedger ledger;
    for (const auto& r : read.Records)
        ledger.Add(r);
    const std::vector<std::string> writtenTo = ledger.For(result).WrittenTo;
    EXPECT_EQ(writtenTo, (std::vector<std::string>{program->ResultSettings().ExportPath}));

    desk.answer = "nn";
    EXPECT_FALSE(program->RecoverResult(result, writtenTo));
    ASSERT_EQ(desk.questions.size(), 1u);
    EXPECT_EQ(desk.questions[0], "Ergebnis schon in Export-Datei. Nochmal ?");
    SettleSaves();
    EXPECT_EQ(ExportFile(), saved) << "NEIN: no second copy";
    EXPECT_FALSE(program->Context().QuestionOpen);

    desk.answer = "jn";
    bool done = false;
    ASSERT_TRUE(program->RecoverResult(result, writtenTo, [&](const AppendOutcome& o) { done = o.Written; }));
    SettleSaves();
    EXPECT_TRUE(done);
    EXPECT_EQ(desk.questions.size(), 2u);
    EXPECT_GT(ExportFile().size(), saved.size());
    read = program->JournalToday(false);
    exports = ExportsOf(read, result);
    ASSERT_EQ(exports.size(), 2u) << "the recovery is an export write of the same result";
    EXPECT_EQ(exports[1].Outcome, "written");
}

// A write that fails is in the journal with why.
TEST_F(ProgramFixture, AFailedExportWriteIsJournaledWithItsReason) {
    StoreDefaults();
    const fs::path blocked = dir / "blocked";
    std::ofstream(blocked) << "a file where the folder should be";
    store.Set("data05", blocked.string());
    Start("+c05 cd00 -w");
    TypeText("ANNA");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    program->ClickButton(ButtonId::Command12);
    SettleSaves();
    // (The journal's own message about the folder may come too, whenever its thread gets there.)
    ASSERT_EQ(std::count_if(desk.messages.begin(), desk.messages.end(),
                            [](const std::string& m) { return m.find("Export-Datei") != std::string::npos; }),
              1);
    EXPECT_FALSE(program->Context().ResultSaved);
    // The journal cannot live in that folder either: its message comes through the UI queue.
    const JournalSnapshot snapshot = program->JournalSnapshotToday();
    std::vector<JournalRecord> exports;
    std::copy_if(snapshot.Pending.begin(), snapshot.Pending.end(), std::back_inserter(exports), IsExport);
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].Outcome, "failed");
    EXPECT_NE(exports[0].Reason.find("NICHT gespeichert"), std::string::npos) << exports[0].Reason;
    EXPECT_EQ(exports[0].Reason.find('\n'), std::string::npos);
}

// "..." with a file in another folder: the journal goes along, today's records with it, and the
// view and the recovery read them all from there.
TEST_F(ProgramFixture, TheJournalFollowsAnExportFileChosenInAnotherFolder) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    Feed({248, 0, 250, 3}); // an impulse before the change: not released, ignored
    const std::string before = program->JournalPath();
    const fs::path elsewhere = dir / "elsewhere" / "day.txt";
    view.chosenExportFile = elsewhere.string();
    program->ClickButton(ButtonId::Command5);
    ASSERT_EQ(program->ResultSettings().ExportPath, elsewhere.string());
    EXPECT_EQ(fs::path(program->JournalPath()).parent_path(), elsewhere.parent_path());
    Feed({248, 10, 251, 14}); // one after it

    const JournalReadResult today = program->JournalToday(true);
    std::vector<std::string> details;
    for (const auto& r : today.Records)
        details.push_back(r.Detail);
    EXPECT_EQ(details, (std::vector<std::string>{"LS-B 14", "LS-A 3"}));
    EXPECT_FALSE(fs::exists(before)) << "one day, one file";
}

// A relative folder in the settings: taken from the working folder at the start, once, for the
// export file and the journal alike.
TEST_F(ProgramFixture, ARelativeExportFolderIsTheSameForTheExportAndTheJournal) {
    StoreDefaults();
    store.Set("data05", "relative-exports");
    const fs::path start = fs::current_path();
    fs::current_path(dir);
    Start("+c05 cd00 -w");
    fs::current_path(start);
    const fs::path expected = dir / "relative-exports";
    EXPECT_EQ(fs::path(program->ResultSettings().ExportPath).parent_path(), expected);
    EXPECT_EQ(fs::path(program->JournalPath()).parent_path(), expected);
    Feed({248, 0, 250, 3});
    const fs::path file = expected / fs::path(program->JournalPath()).filename();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(fs::exists(file))
        << "written where the export goes, not below the working folder of the moment";
}

} // namespace
} // namespace qrt::test_app
