// The remote links' switches in FrameB: clicked like any box, refused below two displays, and the
// status labels in their colours.

#include <QCheckBox>

#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

TEST_F(WindowFixture, RemoteSwitchesShowTheirLinksState) {
    StoreDefaults();
    Start("+c05 dc1");
    ASSERT_TRUE(Visible("Check73"));
    Click("Check75");
    EXPECT_FALSE(Find<QCheckBox>("Check75")->isChecked()) << "one display: the tick is taken back";
    program->SelectRow(ListId::Combo9, 2);
    Click("Check75");
    EXPECT_TRUE(Find<QCheckBox>("Check75")->isChecked());
    EXPECT_EQ(Text("lblremstat2"), QStringLiteral("suche"));
    EXPECT_EQ(Find<QLabel>("lblremstat2")->palette().color(QPalette::WindowText), QColor(255, 128, 0));
    Click("Check73");
    EXPECT_EQ(Text("lblremstat1"), QStringLiteral("suche"));
    Click("Check73");
    EXPECT_EQ(Text("lblremstat1"), QString()) << "off: the status is emptied";
    Screenshot(QStringLiteral("form1-remote-switches.png"), Find("FrameB"));
}

} // namespace
} // namespace qrt::test_ui
