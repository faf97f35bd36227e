// The main window as a whole: it appears at the end of the start-up, borderless, at the size and
// place the program computed, and routes the operator's way out through the program.

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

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

// "+l": the window sees the space bar before the focused control, which still gets it. Keys come
// from the platform window, as the X server's do; two presses in one burst of input count twice,
// and a key the focused control passes on to its parents counts once.
TEST_F(WindowFixture, SpaceBarStartsAndStopsTheRunAndStillReachesTheFocusedControl) {
    StoreDefaults();
    Start("+c05 cd00 +l -w");
    QWindow* keys = window->windowHandle();
    ASSERT_NE(keys, nullptr);
    auto* text1 = Find<QLineEdit>("Text1");
    ASSERT_NE(text1, nullptr);

    Feed({248, 0, 232, 4, 248, 10});
    ASSERT_EQ(program->Context().RunState, RunState::Fre);
    text1->setFocus();
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_EQ(program->Context().RunState, RunState::Run);
    EXPECT_EQ(text1->text(), QStringLiteral(" "));

    // Reset, release, then start and stop in one burst.
    program->ClickButton(ButtonId::Command1);
    Feed({248, 20, 232, 4, 248, 30});
    ASSERT_EQ(program->Context().RunState, RunState::Fre);
    QTest::keyClick(keys, Qt::Key_Space);
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_EQ(program->Context().RunState, RunState::Fin);

    // The run panel takes no keys: the space travels on to the window and still counts once.
    program->ClickButton(ButtonId::Command1);
    Feed({248, 40, 232, 4, 248, 50});
    ASSERT_EQ(program->Context().RunState, RunState::Fre);
    Find("PicA")->setFocus();
    QTest::keyClick(keys, Qt::Key_Space);
    EXPECT_EQ(program->Context().RunState, RunState::Run);
}

// Closing the window from outside (the window manager) is "X" with its question.
TEST_F(WindowFixture, ClosingFromOutsideAsksAndCancelKeepsTheProgram) {
    StoreDefaults();
    Start("+c05");
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    bool asked = false;
    QTimer::singleShot(0, [&] {
        WaitFor([&] { return QApplication::activeModalWidget() != nullptr; });
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->windowTitle() == QStringLiteral("PROGRAMM BEENDEN") &&
                box->text() == QStringLiteral("Möchten Sie die aktuelle Konfiguration speichern ?") &&
                box->defaultButton() == box->button(QMessageBox::Cancel);
        box->button(QMessageBox::Cancel)->click();
    });
    window->close();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(process.ended, 0);
    EXPECT_FALSE(program->Ending());
}

} // namespace
} // namespace qrt::test_ui
