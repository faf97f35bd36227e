// The audience window on a real X server with two screens side by side (run-on-two-screens.sh): a
// 1440 x 900 laptop screen at the left and a 1920 x 1080 beamer at the right. "rechts" from the
// laptop fills the beamer, with the 16:10 design centred between black bars; "links" from the beamer
// fills the laptop; nothing beside the main screen puts the window off-screen; moving the main window
// to the other screen moves the audience window along. What the X server shows is grabbed from its
// screen and saved to be looked at.

#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "ui/Form4.h"
#include "ui/SecondMonitor.h"
#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

const QRect kLaptop(0, 0, 1440, 900);
const QRect kBeamer(1440, 0, 1920, 1080);

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

// How many pixels of the colour the picture holds in the given columns (every fourth pixel).
int Count(const QImage& image, const QColor& colour, int fromX, int toX) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = std::max(0, fromX); x < std::min(toX, image.width()); x += 4)
            if (Near(image.pixelColor(x, y), colour))
                ++n;
    return n;
}

const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

struct TwoScreens : WindowFixture {
    QScreen* laptop = nullptr;
    QScreen* beamer = nullptr;
    int tick = 0;

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this under run-on-two-screens.sh";
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->geometry() == kLaptop)
                laptop = s;
            if (s->geometry() == kBeamer)
                beamer = s;
        }
        ASSERT_NE(laptop, nullptr);
        ASSERT_NE(beamer, nullptr);
        StoreDefaults();
        Start("+c05 cd00");
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    }

    ui::Form4& Monitor() { return window->findChild<ui::SecondMonitor*>()->Window(); }

    void MoveMainWindowTo(QScreen* screen) {
        window->move(screen->geometry().topLeft() + QPoint(100, 100));
        ASSERT_TRUE(WaitFor([&] { return window->windowHandle()->screen() == screen; }))
            << "the main window stays on " << window->windowHandle()->screen()->name().toStdString();
    }
    // The window's place as the X server has it, not only as asked for.
    bool Fills(QScreen* screen) {
        ui::Form4& f = Monitor();
        return f.isVisible() && f.geometry() == screen->geometry() && f.windowHandle() != nullptr &&
               f.windowHandle()->screen() == screen &&
               f.mapToGlobal(QPoint(0, 0)) == screen->geometry().topLeft();
    }
    // What the screen shows, once the digits are painted there.
    QImage Shown(QScreen* screen) {
        QImage image;
        WaitFor([&] {
            image = screen->grabWindow(0).toImage();
            return Count(image, kYellow, 0, image.width()) > 100;
        });
        return image;
    }
    void Run(int ticks) {
        TypeText("ANNA");
        program->ClickCheck(CheckId::Chksf204, true);
        std::array<bool, kAddonSlots> on{};
        on[3] = true;
        program->Assign(assign::Addons{on});
        program->ApplyPanelLayout();
        program->ClickCheck(CheckId::Chksf301, true);
        Feed({248, 0, 232, 4, 248, 10, 250, 15});
        tick = 10;
        for (int i = 0; i < ticks; ++i) {
            tick = (tick + 10) % 100;
            Feed({248, tick});
        }
    }
};

TEST_F(TwoScreens, RechtsFromTheLaptopFillsTheBeamerWithTheDesignCentred) {
    MoveMainWindowTo(laptop);
    Click("Option1_1");
    Click("Check79");
    ASSERT_TRUE(WaitFor([&] { return Fills(beamer); }));
    // 1920 x 1080 holds the design 1.2 times: full height, 96 black columns at either side.
    EXPECT_DOUBLE_EQ(Monitor().Fit().Scale, 1.2);
    EXPECT_EQ(Monitor().Area()->geometry(), QRect(96, 0, 1728, 1080));

    Run(835); // 1:23.4 while running
    QImage shown = Shown(beamer);
    ASSERT_EQ(shown.size(), QSize(1920, 1080));
    shown.save(ArtifactsDir() + QStringLiteral("/form4-6dig.png"));
    // The bars are black from top to bottom (every fourth pixel of 96 columns and 1080 rows).
    EXPECT_EQ(Count(shown, kBlack, 0, 96), 24 * 270);
    EXPECT_EQ(Count(shown, kBlack, 1824, 1920), 24 * 270);
    EXPECT_GT(Count(shown, kRed, 96, 1824), 100); // "Arvex Zeitmessung"
    // Nothing of it on the laptop's screen, beside the main window with its own yellow digits.
    QImage onLaptop = laptop->grabWindow(0).toImage();
    {
        QPainter cover(&onLaptop);
        cover.fillRect(window->frameGeometry().translated(-laptop->geometry().topLeft()), Qt::black);
    }
    EXPECT_EQ(Count(onLaptop, kYellow, 0, 1440), 0);

    // The five-digit layout in the same place.
    Click("Check78");
    ASSERT_TRUE(WaitFor([&] { return Fills(beamer); }));
    ASSERT_TRUE(WaitFor([&] { return Monitor().findChild<QWidget*>("Picture2")->isVisible(); }));
    QCoreApplication::processEvents();
    Shown(beamer).save(ArtifactsDir() + QStringLiteral("/form4-5dig.png"));
}

TEST_F(TwoScreens, LinksFromTheBeamerFillsTheLaptop) {
    MoveMainWindowTo(beamer);
    Click("Check78");
    ASSERT_TRUE(WaitFor([&] { return Fills(laptop); }));
    EXPECT_DOUBLE_EQ(Monitor().Fit().Scale, 1.0);
    EXPECT_EQ(Monitor().Area()->geometry(), QRect(0, 0, 1440, 900));
    Run(457);
    Shown(laptop).save(ArtifactsDir() + QStringLiteral("/form4-5dig-laptop.png"));
}

TEST_F(TwoScreens, NoScreenOnThatSideLeavesItOffScreen) {
    MoveMainWindowTo(laptop);
    Click("Check79");
    ASSERT_TRUE(WaitFor([&] { return Monitor().isVisible(); }));
    EXPECT_EQ(Monitor().geometry(), QRect(-1440, 0, 1440, 900));
    MoveMainWindowTo(beamer);
    Click("Option1_1");
    EXPECT_EQ(Monitor().geometry(), QRect(3360, 0, 1440, 900));
}

TEST_F(TwoScreens, FollowsTheMainWindowToTheOtherScreen) {
    MoveMainWindowTo(laptop);
    Click("Option1_1");
    Click("Check79");
    ASSERT_TRUE(WaitFor([&] { return Fills(beamer); }));
    // The operator drags the main window onto the beamer: right of it there is nothing.
    MoveMainWindowTo(beamer);
    ASSERT_TRUE(WaitFor([&] { return Monitor().geometry() == QRect(3360, 0, 1440, 900); }));
    Click("Option1_0");
    ASSERT_TRUE(WaitFor([&] { return Fills(laptop); }));
    // And back: "links" of the laptop is nothing, the beamer is free again.
    MoveMainWindowTo(laptop);
    ASSERT_TRUE(WaitFor([&] { return Monitor().geometry() == QRect(-1440, 0, 1440, 900); }));
    Click("Option1_1");
    ASSERT_TRUE(WaitFor([&] { return Fills(beamer); }));
}

} // namespace
} // namespace qrt::test_ui
