#include "ports/qt/QtUiDispatch.h"

#include <gtest/gtest.h>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace qrt {
namespace {

class QtUiDispatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_ports_qt";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    // Lets the event loop run until the condition holds or two seconds have passed.
    template <class Condition> static bool RunEventsUntil(Condition done) {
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

// The journal and the export writer post from their threads while the UI thread runs its loop. Each
// piece of work, and what it holds, is made on the worker and used and freed on the UI thread: the
// hand-over must order the two threads in a way ThreadSanitizer sees too (its test stage runs this).
TEST_F(QtUiDispatchTest, WorkPostedWhileTheLoopRunsIsHandedOverCleanly) {
    QtUiDispatch dispatch;
    constexpr int kPosts = 2000;
    std::vector<int> ran;
    ran.reserve(kPosts);
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i) {
            auto value = std::make_shared<int>(i); // freed wherever the work is freed
            dispatch.Post([&ran, value] { ran.push_back(*value); });
        }
    });
    ASSERT_TRUE(RunEventsUntil([&] { return ran.size() == kPosts; })) << ran.size();
    worker.join();
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

// The scoreboard's server runs on a worker's event loop; the UI thread posts to it while it runs.
TEST_F(QtUiDispatchTest, MovedToAWorkersLoopTheWorkRunsThereInOrder) {
    QThread loop;
    QtUiDispatch dispatch;
    dispatch.MoveTo(&loop);
    loop.start();
    constexpr int kPosts = 500;
    std::vector<int> ran; // touched only on the worker, read after its end
    bool allOnLoop = true;
    for (int i = 0; i < kPosts; ++i)
        dispatch.Post([&, value = std::make_shared<int>(i)] {
            allOnLoop = allOnLoop && QThread::currentThread() == &loop;
            ran.push_back(*value);
        });
    std::promise<void> last;
    dispatch.Post([&last] { last.set_value(); });
    ASSERT_EQ(last.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    loop.quit();
    loop.wait();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosts));
    for (int i = 0; i < kPosts; ++i)
        ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnLoop);
}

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
