// The main window's rules below the window: the stored settings reaching the controls, the add-on
// layout and its widths, the panels' opening rules, folding, the way out, and the information rows.

#include "app/ControlStates.h"
#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

// Nothing is stored before Start, so the start counts as the first one: the defaults must reach
// both the run context and the form, and the splash runs from 0 to 300.
TEST_F(ProgramFixture, FirstStartDefaultsReachTheEngineAndTheControls) {
    const auto outcome = Start("+c05");
    ASSERT_TRUE(outcome.FirstStart);
    const auto& ctx = program->Context();
    EXPECT_EQ(ctx.BarrierRoles[0], (BarrierRole{true, false, false}));
    EXPECT_EQ(ctx.BarrierRoles[2], (BarrierRole{false, false, true}));
    // Evaluates to 1 + 8 + 48 = 57.
    EXPECT_EQ(ctx.RoleBits, 1 | (2 << 2) | (3 << 4));
    EXPECT_EQ(ctx.StartStopLockTime, 400); // Combo3 row 3: 4 sec
    EXPECT_EQ(ctx.AutoResetTime, 400);
    EXPECT_EQ(ctx.Options.CountdownIndex, 1);
    const FormState& form = program->Form();
    EXPECT_TRUE(form.Check(CheckId::Check04).Value);
    EXPECT_FALSE(form.Check(CheckId::Check05).Value);
    EXPECT_TRUE(form.Check(CheckId::Check08).Value);
    EXPECT_TRUE(form.Check(CheckId::Check74).Value);
    EXPECT_EQ(form.Row(ListId::Combo3), 3);
    EXPECT_EQ(form.Row(ListId::Cmbsf22), 100);
    // Matches the distance rule with Cmbsf22 at row 100: 100 * 100 = 10000, which needs Cmbsf21 at
    // row 0.
    EXPECT_EQ(program->Context().Distance, 10000);
    EXPECT_EQ(form.Window.Width, 6410);
    EXPECT_EQ(form.Window.Height, 4530);
    // Centred on the screen as a window of 11835 x 5760 twips would be.
    EXPECT_EQ(form.Window.Left, 8483); // (28800 - 11835) / 2, rounded
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(view.splashShown);
    EXPECT_TRUE(view.splashClosed);
    ASSERT_FALSE(view.splashProgress.empty());
    EXPECT_EQ(view.splashProgress.front(), 0);
    EXPECT_EQ(view.splashProgress.back(), 300);
}

TEST_F(ProgramFixture, LaterStartShowsNoSplash) {
    // A store filled with the defaults makes this a later start.
    StoreDefaults();
    EXPECT_FALSE(Start("+c05").FirstStart);
    EXPECT_FALSE(view.splashShown);
}

TEST_F(ProgramFixture, StoredRestartStaysOffBesideAStartStopBarrier) {
    StoreDefaults();
    store.Set("data02", "110000001");     // LS-A start together with stop
    store.Set("data03", "0111001110100"); // Auto Reset, Auto Freig., RE-Start on
    Start("+c05");
    // The stored restart flag is overridden when a barrier acts as start and stop together; the
    // other stored flags, such as auto reset, still apply.
    EXPECT_TRUE(program->Context().StartStopBarrier);
    EXPECT_FALSE(program->Context().RestartEnabled);
    EXPECT_FALSE(program->Form().Check(CheckId::Check07).Value);
    EXPECT_TRUE(program->Context().AutoResetEnabled);
    EXPECT_TRUE(program->Context().Ui.Label7Visible);
}

// The start-up assigns every stored value; a control that already holds it does not react (that
// would be no change, and a click on an unticked speed box would clear the other one). For that to
// leave nothing behind, every part must already hold what its control shows before the settings
// arrive: a click with the value a control holds changes nothing on a program not yet started.
TEST_F(ProgramFixture, BeforeTheSettingsEveryPartHoldsWhatItsControlShows) {
    // An unstarted Program whose port lookup finds no device for any name.
    auto fresh = [&] {
        return std::make_unique<Program>(
            Ports(view, desk, desk, desk),
            PortTable(PortPlatform::Linux, [](const std::string&) { return std::optional<std::string>(); }));
    };
    // The reference comes from one fresh program, and every control is tried on a fresh program of
    // its own, so an effect of one click cannot hide or cause a difference for the next.
    const StateMap before = ControlStates(*fresh());
    for (CheckId id :
         {CheckId::Check01, CheckId::Check02, CheckId::Check03, CheckId::Check04, CheckId::Check05,
          CheckId::Check06, CheckId::Check07, CheckId::Check08, CheckId::Check09, CheckId::Check10,
          CheckId::Check11, CheckId::Check12, CheckId::Check13, CheckId::Check77, CheckId::Chksf201,
          CheckId::Chksf202, CheckId::Chksf203, CheckId::Chksf204, CheckId::Chksf301}) {
        auto p = fresh();
        // The click repeats the value the control already holds; any difference afterwards is a
        // reaction that the start-up's assignment would cause too.
        p->ClickCheck(id, p->Form().Check(id).Value);
        EXPECT_EQ(Differences(ControlStates(*p), before), "") << ControlName(id);
    }
    for (ListId id : {ListId::Combo1, ListId::Combo2, ListId::Combo3, ListId::Combo4, ListId::Combo5,
                      ListId::Combo6, ListId::Combo7, ListId::Combo9, ListId::Combo10, ListId::Combo12,
                      ListId::Cmbsf21, ListId::Cmbsf22, ListId::Cmbsf31}) {
        auto p = fresh();
        p->SelectRow(id, p->Form().Row(id));
        EXPECT_EQ(Differences(ControlStates(*p), before), "") << ControlName(id);
    }
    for (OptionId id : {OptionId::Option1, OptionId::Option2, OptionId::Option3}) {
        auto p = fresh();
        p->SelectOption(id, p->Form().Option(id));
        EXPECT_EQ(Differences(ControlStates(*p), before), "") << ControlName(id);
    }
}

// name feeds the ByName test naming; frames holds the expected left edges of the demo, speed and
// points frames, where 0 means the frame is absent.
struct LayoutCase {
    const char* name;
    const char* commandLine;
    std::int32_t width;
    AddonFrames frames;
};

class PanelLayout : public ProgramFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PanelLayout, AddonFramesStandRightOfTheBaseAndWidenTheWindow) {
    StoreDefaults();
    Start(GetParam().commandLine);
    EXPECT_EQ(program->Form().Window.Width, GetParam().width);
    EXPECT_EQ(program->Form().Frames.DemoLeft, GetParam().frames.DemoLeft);
    EXPECT_EQ(program->Form().Frames.SpeedLeft, GetParam().frames.SpeedLeft);
    EXPECT_EQ(program->Form().Frames.PointsLeft, GetParam().frames.PointsLeft);
    // Check12 is visible only when the speed frame is, and Check13 only when the points frame is.
    EXPECT_EQ(program->Form().Check(CheckId::Check12).Visible, GetParam().frames.SpeedLeft > 0);
    EXPECT_EQ(program->Form().Check(CheckId::Check13).Visible, GetParam().frames.PointsLeft > 0);
}

// The base is 6410 wide, speed adds 1805 and points 1385: 6410 + 1805 + 1385 = 9600 for both. In
// demo mode the demo frame sits at 6410 and speed at 8575, points at 8575 + 1805 = 10380, and
// 10380 + 1385 = 11765.
INSTANTIATE_TEST_SUITE_P(Program, PanelLayout,
                         ::testing::Values(LayoutCase{"NoAddon", "+c05", 6410, {0, 0, 0}},
                                           LayoutCase{"SpeedOnly", "+c05 sp1", 8215, {0, 6410, 0}},
                                           LayoutCase{"PointsOnly", "+c05 sz1", 7795, {0, 0, 6410}},
                                           LayoutCase{"Both", "+c05 sp1 sz1", 9600, {0, 6410, 8215}},
                                           LayoutCase{"Demo", "+d", 11765, {6410, 8575, 10380}}),
                         ByName{});

TEST_F(ProgramFixture, AddonListSwitchesTheSpeedmeterOnAndOff) {
    StoreDefaults();
    Start("+c05");
    program->ClickButton(ButtonId::Command3); // fold and unfold do not matter here
    program->ClickAddonRow(2);                // "Speedmeter"
    // ComFunc applies the add-on list: the speed frame appears (8215 wide); after Check12 is
    // clicked, the next ComFunc takes it away again and leaves Check12 unticked in the form and in
    // the result settings.
    program->ClickButton(ButtonId::ComFunc);
    EXPECT_EQ(program->Form().Window.Width, 8215);
    program->ClickCheck(CheckId::Check12, true);
    program->ClickButton(ButtonId::ComFunc);
    EXPECT_EQ(program->Form().Window.Width, 6410);
    EXPECT_FALSE(program->Form().Check(CheckId::Check12).Value);
    EXPECT_FALSE(program->ResultSettings().Check12);
}

// Hidden clipboard options must not keep putting speed and points on the clipboard.
TEST_F(ProgramFixture, HiddenSpeedAndPointsBoxesAreUnticked) {
    StoreDefaults();
    store.Set("data03", "0001000111111"); // Check09..Check13 all ticked, add-ons off
    Start("+c05 cd00 -w");
    EXPECT_FALSE(program->Form().Check(CheckId::Check12).Value);
    EXPECT_FALSE(program->Form().Check(CheckId::Check13).Value);
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    // Text, end time and one split: three fields, no speed, no points.
    EXPECT_EQ(std::count(desk.clipboard.begin(), desk.clipboard.end(), '\t'), 2) << desk.clipboard;
}

TEST_F(ProgramFixture, PanelsOpenOnlyWhenIdleAndOneAtATime) {
    StoreDefaults();
    Start("+c05");
    // Check70 opens PicC; Check71 is refused while PicC is open and opens PicB only once Command21
    // has closed PicC.
    program->ClickCheck(CheckId::Check70, true);
    EXPECT_TRUE(program->Form().PicC);
    program->ClickCheck(CheckId::Check71, true); // "Erweitert" over the open sound panel
    EXPECT_FALSE(program->Form().PicB);
    EXPECT_FALSE(program->Form().Check(CheckId::Check71).Value);
    program->ClickButton(ButtonId::Command21); // closes the sound panel
    EXPECT_FALSE(program->Form().PicC);
    EXPECT_FALSE(program->Form().Check(CheckId::Check70).Value);
    program->ClickCheck(CheckId::Check71, true);
    EXPECT_TRUE(program->Form().PicB);
    EXPECT_EQ(view.focus.back(), FocusTarget::Text3);
    program->ClickButton(ButtonId::Command29);
    EXPECT_TRUE(program->Form().PicJ);
    program->ClickCheck(CheckId::Check71, false); // closing PicB closes PicJ too
    EXPECT_FALSE(program->Form().PicB);
    EXPECT_FALSE(program->Form().PicJ);

    Feed({248, 0});
    // Once the run is no longer idle, the CheckSD click is refused and the box stays unticked.
    program->ClickButton(ButtonId::Command2); // released: no longer idle
    program->ClickCheck(CheckId::CheckSD, true);
    EXPECT_FALSE(program->Form().PicD);
    EXPECT_FALSE(program->Form().Check(CheckId::CheckSD).Value);
}

TEST_F(ProgramFixture, KonfigFoldsAndUnfoldsInStepsAndIgnoresAClickDuringTheSlide) {
    StoreDefaults();
    Start("+c05");
    ASSERT_EQ(program->Form().Window.Height, 4530);
    view.moves.clear();
    int clicksDuringSlide = 0;
    // The pump hook clicks once during the slide; the counter keeps later pumps from clicking
    // again.
    machine.pump.onProcess = [&] {
        if (clicksDuringSlide == 0) {
            ++clicksDuringSlide;
            program->ClickButton(ButtonId::Command3); // the height is neither of the two now
        }
    };
    program->ClickButton(ButtonId::Command3);
    machine.pump.onProcess = {};
    // The slide ends at the folded height, so the click made during it changed nothing.
    EXPECT_EQ(program->Form().Window.Height, 2100);
    EXPECT_GT(view.moves.size(), 10u) << "slides, with events between the steps";
    EXPECT_EQ(view.moves.back().Height, 2100);
    program->ClickButton(ButtonId::Command3);
    EXPECT_EQ(program->Form().Window.Height, 4530);
}

TEST_F(ProgramFixture, UnfoldingNearTheBottomMovesTheWindowUp) {
    StoreDefaults();
    store.Set("data01", "00010000015000"); // top 15000 of 16200
    Start("+c05 -f -s");
    ASSERT_EQ(program->Form().Window.Height, 2100);
    view.moves.clear();
    program->ClickButton(ButtonId::Command3);
    EXPECT_EQ(program->Form().Window.Height, 4530);
    // The unfolded window is pulled up to keep a 400 gap to the bottom of the screen.
    EXPECT_EQ(program->Form().Window.Top, view.screen.Height - 4530 - 400);
    EXPECT_LE(view.moves.size(), 2u) << "\"-s\" jumps";
}

TEST_F(ProgramFixture, WideningNearTheRightEdgeMovesTheWindowLeft) {
    StoreDefaults();
    store.Set("data01", "00250000000100");
    Start("+c05 -s");
    program->ClickAddonRow(3);
    program->ClickButton(ButtonId::ComFunc);
    EXPECT_EQ(program->Form().Window.Width, 7795);
    // The widened window is pulled left to keep a 400 gap to the right edge of the screen.
    EXPECT_EQ(program->Form().Window.Left, view.screen.Width - 7795 - 400);
}

TEST_F(ProgramFixture, MinimiseIsRefusedWithABeepWhileSearching) {
    // With no devices, "+c07" leaves the program in the Sfc state, where minimising is refused.
    machine.devices.clear();
    StoreDefaults();
    Start("+c07");
    ASSERT_EQ(program->Context().RunState, RunState::Sfc);
    program->ClickButton(ButtonId::Command9);
    EXPECT_FALSE(view.minimised);
    EXPECT_EQ(view.beeps, 1);
}

TEST_F(ProgramFixture, TheLastCheckedTimeFormatStaysAndFinRedrawsAtOnce) {
    StoreDefaults();
    Start("+c05 cd00 -w");
    // Unticking the only ticked time format is refused: Check04 stays ticked and the format stays
    // 0.
    program->ClickCheck(CheckId::Check04, false);
    EXPECT_TRUE(program->Form().Check(CheckId::Check04).Value);
    EXPECT_EQ(program->Context().TimeFormat, 0);
    Feed({248, 0, 232, 4, 248, 10, 250, 10});
    for (int t = 20; t <= 90; t += 10)
        Feed({248, t});
    Feed({248, 0, 251, 5});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    const auto refreshes = view.states.size();
    program->ClickCheck(CheckId::Check05, true);
    EXPECT_FALSE(program->Form().Check(CheckId::Check04).Value);
    EXPECT_EQ(program->Context().TimeFormat, 1);
    // Switching the format after Fin redraws at once, without waiting for another feed.
    EXPECT_GT(view.states.size(), refreshes);
}

TEST_F(ProgramFixture, IndicatorsGoOutOnTicksWithoutARefresh) {
    StoreDefaults();
    // A barrier without roles only lights its indicator, so only the later ticks can put it out.
    store.Set("data02", "000000000"); // no roles: the barrier only lights its indicator
    Start("+c05");
    Feed({248, 0, 251, 3});
    EXPECT_TRUE(view.leds[1]);
    const int calls = view.indicatorCalls;
    Feed({248, 10, 248, 20, 248, 30});
    // Led 1 goes out on the following ticks, and the indicator is updated again although nothing
    // else refreshed.
    EXPECT_FALSE(view.leds[1]);
    EXPECT_GT(view.indicatorCalls, calls);
}

// --- The way out --------------------------------------------------------------------------------

TEST_F(ProgramFixture, ExitCancelKeepsEverything) {
    StoreDefaults();
    Start("+c05");
    // The data03 entry is read before the click so the test can show that nothing was written.
    const std::string before = store.Get("data03");
    view.exitAnswer = ExitAnswer::Cancel;
    program->ClickCheck(CheckId::Check02, true);
    program->ClickButton(ButtonId::Command10);
    EXPECT_EQ(view.exitQuestions, 1);
    EXPECT_EQ(process.ended, 0);
    EXPECT_TRUE(devicePort.IsOpen());
    EXPECT_EQ(store.Get("data03"), before);
    // Cancel leaves the process running, the device port open and the store untouched, and gives
    // the focus back to the main window.
    EXPECT_EQ(view.focus.back(), FocusTarget::MainWindow);
}

TEST_F(ProgramFixture, ExitNoSavesNothingAndClosesThePort) {
    StoreDefaults();
    Start("+c05");
    const std::string before = store.Get("data03");
    view.exitAnswer = ExitAnswer::No;
    program->ClickCheck(CheckId::Check02, true);
    program->ClickButton(ButtonId::Command10);
    EXPECT_EQ(process.ended, 1);
    EXPECT_FALSE(devicePort.IsOpen());
    // "No" ends the program and closes the port without writing the changed checkbox.
    EXPECT_EQ(store.Get("data03"), before);
}

TEST_F(ProgramFixture, ExitYesSavesAndTheNextStartHasTheSettings) {
    StoreDefaults();
    Start("+c05");
    view.exitAnswer = ExitAnswer::Yes;
    program->ClickCheck(CheckId::Check02, true);
    program->SelectRow(ListId::Combo1, 4);
    program->ClickButton(ButtonId::Command10);
    EXPECT_EQ(process.ended, 1);

    // A second program shares the machine, timers and the store the first one saved into, so its
    // start-up reads the settings written on exit.
    FakeSerialPort devicePort2{machine}, displayPort2{machine};
    FakeView view2;
    FakeProcess process2;
    Program again(PlatformPorts{devicePort2, displayPort2, machine.pump, timers, view2, desk, desk, desk,
                                desk, desk, desk, store, process2, ui, links},
                  PortTable(PortPlatform::Linux, {}));
    StartupInputs in;
    in.CommandLine = "+c07";
    in.ProgramFolder = dir.string();
    in.DocumentsFolder = dir.string();
    RunStartup(again, store, in);
    EXPECT_TRUE(again.Form().Check(CheckId::Check02).Value);
    EXPECT_TRUE(again.Context().AutoResetEnabled);
    EXPECT_EQ(again.Form().Row(ListId::Combo1), 4);
}

TEST_F(ProgramFixture, ExitWithoutQuestionEndsAtOnce) {
    StoreDefaults();
    // "-e" ends without the exit question and writes nothing.
    Start("+c05 -e");
    const std::string before = store.Get("data01");
    program->ClickButton(ButtonId::Command10);
    EXPECT_EQ(view.exitQuestions, 0);
    EXPECT_EQ(process.ended, 1);
    EXPECT_EQ(store.Get("data01"), before);
}

// Ending while a question waits: the question's return is no answer, nothing is written or reset.
TEST_F(ProgramFixture, EndingInsideAQuestionIsNotTakenAsAnAnswer) {
    StoreDefaults();
    // Auto save with no text asks before saving.
    StoreAutoSave();
    Start("+c05 cd00");
    desk.answer = "nn"; // the automatic saves of the stop are declined
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    ASSERT_EQ(desk.questions.size(), 2u) << "Auto Save without a text asks, once per update of the stop";
    desk.questions.clear();
    desk.answer = "jn";
    // The program ends while the question is open; the program must not take the return of that
    // question as "yes": no export file, and the run state stays Fin.
    desk.whileAsking = [&] { program->EndProgram(0); };
    program->ClickButton(ButtonId::Command12); // "Save" asks again: the program ends meanwhile
    EXPECT_EQ(process.ended, 1);
    EXPECT_FALSE(devicePort.IsOpen());
    EXPECT_FALSE(fs::exists(program->ResultSettings().ExportPath));
    EXPECT_EQ(program->Context().RunState, RunState::Fin);
}

TEST_F(ProgramFixture, EndingWhileTheExitQuestionIsOpenSavesNothing) {
    StoreDefaults();
    Start("+c05");
    const std::string before = store.Get("data03");
    program->ClickCheck(CheckId::Check02, true);
    view.exitAnswer = ExitAnswer::Yes;
    // The exit is answered "Yes", but the program ends while the question is open, so nothing is
    // saved.
    view.whileAskingExit = [&] { program->EndProgram(0); };
    program->ClickButton(ButtonId::Command10);
    EXPECT_EQ(process.ended, 1);
    EXPECT_EQ(store.Get("data03"), before);
}

// --- Information dialog -------------------------------------------------------------------------

TEST_F(ProgramFixture, InformationRowsConnectedOnCom3WithVersion12) {
    machine.devices["/dev/com3"] = FakeDevice{true, true, 0.02, 12, {}, false};
    // Only QRT701_COM3 resolves to a device path, and "+c03" starts with that setting.
    PortTable table(PortPlatform::Linux, [](const std::string& n) -> std::optional<std::string> {
        return n == "QRT701_COM3" ? std::optional<std::string>("/dev/com3") : std::nullopt;
    });
    FakeView v;
    Program p(Ports(v, desk, desk, desk), std::move(table));
    StartupInputs in;
    in.CommandLine = "+c03";
    in.ProgramFolder = dir.string();
    in.DocumentsFolder = dir.string();
    RunStartup(p, store, in);
    devicePort.Receive({248, 0});
    p.ShowProgramInfo();
    ASSERT_EQ(v.infos.size(), 1u);
    EXPECT_EQ(v.infos[0].Captions[5], "Com-Port Status:");
    EXPECT_EQ(v.infos[0].Values[5], "Mit Hardware verbunden auf com3");
    // The device's version 12 shows as V1.012.
    EXPECT_EQ(v.infos[0].Values[6], "Verbindung mit Hardware V1.012");
    EXPECT_EQ(v.infos[0].Values[7], "Warten auf Freigabe");
}

TEST_F(ProgramFixture, InformationRowsWithoutAnyPortAndInDemoMode) {
    machine.devices.clear();
    StoreDefaults();
    Start("+c00");
    program->ShowProgramInfo();
    // The first info dialog shows the program with no port; the second is shown after CheckSP is
    // ticked, and its rows 5 and 6 read DEMO-MODE.
    program->ClickCheck(CheckId::CheckSP, true);
    program->ShowProgramInfo();
    ASSERT_EQ(view.infos.size(), 2u);
    EXPECT_EQ(view.infos[0].Values[5], "Keine Schnittstelle verfügbar");
    EXPECT_EQ(view.infos[0].Values[6], "Keine Verbindung");
    EXPECT_EQ(view.infos[0].Values[7], "Keine Schnittstelle verfügbar");
    EXPECT_EQ(view.infos[1].Values[5], "DEMO-MODE");
    EXPECT_EQ(view.infos[1].Values[6], "DEMO-MODE");
    EXPECT_EQ(view.infos[1].Values[7], "Warten auf Freigabe");
    EXPECT_EQ(view.infos[1].Values[2], "3.40.00");
}

} // namespace
} // namespace qrt::test_app
