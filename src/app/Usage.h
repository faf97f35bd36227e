#pragma once
// "--help" and "--version", which Linux programs answer on standard output instead of starting.
// Only these whole arguments count: the system's own tokens stand anywhere in the command line,
// and none of them is one of these.

#include <cstdint>
#include <string>
#include <string_view>

namespace qrt {

enum class InfoAsked : std::uint8_t { None, Help, Version };

// "--help" or "-h" anywhere among the arguments: Help; otherwise "--version": Version.
InfoAsked AskedForInfo(int argc, const char* const* argv);

enum class UsageOf : std::uint8_t { Window, Console };

// The usage text: what the program is, its command-line tokens in brief, the console's commands
// (for the console), the environment variables and the files.
std::string ProgramUsage(UsageOf program, std::string_view version);

// Prints the usage or "<program> <version>" on standard output when the arguments ask for it;
// true then, and the program ends without starting.
bool AnswerInfo(int argc, const char* const* argv, UsageOf program, std::string_view version);

} // namespace qrt
