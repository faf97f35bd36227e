/*
 * Formats a signed count of hundredths as scoreboard text with no leading zeros, and adds minutes
 * only in the minutes format and only from 60 seconds on.
 */
#include "feed/ShownTime.h"

#include <cstdio>

#include "engine/RunContext.h"

namespace qrt {

namespace {

std::string Hundredths(std::int64_t value, bool withMinutes) {
    const bool negative = value < 0;
    // The sign is split off first so that the division and the modulo both work on the magnitude.
    const std::int64_t v = negative ? -value : value;
    const std::int64_t seconds = v / 100;
    const auto hundredths = static_cast<int>(v % 100);
    char buf[40];
    // Worked numbers: 8345 in minutes format gives 83 seconds, so "1:23.45"; in seconds format it
    // gives "83.45"; -5 gives "-0.05".
    if (withMinutes && seconds >= 60)
        std::snprintf(buf, sizeof buf, "%s%lld:%02lld.%02d", negative ? "-" : "",
                      static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60), hundredths);
    else
        std::snprintf(buf, sizeof buf, "%s%lld.%02d", negative ? "-" : "", static_cast<long long>(seconds),
                      hundredths);
    return buf;
}

} // namespace

std::string ShownTime(std::int32_t hundredths, int timeFormat) {
    return Hundredths(hundredths, timeFormat == kTimeFormatMinutes);
}

} // namespace qrt
