/*
 * Parses the qrt7-devsim argument list into Options and builds the help text. ParseOptions walks
 * the arguments once: it splits "--name=value", sets flags directly and reads each valued option
 * from the same word or the next one. Number options are checked by the local converters against
 * the ranges from Options.h. It stops at the first error and returns Ok false with the message;
 * otherwise it returns Ok true with the filled values. A later occurrence of an option overwrites
 * an earlier one.
 */
#include "lib/Options.h"

#include <charconv>
#include <cmath>

#include "lib/ScriptCommand.h"

namespace qrt::devsim {
namespace {

// Accepts only a whole word that is a decimal number within [lo, hi]. from_chars must consume
// every character, so "2x", " 2" and "+2" fail, while "1e1" passes as 10. Infinity and NaN are
// rejected by isfinite, and out is left untouched on failure.
bool ToDouble(std::string_view text, double lo, double hi, double& out) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

// Same rule for integers. A value outside int's range makes from_chars report an error instead of
// wrapping.
bool ToInt(std::string_view text, int lo, int hi, int& out) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

// Leaves Ok false and Values at their defaults, so the caller reads only Error.
ParsedOptions Fail(std::string message) {
    ParsedOptions result;
    result.Error = std::move(message);
    return result;
}

} // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    ParsedOptions result;
    Options& o = result.Values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::string_view value;
        bool hasValue = false;
        const std::size_t eq = name.find('=');
        // Only long options are split at '=', so "-v=1" stays one unknown name. "--port=" yields
        // an empty value, which is rejected further down.
        if (name.starts_with("--") && eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // A flag written with a value, such as "--stay=1", returns false so the caller can report
        // it; otherwise the field is set. Repeating a flag only sets it again.
        const auto flag = [&](bool& target) {
            if (hasValue) {
                return false;
            }
            target = true;
            return true;
        };
        bool needsValue = true;
        // This list and the dispatch below must stay in step: a name listed here but not
        // dispatched falls into the last branch and sets Help.
        for (std::string_view bare : {"--step", "--silent-probe", "--stay", "--repeat", "--display-port",
                                      "--no-stdin", "--verbose", "-v", "--help", "-h"}) {
            if (name == bare) {
                needsValue = false;
            }
        }
        if (!needsValue) {
            bool ok = true;
            if (name == "--step") {
                ok = flag(o.Step);
            } else if (name == "--silent-probe") {
                ok = flag(o.SilentProbe);
            } else if (name == "--stay") {
                ok = flag(o.Stay);
            } else if (name == "--repeat") {
                ok = flag(o.Repeat);
            } else if (name == "--display-port") {
                ok = flag(o.DisplayPort);
            } else if (name == "--no-stdin") {
                ok = flag(o.NoStdin);
            } else if (name == "--verbose" || name == "-v") {
                ok = flag(o.Verbose);
            } else {
                ok = flag(o.Help);
            }
            if (!ok) {
                return Fail(std::string(name) + " takes no value");
            }
            continue;
        }
        bool known = false;
        // A name in neither list is rejected. A word not starting with '-' is reported as a stray
        // positional argument.
        for (std::string_view valued : {"--port", "--pty-file", "--link", "--script", "--log", "--raw",
                                        "--speed", "--version-byte", "--reply-delay", "--baud"}) {
            if (name == valued) {
                known = true;
            }
        }
        if (!known) {
            return Fail(name.starts_with("-")
                            ? "unknown option '" + std::string(name) + "' (try --help)"
                            : "unexpected argument '" + std::string(name) + "' (try --help)");
        }
        // Without '=' the next word is the value, whatever it looks like. So "--log -v" logs into
        // a file named -v rather than turning on verbose.
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                return Fail(std::string(name) + " needs a value");
            }
            value = args[++i];
        }
        if (name == "--port") {
            o.PortPath = value;
        } else if (name == "--pty-file") {
            o.PtyFile = value;
        } else if (name == "--link") {
            o.LinkPath = value;
        } else if (name == "--script") {
            o.ScriptFile = value;
        } else if (name == "--log") {
            o.LogFile = value;
        } else if (name == "--raw") {
            o.RawFile = value;
        } else if (name == "--speed") {
            // The message spells out the same bounds as kMinSpeed and kMaxSpeed.
            if (!ToDouble(value, kMinSpeed, kMaxSpeed, o.Speed)) {
                return Fail("--speed needs a factor from 0.01 to 1000, not '" + std::string(value) + "'");
            }
        } else if (name == "--version-byte") {
            if (!ToInt(value, 0, 127, o.VersionByte)) {
                return Fail("--version-byte needs 0..127, not '" + std::string(value) + "'");
            }
        } else if (name == "--reply-delay") {
            if (!ToDouble(value, 0, kMaxReplyDelay, o.ReplyDelay)) {
                return Fail("--reply-delay needs seconds from 0 to 60, not '" + std::string(value) + "'");
            }
        } else if (name == "--baud") {
            int baud = 0;
            // The range check only guards the parse. After it, only the five listed rates pass, so
            // 4800 or 230400 fail. o.Baud is written only after both checks.
            if (!ToInt(value, 1, 4000000, baud) ||
                (baud != 9600 && baud != 19200 && baud != 38400 && baud != 57600 && baud != 115200)) {
                return Fail("--baud needs 9600, 19200, 38400, 57600 or 115200, not '" + std::string(value) +
                            "'");
            }
            o.Baud = baud;
        }
        // Reached after the value has already been stored, but returning Fail discards it. Empty
        // values for the number options have already failed their conversion, so this catches
        // empty paths such as "--script=" or an empty next argument.
        if (value.empty()) {
            return Fail(std::string(name) + " needs a non-empty value");
        }
    }
    result.Ok = true;
    return result;
}

// Joins the option text, the script command list from ScriptHelpText and the exit statuses, which
// match kExitOk, kExitPortFailed and kExitUsage in DevsimRunner.h.
std::string HelpText() {
    std::string text =
        "qrt7-devsim: simulated timing device for QRT701 on a pseudo-terminal or a serial port.\n"
        "\n"
        "Usage: qrt7-devsim [options]\n"
        "The first line on standard output is the path the PC program has to open, e.g.\n"
        "  qrt7-devsim --link /tmp/qrt-device &\n"
        "  QRT701_COM3=/tmp/qrt-device qrt701\n"
        "\n"
        "Options:\n"
        "  --port PATH         serve this serial device instead of a new pseudo-terminal\n"
        "  --baud N            line speed for --port (9600 19200 38400 57600 115200; default 19200)\n"
        "  --pty-file FILE     also write the served path into FILE (removed at exit)\n"
        "  --link PATH         make PATH a symbolic link to the served path (removed at exit)\n"
        "  --speed F           device clock factor 0.01..1000 (10: 100 ticks per second); also\n"
        "                      applies to the seconds of wait and silence\n"
        "  --step              no ticks of its own: ticks only on the command 'tick N'\n"
        "  --version-byte N    hardware version sent in IdentReport 255 N (0..127, default 1)\n"
        "  --reply-delay S     answer the probe after S wall-clock seconds (default 0)\n"
        "  --silent-probe      never answer the probe\n"
        "  --display-port      act as the display modules on their own port: decode 2 ... 3\n"
        "                      frames, send no ticks and no answers\n"
        "  --script FILE       read commands from FILE instead of standard input; the simulator\n"
        "                      ends after the last one\n"
        "  --stay              keep serving after the script has ended\n"
        "  --repeat            run the script again each time it has ended; its wait-probe lines\n"
        "                      only the first time (a session that goes on as long as the PC runs)\n"
        "  --no-stdin          do not read commands from standard input\n"
        "  --log FILE          log the decoded traffic into FILE instead of standard error\n"
        "  --raw FILE          dump every byte of both directions with time stamps into FILE\n"
        "  -v, --verbose       also log every tick\n"
        "  -h, --help          this text\n"
        "\n"
        "The device sends TickReport 248 t every 100 ms (t = 0, 10, ..., 90), answers the\n"
        "probe 255 with IdentReport 255 v and logs what the PC sends: SetTime, ReleaseTime, State,\n"
        "Light, Roles, Probe and display frames as the modules show them ('frame: [ 1:23.4s]').\n"
        "Bytes that fit no message are logged as 'skipped'. Closing the port on the PC side is\n"
        "fine: the simulator keeps serving until quit, SIGINT or SIGTERM. End of standard input\n"
        "only stops reading it.\n"
        "\n";
    text += ScriptHelpText();
    text += "\nExit status: 0 after quit, end of script or a signal; 1 when the port cannot be served;\n"
            "2 for a bad command line, an unreadable script or an unwritable log file.\n";
    return text;
}

} // namespace qrt::devsim
