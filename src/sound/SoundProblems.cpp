#include "sound/SoundProblems.h"

namespace qrt {

bool SoundProblems::Report(std::string_view path) {
    // Only a path's first report changes the notice. The name shown is the part after the last
    // slash or backslash.
    if (!reported_.emplace(path).second)
        return false;
    const auto slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    notice_ = std::string(kUnplayableSoundHead) + "\n" + std::string(name);
    return true;
}

} // namespace qrt
