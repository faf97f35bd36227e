// The quick help PicH: a right press on an element with a tag shows what it does, when it can be
// used and a miniature of it; the release hides it; the right button never operates the element.
// "&Hilfe" explains this with the left button too and then stays until "Schließen".

#include "help/QuickHelp.h"

#include <QComboBox>
#include <QFontMetrics>

#include "ui/PanelFixture.h"
#include "ui/QuickHelpPanel.h"

namespace qrt::test_ui {
namespace {

// Fixture for the quick help tests. SetUp stores the default settings, starts the program with
// "+c05" and waits until the window is visible. The ASSERT in SetUp stops the test before its body
// if the window never appears, so every test can rely on PicH and its labels existing.
struct QuickHelpTest : PanelWindow {
    void SetUp() override {
        StoreDefaults();
        Start("+c05");
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    }
    // The function text as the program composed it (the label may hold break chances in a path).
    QString FunctionText() { return Text("lblhlp1").remove(QChar(0x200B)).replace(QChar('\n'), QChar('\r')); }
    // Checks each of the five miniatures, always in this fixed order, for visibility within
    // Picture6. A comparison with a one-element list therefore also proves that the other four are
    // hidden.
    QStringList ShownMiniatures() {
        QStringList shown;
        for (const char* name : {"unicmd", "unichk", "uniopt", "unicmb", "unipic"})
            if (Find(name)->isVisibleTo(Find("Picture6")))
                shown << QString::fromLatin1(name);
        return shown;
    }
    // Returns null when no QuickHelpPanel named PicH exists; the table test asserts on that before
    // using it.
    ui::QuickHelpPanel* Panel() { return window->findChild<ui::QuickHelpPanel*>(QStringLiteral("PicH")); }
};

TEST_F(QuickHelpTest, SaveExplainsItselfWithTheExportPathWithoutSaving) {
    auto* save = Ensure<QPushButton>("Command12", "&Save", "PicA", QRect(4500, 1380, 855, 375));
    int clicks = 0;
    // Counts the clicks so that the end of the test can prove the right press and release never
    // clicked Save.
    QObject::connect(save, &QPushButton::clicked, [&] { ++clicks; });
    Press(save, Qt::RightButton);
    ASSERT_TRUE(Visible("PicH"));
    // The export path is appended exactly as the program holds it. FunctionText strips the
    // zero-width spaces the label may carry as break chances, so a long path still compares equal.
    EXPECT_EQ(FunctionText(),
              QStringLiteral("Speichert alle Messergebnisse und den Text im Eingabefeld in der Datei: ") +
                  QString::fromStdString(program->ResultSettings().ExportPath));
    EXPECT_EQ(Text("Label14_14"), QStringLiteral("Funktion:"));
    EXPECT_EQ(Text("Label14_15"), QStringLiteral("Betätigung:"));
    EXPECT_TRUE(Visible("Label14_15"));
    EXPECT_EQ(Text("lblhlp2"), QStringLiteral("Nach einem Lauf und eventuellen Eingaben im Textfeld"));
    // Save's function text is short and a usage line is shown, so the label takes the short
    // height. The role and source label tests expect the full height when the usage line is
    // hidden.
    EXPECT_EQ(Find("lblhlp1")->height(), ui::Px(kHelpFunctionHeightShort));
    EXPECT_EQ(ShownMiniatures(), QStringList{QStringLiteral("unicmd")});
    EXPECT_EQ(Text("unicmd"), QStringLiteral("&Save"));
    // The miniature copies the size of the pressed element, here 855 by 375 in the units given to
    // Ensure.
    EXPECT_EQ(Find("unicmd")->size(), save->size());
    // Command24, "Schließen", appears only for the help that "&Hilfe" opens with the left button.
    EXPECT_FALSE(Find("Command24")->isVisibleTo(Find("PicH")));
    EXPECT_FALSE(Find("Picture6")->isEnabled());
    Screenshot(QStringLiteral("pich-save.png"), Find("FrameA"));
    Release(save, Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(save->isDown());
    // The export file not existing proves the right button did not save.
    EXPECT_FALSE(fs::exists(program->ResultSettings().ExportPath));
}

TEST_F(QuickHelpTest, BarrierLabelShowsTheCurrentRoleAndTheRoleColumn) {
    auto* label = Ensure<QLabel>("Label1_15", "LS-B:", "FrameB", QRect(2400, 90, 600, 195));
    program->ClickRoleLabel(Barrier::B, kRoleStart); // LS-B: stop, now also start
    // Precondition: after the click, barrier B (index 1) holds both roles; the text checked below
    // names both.
    ASSERT_TRUE(program->Context().BarrierRoles[1].Start && program->Context().BarrierRoles[1].Stop);
    Press(label, Qt::RightButton);
    ASSERT_TRUE(Visible("PicH"));
    // The sentence about the current role follows a line break, which FunctionText turns into
    // '\r'.
    EXPECT_TRUE(FunctionText().endsWith(
        QStringLiteral("\rZur Zeit ist Lichtschranke 'B' als Start- und Stopp-Lichtschranke konfiguriert.")))
        << FunctionText().toStdString();
    EXPECT_TRUE(
        FunctionText().startsWith(QStringLiteral("Konfiguriert Lichtschranke 'B' als Start,- Re-Start")));
    EXPECT_EQ(ShownMiniatures(), QStringList{QStringLiteral("unipic")});
    EXPECT_EQ(Text("unipicRole_0"), QStringLiteral("(Re-)Start"));
    EXPECT_EQ(Text("unipicRole_1"), QStringLiteral("Stopp"));
    EXPECT_EQ(Text("unipicRole_2"), QStringLiteral("Zw-Zeit"));
    EXPECT_FALSE(Visible("Label14_15"));
    EXPECT_EQ(Find("lblhlp1")->height(), ui::Px(kHelpFunctionHeightFull));
    Screenshot(QStringLiteral("pich.png"), Find("FrameA"));
    Release(label, Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));
    // The right press did not change the role.
    EXPECT_TRUE(program->Context().BarrierRoles[1].Start);
}

TEST_F(QuickHelpTest, SourceBoxLabelHasNoMiniatureAndTheFullHeight) {
    // Label1_12 and Label1_5 are pressed only after Check71 has been switched on.
    Switch(CheckId::Check71, true);
    Press(Find("Label1_12"), Qt::RightButton);
    ASSERT_TRUE(Visible("PicH"));
    EXPECT_TRUE(ShownMiniatures().isEmpty());
    EXPECT_EQ(Find("lblhlp1")->height(), ui::Px(kHelpFunctionHeightFull));
    EXPECT_FALSE(Visible("Label14_15"));
    EXPECT_FALSE(Visible("lblhlp2"));
    EXPECT_TRUE(FunctionText().startsWith(QStringLiteral("Angabe zur Quelle des Display-Remote-Programms.")));
    Release(Find("Label1_12"), Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));

    // A list's label shows the list miniature; a check box its own caption, ticked.
    Press(Find("Label1_5"), Qt::RightButton);
    EXPECT_EQ(ShownMiniatures(), QStringList{QStringLiteral("unicmb")});
    EXPECT_EQ(Find<QComboBox>("unicmb")->currentText(), QStringLiteral("Auswahl"));
    EXPECT_EQ(Text("lblhlp2"), QStringLiteral("NACH RÜCKSPRACHE MIT ARVEX ZEITMESSUNG"));
    Release(Find("Label1_5"), Qt::RightButton);
    auto* check10 = Find<QCheckBox>("Check10");
    Press(check10, Qt::RightButton);
    EXPECT_EQ(ShownMiniatures(), QStringList{QStringLiteral("unichk")});
    EXPECT_EQ(Text("unichk"), QStringLiteral("Zwischenzeit(en)"));
    EXPECT_TRUE(Checked("unichk"));
    EXPECT_EQ(Find("unichk")->width(), check10->width());
    Screenshot(QStringLiteral("pich-check.png"), Find("FrameA"));
    Release(check10, Qt::RightButton);
    // The right press and release left the box unticked, both on screen and in the stored
    // settings.
    EXPECT_FALSE(check10->isChecked()); // not operated
    EXPECT_FALSE(program->ResultSettings().Check10);
}

// Label1_18 has no quick help: neither the press nor the release shows PicH, and PicJ, shown after
// Command29, stays visible.
TEST_F(QuickHelpTest, DisplaysLabelShowsNothing) {
    Switch(CheckId::Check71, true);
    Click("Command29");
    Press(Find("Label1_18"), Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));
    Release(Find("Label1_18"), Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));
    EXPECT_TRUE(Visible("PicJ"));
}

TEST_F(QuickHelpTest, HelpButtonExplainsWithEitherButton) {
    auto* hilfe = Ensure<QPushButton>("Command13", "&Hilfe", "PicA", QRect(5400, 1380, 735, 375));
    // A left click on "&Hilfe" opens the help that stays, with "Schließen" shown, until Command24
    // is clicked.
    QTest::mouseClick(hilfe, Qt::LeftButton);
    ASSERT_TRUE(Visible("PicH"));
    EXPECT_TRUE(Visible("Command24"));
    EXPECT_EQ(Text("Command24"), QStringLiteral("Schließen"));
    EXPECT_FALSE(Visible("Label14_15"));
    EXPECT_EQ(FunctionText(),
              QStringLiteral("Für jedes Bedienungselement erhalten Sie eine Schnell-Hilfe, solange Sie "
                             "mit der rechten Maus-Taste auf den Titel des Elements klicken."));
    EXPECT_EQ(ShownMiniatures(), QStringList{QStringLiteral("unicmd")});
    Screenshot(QStringLiteral("pich-hilfe.png"), Find("FrameA"));
    Click("Command24");
    EXPECT_FALSE(Visible("PicH"));

    // A right press on the same button gives the passing help instead: there is no close button,
    // and the release hides it.
    Press(hilfe, Qt::RightButton);
    ASSERT_TRUE(Visible("PicH"));
    EXPECT_FALSE(Visible("Command24"));
    EXPECT_EQ(Text("lblhlp2"), QStringLiteral("Jederzeit"));
    Release(hilfe, Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));

    // The explanation that stays goes with any right release on an element.
    QTest::mouseClick(hilfe, Qt::LeftButton);
    ASSERT_TRUE(Visible("PicH"));
    Switch(CheckId::Check71, true);
    // The panel opened meanwhile does not cover the help.
    const QObjectList stacking = Find("FrameA")->children();
    // Sibling widgets are stacked in the order of their parent's children, so PicH must come after
    // PicB to be drawn above it.
    EXPECT_GT(stacking.indexOf(Find("PicH")), stacking.indexOf(Find("PicB")));
    // A right release on Check09, with no press before it, is enough to close the help that stays.
    Release(Find("Check09"), Qt::RightButton);
    EXPECT_FALSE(Visible("PicH"));
}

TEST_F(QuickHelpTest, EveryTagHasAFunctionTextThatFitsThePanel) {
    ui::QuickHelpPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    auto* function = Find<QLabel>("lblhlp1");
    auto* usage = Find<QLabel>("lblhlp2");
    // Each tag is shown directly with no element. Its wrapped text is measured in the label's font
    // and width, with a height of 10000 so that boundingRect reports the full height the text
    // needs.
    for (const HelpEntry& entry : HelpTable()) {
        panel->ShowQuickHelp(std::string(entry.Tag), nullptr);
        ASSERT_TRUE(Visible("PicH")) << entry.Tag;
        EXPECT_FALSE(function->text().isEmpty()) << entry.Tag;
        const QRect needed =
            QFontMetrics(function->font())
                .boundingRect(QRect(0, 0, function->width(), 10000), Qt::TextWordWrap, function->text());
        EXPECT_LE(needed.height(), function->height()) << entry.Tag << " is cut off";
        EXPECT_LE(needed.width(), function->width()) << entry.Tag;
        // The usage text is measured as a single line, and only for tags that show it.
        if (usage->isVisibleTo(panel)) {
            EXPECT_LE(QFontMetrics(usage->font()).horizontalAdvance(usage->text()), usage->width())
                << entry.Tag;
        }
    }
    // The tag "off" hides the panel.
    panel->ShowQuickHelp("off", nullptr);
    EXPECT_FALSE(Visible("PicH"));
}

TEST_F(QuickHelpTest, WideCheckBoxMiniatureStartsAtTheLeftEdge) {
    // A box wider than its usual miniature: the copy takes the same width and is placed at x 0 of
    // its parent.
    auto* wide = Ensure<QCheckBox>("CheckSP", "DEMO", "FrameB", QRect(90, 60, 2400, 255));
    Press(wide, Qt::RightButton);
    ASSERT_TRUE(Visible("unichk"));
    EXPECT_EQ(Find("unichk")->x(), 0);
    EXPECT_EQ(Find("unichk")->width(), wide->width());
    Release(wide, Qt::RightButton);
}

} // namespace
} // namespace qrt::test_ui
