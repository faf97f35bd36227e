// Qt's own texts in the German window: the standard buttons of a message box and the context menu
// of a text box read German with the translations both programs install, whatever the locale.

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "app/qt/QtTranslations.h"
#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

// What a menu entry reads, without its accelerator mark and its shortcut.
QStringList EntryTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return texts;
}

struct QtTextsTest : ::testing::Test {
    QLocale before;
    QtTextsTest() {
        App();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // a system in English
    }
    ~QtTextsTest() override {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(before);
    }
};

TEST_F(QtTextsTest, MessageBoxButtonsAndTheTextBoxMenuReadGerman) {
    const QStringList installed = InstallGermanQtTexts(*QCoreApplication::instance());
    ASSERT_TRUE(installed.contains(QStringLiteral("qtbase_de")))
        << "no qtbase_de.qm in " << QtTranslationFolders().join(QStringLiteral(", ")).toStdString()
        << " (Debian: qt6-translations-l10n)";

    QMessageBox box(QMessageBox::Question, QStringLiteral("QRT701"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Abbrechen"));

    QLineEdit edit;
    edit.setText(QStringLiteral("Text"));
    edit.selectAll();
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = EntryTexts(*menu);
    for (const char* entry : {"Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren", "Einfügen",
                              "Löschen", "Alles auswählen"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(entry)))
            << entry << " not in: " << texts.join(QStringLiteral(" | ")).toStdString();
}

} // namespace
} // namespace qrt::test_ui
