/*
 * Picks the program that opens the display settings. On Windows it is a fixed control-panel
 * command; elsewhere it is the first candidate in the table whose program the caller's lookup
 * finds. Candidates whose desktop appears in XDG_CURRENT_DESKTOP are tried first, in table order,
 * and then the whole table is tried again in order, so an entry without a desktop, like arandr, is
 * reached only in the second pass. When no lookup succeeds, the result has no command and a German
 * reason naming every program searched for.
 */
#include "display/DisplaySettingsCommand.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qrt {

namespace {

// One row of the search table. Desktop is compared without regard to case against each
// colon-separated item of XDG_CURRENT_DESKTOP.
struct Candidate {
    std::string_view Desktop; // as XDG_CURRENT_DESKTOP names it; empty: any desktop
    std::string_view Program;
    std::string_view Argument; // empty: none
};

// In the order they are tried after those of the running desktop.
constexpr std::array<Candidate, 10> kCandidates = {{
    {"GNOME", "gnome-control-center", "display"},
    {"KDE", "kcmshell6", "kcm_kscreen"},
    {"KDE", "kcmshell5", "kcm_kscreen"},
    {"KDE", "systemsettings", "kcm_kscreen"},
    {"KDE", "systemsettings5", "kcm_kscreen"},
    {"XFCE", "xfce4-display-settings", {}},
    {"X-Cinnamon", "cinnamon-settings", "display"},
    {"MATE", "mate-display-properties", {}},
    {"LXQt", "lxqt-config-monitor", {}},
    {{}, "arandr", {}},
}};

// Byte-by-byte comparison through std::tolower; names of different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME").
bool RunsOn(std::string_view currentDesktop, std::string_view desktop) {
    // An entry without a desktop never counts as the running one, so it is tried only in the
    // second pass.
    if (desktop.empty())
        return false;
    while (!currentDesktop.empty()) {
        const std::size_t colon = currentDesktop.find(':');
        // With no colon left, substr(0, npos) takes the rest, so the last item is checked too; for
        // example, "ubuntu:GNOME" checks "ubuntu" and then "GNOME".
        if (SameName(currentDesktop.substr(0, colon), desktop))
            return true;
        if (colon == std::string_view::npos)
            break;
        currentDesktop.remove_prefix(colon + 1);
    }
    return false;
}

std::optional<ExternalCommand> TryCandidate(const Candidate& c, const ProgramLookup& findProgram) {
    const auto path = findProgram(c.Program);
    // An empty path counts as not installed, just like no result.
    if (!path || path->empty())
        return std::nullopt;
    ExternalCommand command{*path, {}};
    if (!c.Argument.empty())
        command.Arguments.emplace_back(c.Argument);
    return command;
}

} // namespace

DisplaySettingsChoice FindDisplaySettings(DesktopPlatform platform, std::string_view currentDesktop,
                                          const ProgramLookup& findProgram) {
    DisplaySettingsChoice choice;
    if (platform == DesktopPlatform::Windows) {
        // The display page of the control panel.
        choice.Command = ExternalCommand{"rundll32.exe", {"shell32.dll,Control_RunDLL", "desk.cpl,,3"}};
        return choice;
    }
    for (const Candidate& c : kCandidates)
        if (RunsOn(currentDesktop, c.Desktop))
            if ((choice.Command = TryCandidate(c, findProgram)))
                return choice;
    // The second pass looks up the desktop candidates again and gives the entries of other
    // desktops, and the one without a desktop, their turn.
    for (const Candidate& c : kCandidates)
        if ((choice.Command = TryCandidate(c, findProgram)))
            return choice;

    std::string names;
    for (const Candidate& c : kCandidates) {
        if (!names.empty())
            names += ", ";
        names += c.Program;
    }
    // Command is empty here, because the last failed TryCandidate assigned nullopt.
    choice.Reason = "Kein Programm für die Bildschirmeinstellungen gefunden (gesucht: " + names + ").";
    return choice;
}

} // namespace qrt
