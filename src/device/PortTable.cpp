/*
 * Holds one device path for each of COM1..COM16. The constructor starts every entry from the
 * platform default and replaces it by a non-empty environment value, marking that entry
 * overridden. Lookups by number index com-1 and answer empty or false outside 1..16. ComNumberFor
 * searches by path instead. The table is not changed after construction.
 */
#include "device/PortTable.h"

#include <cstdlib>

namespace qrt {

PortTable::PortTable(PortPlatform platform, const EnvironmentLookup& environment) {
    for (int com = kFirstCom; com <= kLastCom; ++com) {
        auto& path = paths_[static_cast<std::size_t>(com - 1)];
        path = DefaultPath(platform, com);
        // Without a lookup, every entry keeps its default and none counts as overridden.
        if (!environment)
            continue;
        // An empty value is treated as unset: opening "" could never succeed.
        if (auto value = environment(OverrideVariable(com)); value && !value->empty()) {
            path = *value;
            overridden_[static_cast<std::size_t>(com - 1)] = true;
        }
    }
}

PortTable PortTable::ForThisPlatform() {
#ifdef _WIN32
    return PortTable(PortPlatform::Windows, ProcessEnvironment);
#else
    return PortTable(PortPlatform::Linux, ProcessEnvironment);
#endif
}

std::string PortTable::PathFor(int com) const {
    if (com < kFirstCom || com > kLastCom)
        return {};
    return paths_[static_cast<std::size_t>(com - 1)];
}

int PortTable::ComNumberFor(std::string_view path) const {
    // When two entries hold the same path (an override equal to another default), the lowest COM
    // number wins.
    for (int com = kFirstCom; com <= kLastCom; ++com)
        if (paths_[static_cast<std::size_t>(com - 1)] == path)
            return com;
    return 0;
}

bool PortTable::IsOverridden(int com) const {
    return com >= kFirstCom && com <= kLastCom && overridden_[static_cast<std::size_t>(com - 1)];
}

std::string PortTable::DefaultPath(PortPlatform platform, int com) {
    if (com < kFirstCom || com > kLastCom)
        return {};
    if (platform == PortPlatform::Windows)
        return "COM" + std::to_string(com);
    // Four groups of four. For example, COM10 gives i = 9, group 2 and inGroup 1, so /dev/ttyACM1.
    // COM14 gives group 3, so /dev/ttyUSB5 (4 + 1).
    const int i = com - 1;
    const int inGroup = i % 4;
    switch (i / 4) {
    case 0:
        return "/dev/ttyS" + std::to_string(inGroup);
    case 1:
        return "/dev/ttyUSB" + std::to_string(inGroup);
    case 2:
        return "/dev/ttyACM" + std::to_string(inGroup);
    default:
        return "/dev/ttyUSB" + std::to_string(4 + inGroup);
    }
}

std::string PortTable::OverrideVariable(int com) {
    return "QRT701_COM" + std::to_string(com);
}

std::string PortLabel(int com, std::string_view path) {
    if (com <= 0)
        return std::string(path);
    std::string label = "COM" + std::to_string(com);
    // On Windows the default path is the COM name itself, so "COM5" is not followed by "(COM5)".
    if (path != label)
        label += " (" + std::string(path) + ")";
    return label;
}

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str()))
        return std::string(value);
    return std::nullopt;
}

} // namespace qrt
