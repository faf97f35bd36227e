#pragma once
// The UiDispatch port over the Qt event loop: posted work runs as a queued call on the thread that
// made this object (the UI thread). Work still queued when this object is destroyed is dropped.

#include <functional>

#include <QObject>

#include "results/UiDispatch.h"

namespace qrt {

class QtUiDispatch final : public UiDispatch {
public:
    QtUiDispatch() = default;
    QtUiDispatch(const QtUiDispatch&) = delete;
    QtUiDispatch& operator=(const QtUiDispatch&) = delete;

    void Post(std::function<void()> work) override;

private:
    QObject context_; // lives in the UI thread; its queued calls run there
};

} // namespace qrt
