/*
 * Posts a task from a second thread through QtUiPoster and checks that it runs only once the
 * application's event loop processes events, and then on the thread that owns the
 * QCoreApplication.
 */
#include "journal/qt/QtUiPoster.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace qrt {
namespace {

TEST(QtUiPoster, ATaskPostedFromAnotherThreadRunsOnTheUiThread) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QtUiPoster poster(&app);
    std::atomic<bool> done{false};
    std::thread::id ranOn;
    std::thread other([&] {
        poster.Post([&] {
            ranOn = std::this_thread::get_id();
            done = true;
        });
    });
    other.join();
    // The other thread has already been joined, so a false flag here shows that Post only queues
    // the task and does not run it.
    EXPECT_FALSE(done); // not before the event loop runs
    QDeadlineTimer deadline(5000);
    // Events are pumped in slices of up to 50 ms until the task has run or five seconds have
    // passed.
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(done);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

} // namespace
} // namespace qrt
