// Form5, the first-start splash: on an empty settings folder it shows while the bar runs to 300,
// with the hourglass, and is gone when the main window appears; a later start shows none.

#include <QProgressBar>
#include <QScreen>

#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

// Returns the first top-level widget whose object name matches, or null when none does; the tests
// use the null case to show that the splash has closed.
QWidget* TopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// Keeps what the splash showed while it was up, because once Start returns the splash is already
// closed and these fields are all that is left to check.
struct SplashFixture : WindowFixture {
    // What the hold showed, seen from inside it.
    bool seen = false;
    // Stays -1 until the bar reports a value; the first-start test expects it to reach 300, the
    // bar's maximum.
    int highest = -1;
    // Every value the bar reported, in order; read for the rising check and for the step across
    // 150.
    std::vector<int> values;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QRect geometry;
    bool mainWindowHidden = false;

    // Must be called before Start so the hook is in place while the splash is up. Each pump call
    // does nothing until Form5 exists; after that, `seen` makes every later call return at once,
    // so the checks run and the bar is connected only once.
    void WatchSplash() {
        machine.pump.onProcess = [this] {
            if (seen)
                return;
            QWidget* splash = TopLevel("Form5");
            if (splash == nullptr)
                return;
            seen = true;
            geometry = splash->geometry();
            // The splash comes first: the main window must still be hidden while it shows.
            mainWindowHidden = !window->isVisible();
            // With no override cursor set, `cursor` stays an arrow and the WaitCursor expectation
            // fails.
            if (const QCursor* c = QApplication::overrideCursor())
                cursor = c->shape();
            auto* bar = splash->findChild<QProgressBar*>(QStringLiteral("Bar1"));
            // An ASSERT here only leaves the lambda; `seen` is already true, so the test goes on
            // without the later checks.
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->minimum(), 0);
            EXPECT_EQ(bar->maximum(), 300);
            EXPECT_EQ(bar->geometry(), ui::TwipsRect(4020, 3060, 3015, 255));
            auto* welcome = splash->findChild<QLabel*>(QStringLiteral("Label1"));
            auto* patience = splash->findChild<QLabel*>(QStringLiteral("Label2"));
            ASSERT_NE(welcome, nullptr);
            ASSERT_NE(patience, nullptr);
            EXPECT_EQ(welcome->text(),
                      QStringLiteral("Willkommen beim Ersten Start des Arvex QRT7 Zeitmesssystems"));
            EXPECT_EQ(welcome->geometry(), ui::TwipsRect(4020, 1140, 2955, 915));
            EXPECT_TRUE(welcome->wordWrap());
            EXPECT_TRUE(welcome->font().bold());
            EXPECT_DOUBLE_EQ(welcome->font().pointSizeF(), 9.75);
            EXPECT_EQ(patience->text(), QStringLiteral("Bitte einen Moment Geduld..."));
            EXPECT_EQ(patience->geometry(), ui::TwipsRect(4020, 2160, 2955, 675));
            EXPECT_EQ(splash->findChild<QWidget*>(QStringLiteral("Image1"))->geometry(),
                      ui::TwipsRect(300, 300, 3480, 3855));
            // The bar is the connection's context, so the slot is dropped when the bar is
            // destroyed with the splash.
            QObject::connect(bar, &QProgressBar::valueChanged, bar, [this, splash](int v) {
                values.push_back(v);
                highest = std::max(highest, v);
                // One screenshot, taken when the bar first crosses 150 from below: for values 140
                // then 160, it is taken at 160. A first value of 150 takes none, because a
                // previous value is needed.
                if (v >= 150 && values.size() > 1 && values[values.size() - 2] < 150)
                    Screenshot(QStringLiteral("form5.png"), splash);
            });
        };
    }
};

TEST_F(SplashFixture, FirstStartShowsTheSplashWhileTheBarRunsToThreeHundred) {
    WatchSplash();
    // No settings are stored beforehand, so the program must report a first start.
    const auto outcome = Start("+c05");
    ASSERT_TRUE(outcome.FirstStart);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(mainWindowHidden);
    EXPECT_EQ(cursor, Qt::WaitCursor);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(geometry.size(), QSize(ui::Px(7245), ui::Px(4650)));
    // Centred on the primary screen: for a screen 1920 wide, the left edge is (1920 − width) / 2.
    EXPECT_EQ(geometry.topLeft(), QPoint(screen.left() + (screen.width() - geometry.width()) / 2,
                                         screen.top() + (screen.height() - geometry.height()) / 2));
    EXPECT_EQ(highest, 300);
    // Repeated values are allowed; the bar only must never go back.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Closed when the main window appears, the pointer an arrow again.
    EXPECT_EQ(TopLevel("Form5"), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SplashFixture, LaterStartShowsNoSplash) {
    // Writes the default settings, so the start that follows is not a first start.
    StoreDefaults();
    WatchSplash();
    const auto outcome = Start("+c05");
    EXPECT_FALSE(outcome.FirstStart);
    // The hook ran but never found a Form5 window.
    EXPECT_FALSE(seen);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace qrt::test_ui
