#pragma once
// Which device path stands behind COM1 to COM16. On Windows the names are COM1..COM16. On Linux the
// fixed table is
//     COM1-4   /dev/ttyS0-3      (built-in ports)
//     COM5-8   /dev/ttyUSB0-3    (USB serial adapters)
//     COM9-12  /dev/ttyACM0-3    (USB modem-class devices)
//     COM13-16 /dev/ttyUSB4-7    (further USB adapters)
// QRT701_COM<n> in the environment replaces entry n by any path (a pty of the device simulator,
// a udev alias). The environment is read once, when the table is made.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qrt {

enum class PortPlatform { Windows, Linux };

// Looks up one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

class PortTable {
public:
    static constexpr int kFirstCom = 1;
    static constexpr int kLastCom = 16;

    PortTable(PortPlatform platform, const EnvironmentLookup& environment);
    // The table of the platform the program was built for, with the process environment.
    static PortTable ForThisPlatform();

    // Empty for numbers outside 1..16.
    std::string PathFor(int com) const;
    // The COM number whose entry is this path, 0 when none is.
    int ComNumberFor(std::string_view path) const;
    bool IsOverridden(int com) const;

    static std::string DefaultPath(PortPlatform platform, int com);
    static std::string OverrideVariable(int com); // "QRT701_COM<n>"

private:
    std::array<std::string, kLastCom> paths_;
    std::array<bool, kLastCom> overridden_{};
};

std::optional<std::string> ProcessEnvironment(const std::string& name);

// A port as messages name it: "COM5 (/dev/ttyUSB0)"; the COM name alone where it is the path
// (Windows), the path alone where no COM number stands for it (com 0).
std::string PortLabel(int com, std::string_view path);

} // namespace qrt
