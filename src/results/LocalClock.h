#pragma once
// The computer's local date and time.

#include "results/ResultPorts.h"

namespace qrt {

class LocalClock final : public ResultClock {
public:
    LocalDateTime Now() override;
};

} // namespace qrt
