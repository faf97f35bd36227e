// Form2 "Programm Information": opened by a right press on the display, its rows for demo mode, for
// no port at all and for a device on COM3; a snapshot; Esc and "Sch&ließen" close it; the web link.

#include "ui/InfoDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "ui/UiFixture.h"

namespace qrt::test_ui {
namespace {

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every address handed to the handler, in the order it arrived.
    QList<QUrl> opened;
public slots:
    // A slot, because QDesktopServices::setUrlHandler calls the handler by its name and with a
    // QUrl argument.
    void Open(const QUrl& url) { opened.push_back(url); }
};

struct InfoDialogFixture : WindowFixture {
    // The right press at (2, 2) on PicA opens the dialog; the QPointer turns null once the dialog
    // is deleted, which the closing tests wait for. EXPECT is used because an ASSERT cannot stand
    // in a function that returns a value.
    QPointer<QDialog> Open() {
        QTest::mousePress(Find("PicA"), Qt::RightButton, {}, QPoint(2, 2));
        QPointer<QDialog> info = window->findChild<QDialog*>(QStringLiteral("Form2"));
        EXPECT_TRUE(info);
        return info;
    }
    // A missing label is recorded as a failure and reads as an empty string, so the test goes on
    // to the next row.
    QString Row(QDialog* info, const char* name) {
        auto* label = info->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label != nullptr ? label->text() : QString();
    }
    // Unlike Row, a missing label records nothing and gives an invalid QColor, which then fails
    // the comparison at the caller.
    QColor Colour(QDialog* info, const char* name) {
        auto* label = info->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->palette().color(QPalette::WindowText) : QColor();
    }
    // The captions and the fixed rows that are the same in every mode; row 3 is only checked to be
    // non-empty.
    void ExpectCaptions(QDialog* info) {
        const char* captions[] = {"Software:", "Programm:",        "Version:",           "Copyrights:",
                                  "Internet:", "Com-Port Status:", "Connection Status:", "Aktueller Modus:"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Row(info, ("Label1_" + std::to_string(i)).c_str()), QString::fromUtf8(captions[i]));
        EXPECT_EQ(Row(info, "Label2_0"),
                  QStringLiteral("Steuersoftware für Arvex Zeitmessanlagen Hardware-V3"));
        EXPECT_EQ(Row(info, "Label2_1"), QStringLiteral("Typ RUNA-07"));
        EXPECT_EQ(Row(info, "Label2_2"), QStringLiteral("3.40.00"));
        EXPECT_FALSE(Row(info, "Label2_3").isEmpty());
        EXPECT_EQ(Row(info, "Label7"), QStringLiteral("Arvex-Zeitmessung"));
    }
};

TEST_F(InfoDialogFixture, ConnectedOnCom3WithVersion12) {
    // The device answers on the path for COM3; the single tick fed after the start makes the
    // connection rows read as connected, with the device's 12 shown as V1.012.
    machine.devices["/dev/missing-QRT701_COM3"] = FakeDevice{true, true, 0.02, 12, {}};
    StoreDefaults();
    Start("+c03");
    Feed({248, 0});
    auto info = Open();
    ASSERT_TRUE(info);
    ExpectCaptions(info);
    EXPECT_EQ(Row(info, "Label2_5"), QStringLiteral("Mit Hardware verbunden auf com3"));
    EXPECT_EQ(Row(info, "Label2_6"), QStringLiteral("Verbindung mit Hardware V1.012"));
    EXPECT_EQ(Row(info, "Label2_7"), QStringLiteral("Warten auf Freigabe"));
    EXPECT_TRUE(WaitFor([&] { return info->isVisible(); }));
    Screenshot(QStringLiteral("form2.png"), info);
}

TEST_F(InfoDialogFixture, DemoModeAndNoPort) {
    // With no device at all and port 0 chosen, the port rows and the mode row all report that
    // there is no interface.
    machine.devices.clear();
    StoreDefaults();
    Start("+c00");
    auto info = Open();
    ASSERT_TRUE(info);
    EXPECT_EQ(Row(info, "Label2_5"), QStringLiteral("Keine Schnittstelle verfügbar"));
    EXPECT_EQ(Row(info, "Label2_6"), QStringLiteral("Keine Verbindung"));
    EXPECT_EQ(Row(info, "Label2_7"), QStringLiteral("Keine Schnittstelle verfügbar"));
    info->close();
    // close() deletes the dialog, so the QPointer goes null; the next Open must find a new one.
    ASSERT_TRUE(WaitFor([&] { return info.isNull(); }));

    // Demo mode replaces both port rows with DEMO-MODE even though there is still no port.
    program->ClickCheck(CheckId::CheckSP, true); // "DEMO"
    info = Open();
    ASSERT_TRUE(info);
    ExpectCaptions(info);
    EXPECT_EQ(Row(info, "Label2_5"), QStringLiteral("DEMO-MODE"));
    EXPECT_EQ(Row(info, "Label2_6"), QStringLiteral("DEMO-MODE"));
    EXPECT_EQ(Row(info, "Label2_7"), QStringLiteral("Warten auf Freigabe"));
}

TEST_F(InfoDialogFixture, LooksAndStandsAsDescribed) {
    StoreDefaults();
    Start("+c05");
    auto info = Open();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size(), QSize(ui::Px(7545), ui::Px(4635)));
    EXPECT_TRUE(info->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(info->windowType(), Qt::Tool); // not in the task bar
    EXPECT_FALSE(info->isModal());
    EXPECT_EQ(info->palette().color(QPalette::Window), QColor(224, 224, 224));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the primary screen across, and centred down but raised by 500 twips.
    EXPECT_EQ(info->x(), screen.left() + (screen.width() - info->width()) / 2);
    EXPECT_EQ(info->y(), screen.top() + (screen.height() - info->height()) / 2 - ui::Px(500));

    // Tops in twips, 360 apart, except the gap from 1680 to 2640 where the link at 1740 and the
    // two dash lines at 2040 and 2280 sit.
    const int tops[] = {240, 600, 960, 1320, 1680, 2640, 3000, 3360};
    for (int i = 0; i < 8; ++i) {
        auto* caption = info->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(i));
        auto* value = info->findChild<QLabel*>(QStringLiteral("Label2_%1").arg(i));
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(caption->pos(), QPoint(ui::Px(240), ui::Px(tops[i]))) << i;
        EXPECT_EQ(value->y(), ui::Px(tops[i])) << i;
        EXPECT_TRUE(caption->font().bold());
        EXPECT_DOUBLE_EQ(caption->font().pointSizeF(), 9.75);
        // Rows 0 to 3 are black values from 1560, rows 5 to 7 red values from 2760; row 4 is
        // skipped here because its value is the link Label7 checked below.
        if (i <= 3) {
            EXPECT_EQ(value->geometry().left(), ui::Px(1560));
            EXPECT_EQ(value->width(), ui::Px(5775));
            EXPECT_EQ(Colour(info, qPrintable(value->objectName())), QColor(0, 0, 0));
        } else if (i >= 5) {
            EXPECT_EQ(value->geometry().left(), ui::Px(2760));
            EXPECT_EQ(value->width(), ui::Px(4575));
            EXPECT_EQ(Colour(info, qPrintable(value->objectName())), QColor(255, 0, 0));
        }
    }
    // Row 4's value is the blue link, pointing hand, at 2700, 1740.
    auto* link = info->findChild<QLabel*>(QStringLiteral("Label7"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->pos(), QPoint(ui::Px(2700), ui::Px(1740)));
    EXPECT_EQ(Colour(info, "Label7"), QColor(0, 0, 255));
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    for (const char* name : {"Label3_0", "Label3_1"}) {
        EXPECT_EQ(Row(info, name), QString(94, QChar('-')));
        EXPECT_EQ(Colour(info, name), QColor(0, 0, 255));
    }
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("Label3_0"))->y(), ui::Px(2040));
    EXPECT_EQ(info->findChild<QLabel*>(QStringLiteral("Label3_1"))->y(), ui::Px(2280));
    auto* close = info->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Sch&ließen"));
    EXPECT_EQ(close->geometry(), ui::TwipsRect(3360, 3840, 1095, 375));
    // The stream stops at the first failed check, so the message explains the missing line.
    EXPECT_EQ(info->findChild<QWidget*>(QStringLiteral("MqttInfo")), nullptr)
        << "no publisher, no broker's line";
}

TEST_F(InfoDialogFixture, EscAndSchliessenCloseItAndTheNextOpeningIsFresh) {
    StoreDefaults();
    Start("+c05 cd00");
    auto info = Open();
    ASSERT_TRUE(info);
    ASSERT_TRUE(WaitFor([&] { return info->isVisible(); }));
    // A snapshot: a later change does not reach the open dialog.
    program->ClickButton(ButtonId::Command2);
    EXPECT_EQ(Row(info, "Label2_7"), QStringLiteral("Warten auf Freigabe"));
    // Esc closes the dialog just as Sch&ließen does, and both delete it.
    QTest::keyClick(info, Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([&] { return info.isNull(); }));

    info = Open();
    ASSERT_TRUE(info);
    EXPECT_EQ(Row(info, "Label2_7"), QStringLiteral("Warten auf Start"));
    QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return info.isNull(); }));
}

TEST_F(InfoDialogFixture, TheLinkOpensTheWebAddress) {
    UrlCatcher catcher;
    // Sends https addresses that QDesktopServices would open to the catcher's Open slot instead of
    // the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    StoreDefaults();
    Start("+c05");
    auto info = Open();
    ASSERT_TRUE(info);
    QTest::mouseClick(info->findChild<QLabel*>(QStringLiteral("Label7")), Qt::LeftButton);
    // Unset before the assertions, so a failing ASSERT cannot leave the handler in place for later
    // tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://www.qrt701.localhost")));
}

// WebUrl puts https in front of a bare host, keeps a scheme that is given, and makes an empty QUrl
// from blank text.
TEST(InfoDialogWebUrl, HttpsWhereNoSchemeIsGiven) {
    EXPECT_EQ(ui::InfoDialog::WebUrl("www.example.de"), QUrl(QStringLiteral("https://www.example.de")));
    EXPECT_EQ(ui::InfoDialog::WebUrl("http://example.de/x"), QUrl(QStringLiteral("http://example.de/x")));
    EXPECT_EQ(ui::InfoDialog::WebUrl("  "), QUrl());
}

} // namespace
} // namespace qrt::test_ui

#include "InfoDialogTest.moc"
