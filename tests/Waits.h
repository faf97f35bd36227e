#pragma once
// Waiting in a test without a fixed sleep: a condition is polled until it holds or its deadline
// passes, so a loaded machine makes a test slower, not flaky.

#include <chrono>
#include <functional>
#include <thread>

namespace qrt::test {

// Polls `done` (every few milliseconds) until it holds or `seconds` pass; true when it holds.
inline bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace qrt::test
