#include "ports/qt/QtUiDispatch.h"

#include <QCoreApplication>
#include <QEvent>

namespace qrt {

namespace {
QEvent::Type RunPosted() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
} // namespace

QtUiDispatch::QtUiDispatch() = default;

QtUiDispatch::~QtUiDispatch() = default;

void QtUiDispatch::Post(std::function<void()> work) {
    QEvent* event = nullptr;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        // Made under the lock: the UI thread reads and frees it after it has taken the lock.
        event = new QEvent(RunPosted());
    }
    QCoreApplication::postEvent(&receiver_, event);
}

void QtUiDispatch::MoveTo(QThread* thread) {
    receiver_.moveToThread(thread);
}

bool QtUiDispatch::Receiver::event(QEvent* event) {
    std::function<void()> work;
    bool ours = false;
    {
        // The lock before the event is read: it was made under the lock on the poster's thread.
        std::lock_guard lock(owner_.mutex_);
        ours = event->type() == RunPosted();
        if (ours && !owner_.queue_.empty()) {
            work = std::move(owner_.queue_.front());
            owner_.queue_.pop_front();
        }
    }
    if (!ours)
        return QObject::event(event);
    if (work)
        work(); // may let events run: later work then runs inside, in order
    return true;
}

} // namespace qrt
