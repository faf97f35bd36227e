#pragma once
// A time as a reader expects it on a scoreboard: without leading zeros, minutes only from one
// minute on ("1:23.45", "9.87", "-0.05"; "83.45" in the seconds format).

#include <cstdint>
#include <string>

namespace qrt {

std::string ShownTime(std::int32_t hundredths, int timeFormat);

} // namespace qrt
