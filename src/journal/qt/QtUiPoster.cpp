/*
 * Runs posted tasks later on the thread of a Qt object.
 */
#include "journal/qt/QtUiPoster.h"

#include <QMetaObject>

namespace qrt {

void QtUiPoster::Post(std::function<void()> task) {
    // Queued, so the task never runs inside Post itself.
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

} // namespace qrt
