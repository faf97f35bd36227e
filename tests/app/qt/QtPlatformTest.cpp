// The Qt platform adapters of the program: timers that are not pushed away by arming them again,
// the console rendering of the digits, and questions answered without a terminal.

#include "app/qt/QtPlatform.h"

#include <cstdio>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/console/ConsoleFrontEnd.h"
#include "results/UnsavedWarnings.h"

namespace qrt {
namespace {

QCoreApplication& App() {
    if (QCoreApplication::instance() == nullptr) { // another test of this program may have made it
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives until the process ends
    }
    return *QCoreApplication::instance();
}

TEST(QtTimers, ArmingARunningTimerAgainKeepsItsPeriod) {
    App();
    int ticks = 0;
    QtTimers timers([] {}, [&] { ++ticks; }, [] {});
    timers.SetInterval(TimerId::Timer2, 50);
    QElapsedTimer clock;
    clock.start();
    // Arming every 10 ms, as the byte interpreter would on every tick, must not hold the timer off.
    while (clock.elapsed() < 500) {
        timers.SetInterval(TimerId::Timer2, 50);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_GE(ticks, 1); // restarted on every arming it would never fire
    timers.SetInterval(TimerId::Timer2, 0);
    EXPECT_FALSE(timers.Active(TimerId::Timer2));
}

TEST(ConsoleView, DigitsAsTheDisplayShowsThem) {
    RunContext ctx;
    ctx.RunState = RunState::Run;
    ctx.RunTime = 8345;
    EXPECT_EQ(ConsoleView::DigitsText(ComputeTimeDisplay(ctx, false)), " 1:23.4 ");
    ctx.RunState = RunState::Err;
    EXPECT_EQ(ConsoleView::DigitsText(ComputeTimeDisplay(ctx, false)), "-- --.--");
}

TEST(ConsoleDialogs, WithoutATerminalNothingIsLost) {
    App();
    std::FILE* sink = std::tmpfile();
    {
        ConsoleOutput output(fileno(sink), fileno(sink));
        ConsoleDialogs dialogs(output, false);
        EXPECT_EQ(dialogs.Ask(kResetQuestion), "nn"); // the unsaved result stays
        EXPECT_EQ(dialogs.Ask(kTextQuestion), "jn");  // saved without a text
        EXPECT_FALSE(dialogs.Answer("ja"));
    }
    std::fclose(sink);
}

// From the main loop the end leaves the loop, so main returns and everything is torn down in order.
TEST(QtProcessControl, FromTheMainLoopTheLoopEnds) {
    App();
    QtEventPump pump;
    QtProcessControl process(pump);
    QTimer::singleShot(0, [&] { process.EndProcess(4); });
    EXPECT_EQ(QCoreApplication::exec(), 4);
    EXPECT_TRUE(process.Ended());
}

// Inside a wait the end is immediate: leaving the loops would let the waiting code go on as if it
// had been answered.
TEST(QtProcessControlDeathTest, InsideANestedLoopNothingResumes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            App();
            QtEventPump pump;
            QtProcessControl process(pump);
            QTimer::singleShot(0, [&] {
                QEventLoop question;
                QTimer::singleShot(0, [&] { process.EndProcess(3); });
                question.exec();
                std::exit(99); // the question's caller resumed
            });
            QCoreApplication::exec();
            std::exit(98);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            App();
            QtEventPump pump;
            QtProcessControl process(pump);
            QTimer::singleShot(0, [&] {
                QTimer::singleShot(0, [&] { process.EndProcess(5); });
                pump.ProcessPendingEvents(); // a search letting events run
                std::exit(99);
            });
            QCoreApplication::exec();
            std::exit(98);
        },
        ::testing::ExitedWithCode(5), "");
}

} // namespace
} // namespace qrt
