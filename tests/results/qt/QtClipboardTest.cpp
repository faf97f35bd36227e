/*
 * Checks QtClipboard on the real Qt clipboard: UTF-8 bytes arrive as the matching Unicode text,
 * and Clear followed by an empty SetText leaves no text behind. The suite creates a
 * QGuiApplication once if none exists, in statics so it lasts for the whole process.
 */
#include "results/qt/QtClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace qrt {
namespace {

class QtClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QGuiApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_results_qt";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
};

TEST_F(QtClipboardTest, SetTextPutsTheUtf8LineOnTheClipboard) {
    QtClipboard clipboard;
    clipboard.Clear();
    clipboard.SetText("K\xC3\xA4the \t65,43");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Käthe \t65,43"));
}

TEST_F(QtClipboardTest, ClearThenEmptyTextLeavesAnEmptyClipboard) {
    QtClipboard clipboard;
    clipboard.SetText("old");
    clipboard.Clear();
    clipboard.SetText("");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

} // namespace
} // namespace qrt
