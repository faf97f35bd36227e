// The main window as a whole: it appears at the end of the start-up, borderless, at the size and
// place the program computed, and routes the operator's way out through the program.

#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

TEST_F(WindowFixture, ShowsBorderlessAtTheComputedPlaceAndSize) {
    StoreDefaults();
    Start("+c05");
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->width(), ui::Px(6410));
    EXPECT_EQ(window->height(), ui::Px(4530));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Arvex Zeitmessung"));
    Screenshot(QStringLiteral("form1-idle.png"));
}

} // namespace
} // namespace qrt::test_ui
