// Command30 "...": which display-settings program it starts, and why it is disabled without one.

#include "display/DisplaySettingsCommand.h"

#include <gtest/gtest.h>
#include <set>

namespace qrt {
namespace {

// Stands in for the program search: a name in the set is found as /usr/bin/ plus that name, and
// any other name is not found, so each case states exactly which programs exist.
ProgramLookup Installed(std::set<std::string> programs) {
    return [programs](std::string_view name) -> std::optional<std::string> {
        if (programs.count(std::string(name)) == 0)
            return std::nullopt;
        return "/usr/bin/" + std::string(name);
    };
}

struct SearchCase {
    const char* name;
    const char* desktop;
    std::set<std::string> installed;
    ExternalCommand expected;
};

class DisplaySettingsSearch : public ::testing::TestWithParam<SearchCase> {};

// Case-insensitive desktop matching is assumed here because "kde" and "KDE" both pick the KDE
// programs, and "ubuntu:GNOME" still counts as GNOME.
TEST_P(DisplaySettingsSearch, PrefersTheRunningDesktop) {
    const auto& c = GetParam();
    const DisplaySettingsChoice choice =
        FindDisplaySettings(DesktopPlatform::Unix, c.desktop, Installed(c.installed));
    ASSERT_TRUE(choice.Command.has_value());
    EXPECT_EQ(*choice.Command, c.expected);
    // A found command comes with an empty reason; only a failed search fills it.
    EXPECT_EQ(choice.Reason, "");
}

// Within a desktop the newer tool wins: with KDE, kcmshell6 beats gnome-control-center and
// kcmshell5 beats systemsettings5. When the desktop's own program is missing, the search falls
// back to the general order that ends with arandr.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplaySettingsSearch,
    ::testing::Values(
        SearchCase{"Gnome",
                   "ubuntu:GNOME",
                   {"gnome-control-center", "arandr"},
                   {"/usr/bin/gnome-control-center", {"display"}}},
        SearchCase{
            "Plasma6", "KDE", {"gnome-control-center", "kcmshell6"}, {"/usr/bin/kcmshell6", {"kcm_kscreen"}}},
        SearchCase{
            "Plasma5", "KDE", {"kcmshell5", "systemsettings5"}, {"/usr/bin/kcmshell5", {"kcm_kscreen"}}},
        SearchCase{
            "PlasmaSystemSettings", "kde", {"systemsettings"}, {"/usr/bin/systemsettings", {"kcm_kscreen"}}},
        SearchCase{"Xfce",
                   "XFCE",
                   {"gnome-control-center", "xfce4-display-settings"},
                   {"/usr/bin/xfce4-display-settings", {}}},
        // Another desktop, or none named: the first one installed, arandr last.
        SearchCase{"UnknownDesktop",
                   "Sway",
                   {"arandr", "xfce4-display-settings"},
                   {"/usr/bin/xfce4-display-settings", {}}},
        SearchCase{"NoDesktopOnlyArandr", "", {"arandr"}, {"/usr/bin/arandr", {}}},
        SearchCase{"DesktopsProgramMissing", "GNOME", {"arandr"}, {"/usr/bin/arandr", {}}}),
    [](const ::testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });

TEST(DisplaySettings, NothingInstalledGivesTheReasonInGerman) {
    const DisplaySettingsChoice choice = FindDisplaySettings(DesktopPlatform::Unix, "GNOME", Installed({}));
    EXPECT_FALSE(choice.Command.has_value());
    // rfind with start position 0 is a starts-with check: the reason must open with the fixed
    // sentence and list gnome-control-center, then kcmshell6, first.
    EXPECT_EQ(choice.Reason.rfind("Kein Programm für die Bildschirmeinstellungen gefunden (gesucht: "
                                  "gnome-control-center, kcmshell6",
                                  0),
              0u)
        << choice.Reason;
    // arandr closes the list of searched names, followed by the closing parenthesis and full stop.
    EXPECT_NE(choice.Reason.find("arandr)."), std::string::npos) << choice.Reason;
}

TEST(DisplaySettings, AnEmptyPathCountsAsNotInstalled) {
    // The lookup reports every program as found but with an empty path, and that must still yield
    // no command.
    const auto empty = [](std::string_view) -> std::optional<std::string> { return std::string(); };
    EXPECT_FALSE(FindDisplaySettings(DesktopPlatform::Unix, "", empty).Command.has_value());
}

TEST(DisplaySettings, WindowsOpensTheControlPanelsDisplayPage) {
    // On Windows the desktop name and the lookup are not consulted: nothing is installed here, yet
    // the command is the Control Panel display page through rundll32.
    const DisplaySettingsChoice choice = FindDisplaySettings(DesktopPlatform::Windows, "", Installed({}));
    ASSERT_TRUE(choice.Command.has_value());
    EXPECT_EQ(*choice.Command,
              (ExternalCommand{"rundll32.exe", {"shell32.dll,Control_RunDLL", "desk.cpl,,3"}}));
}

} // namespace
} // namespace qrt
