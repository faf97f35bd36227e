#pragma once
// The program's command line: two-character tokens that may stand anywhere, without separators,
// also inside the value of another token ("+d-s", "t=Prog-s  topic1item01*" sets "-s" too).
// Command-line values win over the stored settings: the start-up applies them after the settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrt {

// The three names of one remote link: application, topic, item.
struct RemoteNames {
    std::string App;
    std::string Topic;
    std::string Item;
    bool operator==(const RemoteNames&) const = default;
};

inline constexpr int kNotGiven = -1;

struct CommandLineOptions {
    bool InstantResize = false;       // "-s"
    bool NoWarnings = false;          // "-w"
    bool StartFolded = false;         // "-f"
    bool ExitWithoutQuestion = false; // "-e"
    bool NoStopButton = false;        // "-b"
    bool AlwaysOnTop = false;         // "+v": Check01 "Vordergrund" checked
    bool DemoAtStart = false;         // "+d"
    bool SpaceKeyControl = false;     // "+l"
    int DevicePortSetting = -1;       // "+c": 0 searches all ports, n (1..16) only COM n; -1 nothing chosen
    std::int32_t StartLeft = 0;       // "+x", twips; 0 = not given
    std::int32_t StartTop = 0;        // "+y"
    std::string TextRemoteSpec;       // "t=", empty = not given (or ignored as too short)
    std::string DisplayRemoteSpec;    // "d="
    std::string DistanceRemoteSpec;   // "s="
    int SpeedAddonValue = kNotGiven;  // "sp", 0..9
    int PointsAddonValue = kNotGiven; // "sz", 0..9
    int CountdownRow = kNotGiven;     // "cd", a row of Combo1
    int DisplayCountRow = kNotGiven;  // "dc", a row of Combo9
    // One line per value that was ignored; the caller prints them on standard error.
    std::vector<std::string> Messages;
};

// A remote spec must hold at least the 6-character topic and the 6-character item.
inline constexpr std::size_t kRemoteSpecMinLength = 12;

// Scans the whole command line. Remote specs shorter than 12 characters, list rows beyond their
// list and ports outside COM1..COM16 are ignored (left at "not given") with one message each.
CommandLineOptions ScanCommandLine(std::string_view commandLine);

// Joins argv[1..] with single blanks, the way the program sees its command line as one text.
std::string JoinArguments(int argc, const char* const* argv);

// Cuts a remote spec (counted in characters, UTF-8 aware): the application is everything but the
// last 12 characters, the topic the first 6 of them, the item the last 6. Nothing is trimmed.
// Specs shorter than 12 characters give nothing.
std::optional<RemoteNames> SplitRemoteSpec(std::string_view spec);

} // namespace qrt
