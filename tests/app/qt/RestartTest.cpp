// The settings after a restart, the way the operator meets them: a first program is set by clicks
// and ended with "X", answering yes; its settings go through the real settings store into an INI
// file; a second program starts from that file as the real start-up does and holds the same
// controls, with every part following them. Then the command line over stored settings.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/ControlStates.h"
#include "app/ProgramFakes.h"
#include "config/qt/IniSettingsStore.h"

namespace qrt::test_app {
namespace {

void EnsureApp() {
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "test_app_qt";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv); // lives until the process ends
}

struct RestartFixture : ProgramFixture {
    QString iniPath = QString::fromStdString((dir / "QRT701.ini").string());
    std::unique_ptr<IniSettingsStore> ini;

    RestartFixture() { EnsureApp(); }

    // A program whose settings store is the INI file, read afresh as at a new start.
    void StartFromIni(const std::string& commandLine) {
        program.reset();
        ini = std::make_unique<IniSettingsStore>(iniPath);
        PlatformPorts ports{devicePort, displayPort, machine.pump, timers, view,    desk, desk, desk,
                            desk,       desk,        desk,         *ini,   process, ui,   links};
        program = std::make_unique<Program>(
            ports, PortTable(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
                if (name == "QRT701_COM5")
                    return "/dev/com5";
                return std::string("/dev/missing-") + name;
            }));
        StartupInputs in;
        in.CommandLine = commandLine;
        in.ProgramFolder = dir.string();
        in.SoundFolderOverride = (dir / "sound").string();
        in.DocumentsFolder = dir.string();
        in.Now = desk.Now();
        in.ScreenWidth = view.screen.Width;
        in.ScreenHeight = view.screen.Height;
        RunStartup(*program, *ini, in);
    }
    // "X", answered with yes: the settings are written through the store.
    void ExitSaving() {
        view.exitAnswer = ExitAnswer::Yes;
        const int ended = process.ended;
        program->ClickExit();
        ASSERT_EQ(process.ended, ended + 1);
    }
};

struct RestartCase {
    const char* name;
    std::function<void(Program&)> set; // what the operator sets before the exit
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsAfterARestart : public RestartFixture, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(SettingsAfterARestart, HoldTheSameControlsWithThePartsFollowingThem) {
    StartFromIni("+c05"); // the first start writes the defaults
    GetParam().set(*program);
    const StateMap before = ControlStates(*program);
    ExitSaving();
    StartFromIni("+c05");
    EXPECT_EQ(Differences(before, ControlStates(*program)), "");
    ExpectPartsFollowTheControls(*program);
}

void Tick(Program& p, CheckId id, bool on = true) {
    p.ClickCheck(id, on);
}
void Choose(Program& p, ListId id, int row) {
    p.SelectRow(id, row);
}
void SwitchAddon(Program& p, int addon) {
    p.ClickAddonRow(addon);
    p.ClickButton(ButtonId::ComFunc);
}

INSTANTIATE_TEST_SUITE_P(
    Program, SettingsAfterARestart,
    ::testing::Values(RestartCase{"Defaults", [](Program&) {}},
                      RestartCase{"SpeedFromStartToStop", [](Program& p) { Tick(p, CheckId::Chksf201); }},
                      RestartCase{"SpeedFromStartToStopInMetresPerSecond",
                                  [](Program& p) {
                                      Tick(p, CheckId::Chksf201);
                                      Tick(p, CheckId::Chksf203);
                                  }},
                      RestartCase{"SpeedFromTheLastSplit", [](Program& p) { Tick(p, CheckId::Chksf202); }},
                      RestartCase{"SpeedModeSwitchedOverOnAZeroDistance",
                                  [](Program& p) {
                                      Tick(p, CheckId::Chksf202);
                                      Tick(p, CheckId::Chksf201); // clears "Zwz <> Stp"
                                      Choose(p, ListId::Cmbsf22, 0);
                                      Tick(p, CheckId::Chksf204);
                                  }},
                      RestartCase{"SpeedSwitchedOffAgain",
                                  [](Program& p) {
                                      Tick(p, CheckId::Chksf201);
                                      Tick(p, CheckId::Chksf201, false);
                                      Choose(p, ListId::Cmbsf21, 12);
                                  }},
                      RestartCase{"SecondsFormat", [](Program& p) { Tick(p, CheckId::Check05); }},
                      RestartCase{"EveryBoxAndFirstRows",
                                  [](Program& p) {
                                      SwitchAddon(p, 2);
                                      SwitchAddon(p, 3);
                                      for (CheckId id : {CheckId::Check01, CheckId::Check02, CheckId::Check03,
                                                         CheckId::Check06, CheckId::Check07, CheckId::Check10,
                                                         CheckId::Check12, CheckId::Check13,
                                                         CheckId::Chksf204, CheckId::Chksf301})
                                          Tick(p, id);
                                      for (ListId id : {ListId::Combo1, ListId::Combo2, ListId::Combo3,
                                                        ListId::Combo4, ListId::Combo5, ListId::Combo6,
                                                        ListId::Combo7, ListId::Cmbsf22, ListId::Cmbsf31})
                                          Choose(p, id, 0);
                                  }},
                      RestartCase{"SoundsAndResultFieldsOff",
                                  [](Program& p) {
                                      Tick(p, CheckId::Check08, false);
                                      Tick(p, CheckId::Check09, false);
                                      Tick(p, CheckId::Check11, false);
                                  }},
                      RestartCase{"RolesWithRestart",
                                  [](Program& p) {
                                      p.ClickRoleLabel(Barrier::B, kRoleStart); // LS-B start and stop
                                      p.ClickRoleLabel(Barrier::C, kRoleSplit); // LS-C without a role
                                      Tick(p, CheckId::Check07); // refused beside a start-stop barrier
                                  }},
                      RestartCase{"ListsAndDisplaysOnTheirOwnPort",
                                  [](Program& p) {
                                      Choose(p, ListId::Combo1, 7);
                                      Choose(p, ListId::Combo4, 13);
                                      Choose(p, ListId::Combo9, 3);
                                      Choose(p, ListId::Cmbsf31, 19);
                                      p.SelectOption(OptionId::Option2, 1);
                                      p.SelectOption(OptionId::Option3, 1);
                                      Choose(p, ListId::Combo12, 2);
                                  }}),
    ByName{});

// "sp", "cd", "dc", "+v" and "-b" over stored settings: what the command line names wins, and a
// box it leaves as the settings had it does not react.
struct CommandLineCase {
    const char* name;
    std::function<void(Program&)> stored;
    const char* commandLine;
    std::function<void(const Program&)> expect;
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineAfterARestart : public RestartFixture,
                                 public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineAfterARestart, WinsAndThePartsFollowTheControls) {
    StartFromIni("+c05");
    GetParam().stored(*program);
    ExitSaving();
    StartFromIni(std::string("+c05 ") + GetParam().commandLine);
    ExpectPartsFollowTheControls(*program);
    GetParam().expect(*program);
}

INSTANTIATE_TEST_SUITE_P(
    Program, CommandLineAfterARestart,
    ::testing::Values(CommandLineCase{"StartToStopOverTheLastSplit",
                                      [](Program& p) { Tick(p, CheckId::Chksf202); }, "sp1",
                                      [](const Program& p) {
                                          EXPECT_EQ(p.Context().SpeedMode, 1);
                                          EXPECT_EQ(p.Context().SpeedInMps, 0);
                                      }},
                      CommandLineCase{"StartToStopKeptInMetresPerSecond",
                                      [](Program& p) { Tick(p, CheckId::Chksf201); }, "sp3",
                                      [](const Program& p) {
                                          EXPECT_EQ(p.Context().SpeedMode, 1);
                                          EXPECT_EQ(p.Context().SpeedInMps, 1);
                                      }},
                      CommandLineCase{"LastSplitOverStartToStop",
                                      [](Program& p) {
                                          Tick(p, CheckId::Chksf201);
                                          Tick(p, CheckId::Chksf203);
                                      },
                                      "sp2",
                                      [](const Program& p) {
                                          EXPECT_EQ(p.Context().SpeedMode, 2);
                                          EXPECT_EQ(p.Context().SpeedInMps, 0);
                                      }},
                      CommandLineCase{"AddonOnlyKeepsTheStoredMode",
                                      [](Program& p) { Tick(p, CheckId::Chksf201); }, "sp7",
                                      [](const Program& p) {
                                          EXPECT_EQ(p.Context().SpeedMode, 1);
                                          EXPECT_TRUE(p.Form().AddonActive[2]);
                                      }},
                      CommandLineCase{"CountdownDisplaysOnTopAndNoStopButton",
                                      [](Program& p) {
                                          Tick(p, CheckId::Check05);
                                          Choose(p, ListId::Combo1, 3);
                                      },
                                      "cd00 dc2 +v -b",
                                      [](const Program& p) {
                                          EXPECT_EQ(p.Context().TimeFormat, 1);
                                          EXPECT_EQ(p.Context().Options.CountdownIndex, 0);
                                          EXPECT_EQ(p.Modules().DisplayCount, 2);
                                          EXPECT_TRUE(p.Form().Check(CheckId::Check01).Value);
                                          EXPECT_FALSE(p.Form().Check(CheckId::Check77).Value);
                                          EXPECT_FALSE(p.Context().Ui.StopButtonEnabled);
                                      }}),
    ByName{});

} // namespace
} // namespace qrt::test_app
