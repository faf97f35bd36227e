#pragma once
// Waiting by the clock of the event pump. "With events" lets the event loop run (receive events,
// timer ticks and clicks may be handled inside); the busy wait does not.

#include <functional>

#include "engine/Ports.h"

namespace qrt {

// Lets events run until `seconds` have passed on the pump's clock or `done` holds. Events run at
// least once, so a reply already waiting is always handled.
inline void WaitWithEvents(EventPump& pump, double seconds, const std::function<bool()>& done = {}) {
    const double deadline = pump.NowSeconds() + seconds;
    do {
        pump.ProcessPendingEvents();
        if (done && done())
            return;
    } while (pump.NowSeconds() < deadline);
}

} // namespace qrt
