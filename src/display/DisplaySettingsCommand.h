#pragma once
// Command30 "..." beside the second monitor's options opens the desktop's display settings, where
// the operator arranges the beamer left or right of the laptop's screen. On Windows that is the
// control panel's display page; elsewhere it is the first display-settings program found, those of
// the running desktop first. When none is installed the button is disabled and says why.
//
// The search gets the lookup of a program on the PATH from the caller, so it runs in tests:
//     auto choice = FindDisplaySettings(DesktopPlatform::Unix, getenv("XDG_CURRENT_DESKTOP"),
//                                       [](std::string_view name) { return FindOnPath(name); });
//     if (choice.Command) start choice.Command->Program with choice.Command->Arguments, detached;
//     else disable the button with choice.Reason as its tooltip.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrt {

struct ExternalCommand {
    std::string Program; // as found (a full path on Unix)
    std::vector<std::string> Arguments;
    bool operator==(const ExternalCommand&) const = default;
};

struct DisplaySettingsChoice {
    std::optional<ExternalCommand> Command;
    std::string Reason; // German, for the disabled button's tooltip; empty when a program was found
};

enum class DesktopPlatform : std::uint8_t { Windows, Unix };

// The full path of an installed program, nothing when it is not installed.
using ProgramLookup = std::function<std::optional<std::string>(std::string_view name)>;

// `currentDesktop` is XDG_CURRENT_DESKTOP ("GNOME", "ubuntu:GNOME", "KDE", "XFCE", ...), maybe empty.
DisplaySettingsChoice FindDisplaySettings(DesktopPlatform platform, std::string_view currentDesktop,
                                          const ProgramLookup& findProgram);

} // namespace qrt
