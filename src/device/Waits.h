#pragma once
// Waiting by the clock of the event pump. "With events" lets the event loop run (receive events,
// timer ticks and clicks may be handled inside); the busy wait does not.

#include <functional>

#include "engine/Ports.h"

namespace qrt {

// Lets events run until `seconds` have passed on the pump's clock or `done` holds, and tells whether
// `done` held. Events run at least once. When the deadline has passed, `drain` still takes what has
// already arrived (a reply waiting in the port's buffer while the process was stalled arrived in
// time, whatever the clock says), and `done` is asked once more.
inline bool WaitWithEvents(EventPump& pump, double seconds, const std::function<bool()>& done = {},
                           const std::function<void()>& drain = {}) {
    const double deadline = pump.NowSeconds() + seconds;
    for (;;) {
        pump.ProcessPendingEvents();
        if (done && done())
            return true;
        if (pump.NowSeconds() >= deadline)
            break;
    }
    if (!drain)
        return false;
    drain();
    pump.ProcessPendingEvents();
    return done && done();
}

} // namespace qrt
