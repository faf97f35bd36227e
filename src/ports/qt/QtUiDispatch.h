#pragma once
// The UiDispatch port over the Qt event loop: posted work runs on the thread that made this object
// (the UI thread) or the one it was moved to, one piece per event, in the order posted. Work still queued when this object is
// destroyed is dropped.
//
// The work itself waits in a queue of our own under a mutex; the event only says "one more". So the
// hand-over from the worker to the UI thread is ordered by that mutex, which ThreadSanitizer sees,
// and not only by Qt's own locking inside its (uninstrumented) event queue. With the work inside a
// queued call, the poster's thread could free the call after the UI thread had run it, ordered only
// by a reference count in Qt's library.

#include <deque>
#include <functional>
#include <mutex>

#include <QObject>
#include <QThread>

#include "ports/UiDispatch.h"

namespace qrt {

class QtUiDispatch final : public UiDispatch {
public:
    QtUiDispatch();
    ~QtUiDispatch() override;
    QtUiDispatch(const QtUiDispatch&) = delete;
    QtUiDispatch& operator=(const QtUiDispatch&) = delete;

    void Post(std::function<void()> work) override;
    // From now on the work runs on `thread` (a worker's event loop); before that thread starts.
    void MoveTo(QThread* thread);

private:
    // Lives in the UI thread (or the one moved to); each of its events runs the oldest queued work.
    class Receiver final : public QObject {
    public:
        explicit Receiver(QtUiDispatch& owner) : owner_(owner) {}
        bool event(QEvent* event) override;

    private:
        QtUiDispatch& owner_;
    };

    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    Receiver receiver_{*this}; // last: its pending events go before the queue does
};

} // namespace qrt
