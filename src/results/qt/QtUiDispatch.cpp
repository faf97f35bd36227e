#include "results/qt/QtUiDispatch.h"

#include <QMetaObject>

namespace qrt {

// Queues the work on context_, so it runs on the UI thread.
void QtUiDispatch::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

} // namespace qrt
