#include "results/LocalClock.h"

#include <ctime>

namespace qrt {

LocalDateTime LocalClock::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            // A leap second shows as :59 rather than :60.
            local.tm_sec > 59 ? 59 : local.tm_sec};
}

} // namespace qrt
