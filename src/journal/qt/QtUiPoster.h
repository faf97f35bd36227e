#pragma once
// Posts tasks to the thread of a Qt object (the UI thread for the application object or the main
// window). The object must outlive every caller of Post; a task still queued when the object is
// deleted is dropped by Qt.

#include <QObject>

#include "journal/JournalWriter.h"

namespace qrt {

class QtUiPoster final : public UiPoster {
public:
    explicit QtUiPoster(QObject* context) : context_(context) {}
    void Post(std::function<void()> task) override;

private:
    QObject* context_;
};

} // namespace qrt
