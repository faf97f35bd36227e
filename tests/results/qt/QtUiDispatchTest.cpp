/*
 * Checks QtUiDispatch with a real Qt event loop: work posted from a worker thread runs only once
 * the test thread processes events, on that thread and in the order posted. Work still queued when
 * the dispatch is destroyed never runs. The suite makes one process-wide QGuiApplication if none
 * exists yet, kept in statics so it outlives every test.
 */
#include "results/qt/QtUiDispatch.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

namespace qrt {
namespace {

class QtUiDispatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Another suite in the same binary may have made the application already, and Qt allows
        // only one.
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_results_qt";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
    // Lets the event loop run until the condition holds or two seconds have passed.
    template <class Condition> static bool RunEventsUntil(Condition done) {
        // Two seconds in all, with events processed in slices of up to 10 ms; the condition is
        // checked once more after the deadline.
        QDeadlineTimer deadline(2000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
};

TEST_F(QtUiDispatchTest, WorkPostedFromAnotherThreadRunsOnTheUiThreadInOrder) {
    QtUiDispatch dispatch;
    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnUiThread = true;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            dispatch.Post([&, i] {
                allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
                ran.push_back(i);
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty()); // nothing runs before the event loop does
    ASSERT_TRUE(RunEventsUntil([&] { return ran.size() == 5; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(allOnUiThread);
}

// Leaving the scope destroys the dispatch while its work is still queued; the processEvents below
// then finds nothing of it to run.
TEST_F(QtUiDispatchTest, WorkStillQueuedWhenTheDispatchGoesIsDropped) {
    bool ran = false;
    {
        QtUiDispatch dispatch;
        dispatch.Post([&] { ran = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace qrt
