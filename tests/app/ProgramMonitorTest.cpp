// The second monitor's controls on the program: the two layouts exclude each other, the side is
// kept, the display-settings button gives the focus back to the entry box, and none of it is stored.

#include "app/Program.h"
#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

// One parameter case: the name becomes the test's suffix, the clicks are applied in order, and the
// two booleans are the final ticks expected on Check78 and Check79.
struct MonitorClick {
    const char* name;
    std::vector<std::pair<CheckId, bool>> clicks;
    bool check78, check79;
};

class MonitorBoxes : public ProgramFixture, public ::testing::WithParamInterface<MonitorClick> {};

// The clicks come after a normal start. Both the program's own form and the last form handed to
// the view are checked, so an untick forced by the other box must also reach the view.
TEST_P(MonitorBoxes, AtMostOneLayoutIsTicked) {
    StoreDefaults();
    Start("+c05");
    for (const auto& [box, on] : GetParam().clicks)
        program->ClickCheck(box, on);
    EXPECT_EQ(program->Form().Check(CheckId::Check78).Value, GetParam().check78);
    EXPECT_EQ(program->Form().Check(CheckId::Check79).Value, GetParam().check79);
    EXPECT_EQ(view.lastForm.Check(CheckId::Check78).Value, GetParam().check78);
    EXPECT_EQ(view.lastForm.Check(CheckId::Check79).Value, GetParam().check79);
}

// Ticking one box while the other is ticked leaves only the newer one ticked. Unticking the only
// ticked box leaves neither ticked. The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Program, MonitorBoxes,
    ::testing::Values(
        MonitorClick{"SixWhileFive", {{CheckId::Check78, true}, {CheckId::Check79, true}}, false, true},
        MonitorClick{"FiveWhileSix", {{CheckId::Check79, true}, {CheckId::Check78, true}}, true, false},
        MonitorClick{
            "SixOffLeavesNeither", {{CheckId::Check79, true}, {CheckId::Check79, false}}, false, false},
        MonitorClick{
            "FiveOffKeepsNothing", {{CheckId::Check78, true}, {CheckId::Check78, false}}, false, false}),
    [](const ::testing::TestParamInfo<MonitorClick>& i) { return std::string(i.param.name); });

TEST_F(ProgramFixture, FiveDigitsAndTheDisplaySettingsButtonGiveTheFocusBackToText1) {
    StoreDefaults();
    Start("+c05");
    // The focus log is cleared so that only moves caused by the click are counted. Each action
    // must cause exactly one move, and it must go to Text1.
    view.focus.clear();
    program->ClickCheck(CheckId::Check78, true);
    ASSERT_EQ(view.focus.size(), 1u);
    EXPECT_EQ(view.focus.back(), FocusTarget::Text1);
    view.focus.clear();
    program->ClickButton(ButtonId::Command30);
    ASSERT_EQ(view.focus.size(), 1u);
    EXPECT_EQ(view.focus.back(), FocusTarget::Text1);
}

TEST_F(ProgramFixture, SecondMonitorChoicesAreNotStored) {
    StoreDefaults();
    Start("+c05");
    // The settings are taken right after start-up. The Check79 tick and option 1 change the form,
    // yet the settings must stay exactly as they were.
    const ProgramSettings before = program->CurrentSettings();
    program->ClickCheck(CheckId::Check79, true);
    program->SelectOption(OptionId::Option1, 1);
    EXPECT_EQ(program->Form().Option(OptionId::Option1), 1);
    EXPECT_EQ(program->CurrentSettings(), before);
    // The speed and points boxes for the second monitor are.
    program->ClickCheck(CheckId::Chksf204, true);
    program->ClickCheck(CheckId::Chksf301, true);
    EXPECT_EQ(program->CurrentSettings().Chksf204, 1);
    EXPECT_EQ(program->CurrentSettings().Chksf301, 1);
}

} // namespace
} // namespace qrt::test_app
