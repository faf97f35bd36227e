#pragma once
// Command line of qrt7-devsim.

#include <span>
#include <string>
#include <string_view>

namespace qrt::devsim {

struct Options {
    std::string PortPath;  // serve this device instead of a new pseudo-terminal
    std::string PtyFile;   // write the served path into this file
    std::string LinkPath;  // symbolic link to the served path
    double Speed = 1.0;    // device clock factor: 10 gives 100 ticks per second
    bool Step = false;     // ticks only on the tick command
    int VersionByte = 1;   // IdentReport version 0..127
    double ReplyDelay = 0; // wall seconds before the probe is answered
    bool SilentProbe = false;
    std::string ScriptFile;
    bool Stay = false;   // keep serving after the script has ended
    bool Repeat = false; // run the script again whenever it has ended (its wait-probe lines once)
    std::string LogFile; // decoded traffic; standard error when empty
    std::string RawFile; // time-stamped bytes of both directions
    bool DisplayPort = false;
    int Baud = 19200;
    bool NoStdin = false;
    bool Verbose = false; // also log every tick
    bool Help = false;
};

struct ParsedOptions {
    bool Ok = false;
    Options Values;
    std::string Error;
};

inline constexpr double kMinSpeed = 0.01;
inline constexpr double kMaxSpeed = 1000;
inline constexpr double kMaxReplyDelay = 60;

ParsedOptions ParseOptions(std::span<const std::string_view> args); // without the program name
std::string HelpText();

} // namespace qrt::devsim
