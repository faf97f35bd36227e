#pragma once
// Hands work from another thread back to the UI thread, where all program state lives. The
// program implements it over the Qt event loop (ports/qt/QtUiDispatch.h); tests run the posted
// work when they choose to.

#include <functional>

namespace qrt {

class UiDispatch {
public:
    virtual ~UiDispatch() = default;
    // May be called from any thread. The work runs later on the UI thread, in the order posted.
    // Work posted after the event loop has ended may never run; callers must not rely on it for
    // anything but telling the UI.
    virtual void Post(std::function<void()> work) = 0;
};

} // namespace qrt
