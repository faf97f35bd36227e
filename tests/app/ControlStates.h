/*
 * Turns a Program's controls and derived values into flat name-to-text maps for tests, and
 * compares them. ControlStates reads the current settings, the run context, the speed panel and
 * the result options, and writes each as a string under a settings-store key or a part name.
 * Differences lists the keys whose texts disagree. ExpectPartsFollowTheControls checks with gtest
 * expectations that the derived values match the form's checkboxes and list rows. The map is
 * ordered, so Differences reports in key order.
 */
#pragma once
// What the controls hold and what the program made of them, as named texts, so that two programs
// (before and after a restart, before and after a click) can be compared and a difference read.

#include <gtest/gtest.h>
#include <map>
#include <string>

#include "app/Program.h"
#include "config/SettingsCodec.h"

namespace qrt::test_app {

using StateMap = std::map<std::string, std::string>;

// The "data.." entries use the settings codec's encoders, so they read as the store would write
// them; the other entries hold what the parts derived.
inline StateMap ControlStates(const Program& p) {
    const ProgramSettings s = p.CurrentSettings();
    const RunContext& c = p.Context();
    const SpeedPanel& sp = p.Speed();
    const ResultOptions& r = p.ResultSettings();
    // Flags become "1" or "0" and numbers decimal text; for ResultFields, five flags and Combo5 at
    // 2 read e.g. "10100 2".
    auto b = [](bool v) { return std::string(v ? "1" : "0"); };
    auto n = [](std::int64_t v) { return std::to_string(v); };
    // Grouped entries join several values with spaces, so a change in any one of them shows as a
    // difference of the whole entry.
    return StateMap{
        // The controls, in the form the settings store keeps them.
        {"data01", EncodeWindowPosition(s.WindowLeft, s.WindowTop)},
        {"data02", EncodeBarrierRoles(s.BarrierRoles)},
        {"data03", EncodeChecks(s)},
        {"data04", EncodeListRows(s)},
        {"data09", EncodeAddons(s)},
        {"data11", EncodeSpeed(s)},
        {"data12", EncodePoints(s)},
        {"data24-27", n(s.Combo10) + " " + n(s.Option2) + " " + n(s.Option3) + " " + n(s.Combo12)},
        // What the parts made of them.
        {"TimeFormat", n(c.TimeFormat)},
        {"SpeedMode", n(c.SpeedMode)},
        {"SpeedInMps", n(c.SpeedInMps)},
        {"Distance", n(c.Distance)},
        {"Section", sp.LabSF24 + "<=>" + sp.LabSF25},
        {"LabSF21", sp.LabSF21},
        {"PointsStep", n(sp.Cmbsf31)},
        {"RoleBits", n(c.RoleBits)},
        {"Restart", b(c.RestartEnabled)},
        {"AutoReset", b(c.AutoResetEnabled)},
        {"AutoRelease", b(c.AutoReleaseEnabled)},
        {"AutoTimes", n(c.AutoResetTime) + " " + n(c.AutoReleaseTime)},
        {"Label7", (c.Ui.Label7Visible ? "shown " : "hidden ") + c.Ui.Label7},
        {"LockTime", n(c.StartStopLockTime)},
        {"RunOptions", n(c.Options.CountdownIndex) + " " + n(c.Options.SplitHoldIndex) + " " +
                           n(c.Options.LockTimeIndex) + " " + n(c.Options.AutoTimeIndex)},
        {"BarrierTimes", n(c.BarrierSetTimeIndex) + " " + n(c.BarrierReleaseTimeIndex)},
        {"StopButton", b(c.Ui.StopButtonEnabled)},
        {"AutoSave", b(r.AutoSave)},
        {"ResultFields",
         b(r.Check09) + b(r.Check10) + b(r.Check11) + b(r.Check12) + b(r.Check13) + " " + n(r.Combo5)},
        {"Sounds", b(p.Sounds().Check08)},
        {"DisplayCount", n(p.Modules().DisplayCount)},
        {"DisplayPort", n(c.DisplayPortMode) + " " + n(c.DisplayPortNumber) + " " + n(c.DisplayPortBaud) +
                            (p.Form().Picture8 ? " Picture8" : "")},
    };
}

// The entries in which two state maps differ, "name: a | b" each; empty when they agree.
inline std::string Differences(const StateMap& a, const StateMap& b) {
    // Only a's keys are walked: a key missing from b reads "(none)", while a key present only in b
    // is never reported; a {X:"1"} against an empty b gives "X: 1 | (none)\n".
    std::string out;
    for (const auto& [name, value] : a) {
        const auto other = b.find(name);
        const std::string second = other == b.end() ? "(none)" : other->second;
        if (value != second)
            out += name + ": " + value + " | " + second + "\n";
    }
    return out;
}

// The parts follow their controls: what a program holds after any start-up.
inline void ExpectPartsFollowTheControls(const Program& p) {
    const FormState& f = p.Form();
    const RunContext& c = p.Context();
    auto on = [&](CheckId id) { return f.Check(id).Value; };
    // Chksf201 gives mode 1, Chksf202 mode 2, neither gives 0; with both ticked the next line
    // fails, and the mode would read 1.
    const int mode = on(CheckId::Chksf201) ? 1 : on(CheckId::Chksf202) ? 2 : 0;
    EXPECT_FALSE(on(CheckId::Chksf201) && on(CheckId::Chksf202));
    EXPECT_EQ(c.SpeedMode, mode);
    // The section labels follow the mode: "Sta" or "Zwz" on the left, "Stp" on the right, both
    // empty for mode 0.
    EXPECT_EQ(p.Speed().LabSF24, mode == 1 ? "Sta" : mode == 2 ? "Zwz" : "");
    EXPECT_EQ(p.Speed().LabSF25, mode == 0 ? "" : "Stp");
    EXPECT_EQ(c.SpeedInMps, on(CheckId::Chksf203) ? 1 : 0);
    // Cmbsf21's row counts 100000 and Cmbsf22's row 100; rows 0 and 100 give 10000.
    EXPECT_EQ(c.Distance, f.Row(ListId::Cmbsf21) * 100000 + f.Row(ListId::Cmbsf22) * 100);
    // Exactly one of Check04 and Check05 is ticked, and Check05 selects time format 1.
    EXPECT_NE(on(CheckId::Check04), on(CheckId::Check05)) << "exactly one time format";
    EXPECT_EQ(c.TimeFormat, on(CheckId::Check05) ? 1 : 0);
    EXPECT_EQ(c.AutoResetEnabled, on(CheckId::Check02));
    EXPECT_EQ(c.AutoReleaseEnabled, on(CheckId::Check03));
    EXPECT_EQ(p.ResultSettings().AutoSave, on(CheckId::Check06));
    EXPECT_EQ(c.RestartEnabled, on(CheckId::Check07));
    EXPECT_EQ(p.Sounds().Check08, on(CheckId::Check08));
    EXPECT_EQ(p.ResultSettings().Check09, on(CheckId::Check09));
    EXPECT_EQ(p.ResultSettings().Check10, on(CheckId::Check10));
    EXPECT_EQ(p.ResultSettings().Check11, on(CheckId::Check11));
    EXPECT_EQ(p.ResultSettings().Check12, on(CheckId::Check12));
    EXPECT_EQ(p.ResultSettings().Check13, on(CheckId::Check13));
    EXPECT_EQ(c.Options.CountdownIndex, f.Row(ListId::Combo1));
    EXPECT_EQ(c.Options.SplitHoldIndex, f.Row(ListId::Combo2));
    EXPECT_EQ(c.Options.LockTimeIndex, f.Row(ListId::Combo3));
    EXPECT_EQ(c.Options.AutoTimeIndex, f.Row(ListId::Combo4));
    EXPECT_EQ(p.Modules().DisplayCount, f.Row(ListId::Combo9));
    EXPECT_EQ(p.Speed().Cmbsf31, f.Row(ListId::Cmbsf31));
}

} // namespace qrt::test_app
