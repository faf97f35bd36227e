// The Qt platform adapters of the program: timers that are not pushed away by arming them again,
// the console rendering of the digits, and questions answered without a terminal.

#include "app/qt/QtPlatform.h"

#include <cstdio>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/console/ConsoleFrontEnd.h"
#include "results/UnsavedWarnings.h"

namespace qrt {
namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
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
    ConsoleDialogs dialogs(sink, false);
    EXPECT_EQ(dialogs.Ask(kResetQuestion), "nn"); // the unsaved result stays
    EXPECT_EQ(dialogs.Ask(kTextQuestion), "jn");  // saved without a text
    EXPECT_FALSE(dialogs.Answer("ja"));
    std::fclose(sink);
}

} // namespace
} // namespace qrt
