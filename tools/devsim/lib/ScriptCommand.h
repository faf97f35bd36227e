#pragma once
// The simulator's command language: one command per line, for people and for scripts.
//   a N | b N | c N   barrier LS-A/B/C interrupted N hundredths (0..9, default 0) after the last tick
//   button K          ButtonReport (1 Break, 2 Cont., 4 Freigabe; any 0..127)
//   warn N            BarrierWarning (0 = A, 1 = B, 2 = C; any 0..127)
//   alarm             BarrierAlarm
//   role R            RoleReport (0..127)
//   tick [N]          N ticks at once (default 1)
//   silence S         send nothing for S seconds
//   wait S            run S seconds before the next command
//   wait-probe        hold the commands until the PC has probed (and been answered)
//   raw B...          any bytes 0..255, sent as they stand
//   version N         answer later probes with version N
//   status, help, quit
// A "#" starts a comment; blank lines do nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrt::devsim {

enum class ScriptKind {
    Nothing,
    Barrier,
    Button,
    Warn,
    Alarm,
    Role,
    Tick,
    Silence,
    Wait,
    WaitProbe,
    Raw,
    Version,
    Status,
    Help,
    Quit
};

struct ScriptCommand {
    ScriptKind Kind = ScriptKind::Nothing;
    int Barrier = 0; // 0 = LS-A, 1 = LS-B, 2 = LS-C
    int Value = 0;   // hundredths, button, barrier, role byte, tick count or version
    double Seconds = 0;
    std::vector<std::uint8_t> Bytes;
};

struct ParsedLine {
    bool Ok = false;
    ScriptCommand Command;
    std::string Error; // set when !Ok: what is wrong and what would be right
};

inline constexpr int kMaxTicksPerCommand = 100000;
inline constexpr double kMaxSeconds = 86400;

ParsedLine ParseScriptLine(std::string_view line);

// The command list for --help and the help command.
const char* ScriptHelpText();

} // namespace qrt::devsim
