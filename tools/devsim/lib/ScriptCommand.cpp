/*
 * Parses one line of the simulator's command language into a ScriptCommand, for script files and
 * standard input alike. ParseScriptLine strips a '#' comment, splits the rest into words and
 * matches the first word against the barrier letters, the one-value commands, tick, silence and
 * wait, raw, and the commands that take no value. Each argument's count and range is checked. The
 * result is either Ok with the command or an error message; a blank or comment-only line is Ok
 * with a default command. ScriptHelpText describes the same language for the help output.
 */
#include "lib/ScriptCommand.h"

#include <charconv>
#include <cmath>

namespace qrt::devsim {
namespace {

// Splits on spaces, tabs and carriage returns, so lines from files with CRLF endings parse the
// same. Runs of separators produce no empty words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        if (end > i) {
            words.push_back(line.substr(i, end - i));
        }
        i = end;
    }
    return words;
}

// The whole word must be a decimal integer in [lo, hi], so "+3" and "3x" fail. value is left
// untouched on failure.
bool ToInt(std::string_view word, int lo, int hi, int& value) {
    int v = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end || v < lo || v > hi) {
        return false;
    }
    value = v;
    return true;
}

// Accepts seconds from 0 to kMaxSeconds. Non-finite results fail, so "inf" and "nan" are rejected.
bool ToSeconds(std::string_view word, double& value) {
    double v = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < 0 || v > kMaxSeconds) {
        return false;
    }
    value = v;
    return true;
}

ParsedLine Fail(std::string message) {
    ParsedLine result;
    result.Error = std::move(message);
    return result;
}

ParsedLine Done(ScriptCommand command) {
    ParsedLine result;
    result.Ok = true;
    result.Command = std::move(command);
    return result;
}

// Commands of the form "name N" with one data value.
ParsedLine OneValue(ScriptKind kind, const std::vector<std::string_view>& words, int lo, int hi,
                    std::string_view what) {
    // Built before the check, even on success. For example, "role" gives "role needs a role byte
    // 0..127".
    const std::string usage = std::string(words[0]) + " needs " + std::string(what) + " " +
                              std::to_string(lo) + ".." + std::to_string(hi);
    int v = 0;
    if (words.size() != 2 || !ToInt(words[1], lo, hi, v)) {
        return Fail(usage);
    }
    ScriptCommand command;
    command.Kind = kind;
    command.Value = v;
    return Done(command);
}

} // namespace

ParsedLine ParseScriptLine(std::string_view line) {
    // Everything after the first '#' is dropped, even in the middle of what would be a value.
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) {
        line = line.substr(0, hash);
    }
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
        return Done(ScriptCommand{});
    }
    const std::string_view name = words[0];
    ScriptCommand command;

    // The barrier index is the letter's offset: a is 0, b is 1, c is 2. A missing N leaves h at 0,
    // so "c" means barrier 2 at 0 hundredths.
    if (name == "a" || name == "b" || name == "c") {
        int h = 0;
        if (words.size() > 2 || (words.size() == 2 && !ToInt(words[1], 0, 9, h))) {
            return Fail(std::string(name) +
                        " needs the hundredths after the last tick, 0..9 (use raw for other bytes)");
        }
        command.Kind = ScriptKind::Barrier;
        command.Barrier = name[0] - 'a';
        command.Value = h;
        return Done(command);
    }
    if (name == "button") {
        return OneValue(ScriptKind::Button, words, 0, 127, "a button code (1 Break, 2 Cont., 4 Freigabe)");
    }
    if (name == "warn") {
        return OneValue(ScriptKind::Warn, words, 0, 127, "a barrier number (0 A, 1 B, 2 C)");
    }
    if (name == "role") {
        return OneValue(ScriptKind::Role, words, 0, 127, "a role byte");
    }
    if (name == "version") {
        return OneValue(ScriptKind::Version, words, 0, 127, "a version byte");
    }
    if (name == "tick") {
        // A bare tick means one tick. An explicit count must be 1..kMaxTicksPerCommand, so "tick
        // 0" fails.
        if (words.size() == 1) {
            command.Kind = ScriptKind::Tick;
            command.Value = 1;
            return Done(command);
        }
        return OneValue(ScriptKind::Tick, words, 1, kMaxTicksPerCommand, "a tick count");
    }
    if (name == "silence" || name == "wait") {
        double s = 0;
        if (words.size() != 2 || !ToSeconds(words[1], s)) {
            return Fail(std::string(name) + " needs seconds, e.g. " + std::string(name) + " 1.5");
        }
        // Both commands share the seconds rule; only the kind differs.
        command.Kind = name == "wait" ? ScriptKind::Wait : ScriptKind::Silence;
        command.Seconds = s;
        return Done(command);
    }
    if (name == "raw") {
        if (words.size() < 2) {
            return Fail("raw needs bytes 0..255, e.g. raw 250 43");
        }
        command.Kind = ScriptKind::Raw;
        // Every word must be a byte. The first bad word fails the whole line, and none of the
        // bytes are kept.
        for (std::size_t i = 1; i < words.size(); ++i) {
            int b = 0;
            if (!ToInt(words[i], 0, 255, b)) {
                return Fail("raw: '" + std::string(words[i]) + "' is not a byte 0..255");
            }
            command.Bytes.push_back(static_cast<std::uint8_t>(b));
        }
        return Done(command);
    }
    // Commands without arguments; "exit" is another spelling of quit.
    const struct {
        std::string_view Name;
        ScriptKind Kind;
    } kBare[] = {{"alarm", ScriptKind::Alarm}, {"status", ScriptKind::Status},
                 {"help", ScriptKind::Help},   {"quit", ScriptKind::Quit},
                 {"exit", ScriptKind::Quit},   {"wait-probe", ScriptKind::WaitProbe}};
    for (const auto& bare : kBare) {
        if (name == bare.Name) {
            if (words.size() != 1) {
                return Fail(std::string(name) + " takes no value");
            }
            command.Kind = bare.Kind;
            return Done(command);
        }
    }
    // Names are matched exactly, so "Quit" or "TICK" end up here.
    return Fail("unknown command '" + std::string(name) + "' (try help)");
}

const char* ScriptHelpText() {
    return "Commands (one per line; '#' starts a comment):\n"
           "  a N, b N, c N  LS-A/B/C interrupted N hundredths (0..9, default 0) after the last tick:\n"
           "                 sends 250/251/252, last tick value + N (a 3 after tick 40: 250 43)\n"
           "  button K       ButtonReport 232 K (1 Break, 2 Cont., 4 Freigabe)\n"
           "  warn N         BarrierWarning 243 N (0 = LS-A, 1 = LS-B, 2 = LS-C)\n"
           "  alarm          BarrierAlarm 253\n"
           "  role R         RoleReport 233 R (bits 2-3 barrier 0/4/8, bits 0-1 role 0 none 1 start 2 stop)\n"
           "  tick [N]       N ticks at once (default 1); the only ticks in --step mode\n"
           "  silence S      send nothing for S seconds (the tick counter keeps running; probe answers\n"
           "                 are lost); the next command runs afterwards\n"
           "  wait S         let S seconds pass before the next command\n"
           "  wait-probe     hold the next commands until the PC has sent a probe and it has been\n"
           "                 answered (a script's way to wait for the PC to connect)\n"
           "  raw B...       any bytes 0..255, sent together as they stand\n"
           "  version N      answer later probes with IdentReport 255 N\n"
           "  status         show what the PC has set (state, light, roles, times, last frame)\n"
           "  help           this list\n"
           "  quit           end the simulator\n"
           "Seconds are device seconds: with --speed F they pass F times faster.\n";
}

} // namespace qrt::devsim
