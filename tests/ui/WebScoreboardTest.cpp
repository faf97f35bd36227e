// The live scoreboard in the window: "Anzeige im Netz" in PicB opens it to the network at once (on
// the loopback address here), stores the choice and the token, and shows the address with its QR
// code; the information dialog shows the address; the quick help explains the box.

#include <map>

#include <QCheckBox>
#include <QDialog>
#include <QTcpServer>

#include "help/QuickHelp.h"
#include "ui/InfoDialog.h"
#include "ui/PanelFixture.h"
#include "ui/WebLanBox.h"
#include "web/qt/WebService.h"

namespace qrt::test_ui {
namespace {

// Runs a real web service on a free loopback port beside the window. Every key the service stores
// is recorded in `stored`, so the tests can read back the choice and the token it keeps.
struct WebScoreboardTest : PanelWindow {
    void SetUp() override {
        StoreDefaults();
        web::WebConfig config;
        QTcpServer probe;
        // Port 0 lets the system pick a free port; the probe is closed again so the service can
        // listen on that same port.
        probe.listen(QHostAddress::LocalHost, 0);
        config.Port = probe.serverPort();
        probe.close();
        config.LanAddress = "127.0.0.1"; // tests listen on loopback only
        service = std::make_unique<web::WebService>(
            program->Feed(), config,
            [this](std::string_view key, std::string_view value) { stored[std::string(key)] = std::string(value); });
        // The web service is attached to the window before the program starts.
        window->AttachWeb(*service);
        Start("+c05");
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
        service->Start("");
        // WaitFor runs the event loop for up to five seconds until the service reports that it is
        // listening.
        ASSERT_TRUE(WaitFor([&] { return service->Listening(); }));
    }
    void TearDown() override {
        // The base fixture's destructor resets `window` again, which does nothing on an empty
        // pointer.
        window.reset(); // the window's parts before the service they show
        service.reset();
    }
    // Null until the address window has been created, which is why each wait checks for null
    // before isVisible.
    QWidget* ShareWindow() { return window->findChild<QWidget*>(QStringLiteral("FormWeb")); }

    std::unique_ptr<web::WebService> service;
    // Reading a key that was never written through operator[] inserts it and yields an empty
    // string.
    std::map<std::string, std::string> stored;
};

TEST_F(WebScoreboardTest, AnzeigeImNetzOpensTheNetworkAtOnceAndShowsTheAddressWithItsQrCode) {
    Switch(CheckId::Check71, true);
    auto* box = Find<QCheckBox>("CheckWeb");
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Anzeige im Netz"));
    EXPECT_FALSE(box->isChecked());
    // The first row under "Endzeit" while "Geschwindigk." is hidden.
    EXPECT_EQ(box->geometry().top(), ui::Px(915));
    EXPECT_EQ(box->geometry().left(), Find("Check11")->geometry().left());

    // Click first asserts that the box is visible and enabled, then clicks its centre.
    Click("CheckWeb");
    EXPECT_TRUE(service->Lan());
    EXPECT_EQ(stored["WebLan"], "1");
    // The token is kept here so the address and the overlay link can be compared against it after
    // more clicks.
    const std::string token = stored["WebToken"];
    EXPECT_TRUE(web::IsWellFormedToken(token));
    ASSERT_TRUE(WaitFor([&] { return ShareWindow() != nullptr && ShareWindow()->isVisible(); }))
        << "switched on, the address appears for the spectators";
    const QString url = Text("LabWebUrl");
    // %1 becomes the service's port and %2 the stored token.
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:%1/?token=%2").arg(service->Port()).arg(QString::fromStdString(token)));
    auto* qr = ShareWindow()->findChild<QLabel*>(QStringLiteral("LabWebQr"));
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->isVisible());
    EXPECT_GT(qr->pixmap().width(), 200) << "large enough to scan from the screen";
    EXPECT_TRUE(Text("LabWebOverlay").endsWith("/overlay?token=" + QString::fromStdString(token)));
    EXPECT_TRUE(box->isChecked());
    Screenshot(QStringLiteral("picb-web.png"), Find("FrameA"));
    ShareWindow()->grab().save(ArtifactsDir() + QStringLiteral("/web-share.png"));

    // Off again: loopback only, no QR code (a phone cannot reach this computer's own address).
    Click("CheckWeb");
    EXPECT_FALSE(service->Lan());
    EXPECT_EQ(stored["WebLan"], "0");
    // The label changes later than the click, so the test waits. The empty check stops an empty
    // label from passing against an empty Url().
    ASSERT_TRUE(WaitFor([&] { return Text("LabWebUrl") == service->Url() && !service->Url().isEmpty(); }));
    EXPECT_EQ(Text("LabWebUrl"), QStringLiteral("http://127.0.0.1:%1/").arg(service->Port()));
    EXPECT_FALSE(qr->isVisible());
}

TEST_F(WebScoreboardTest, WithoutAFreeRowInPicBTheSwitchIsInTheAddressWindow) {
    // Demo mode shows both frames, so Check12 and Check13 take the rows the box would need.
    program->StartDemoMode(); // shows both frames, and with them "Geschwindigk." and "Strafzeit"
    program->ApplyPanelLayout();
    Switch(CheckId::Check71, true);
    ASSERT_TRUE(Visible("Check12"));
    ASSERT_TRUE(Visible("Check13"));
    auto* box = Find<QCheckBox>("CheckWeb");
    EXPECT_FALSE(box->isVisible()) << "no row is left for it; it overlaps nothing";
    Screenshot(QStringLiteral("picb-demo-web.png"), Find("FrameA"));

    window->ShowWebShare();
    auto* inWindow = Find<QCheckBox>("CheckWebShare");
    ASSERT_TRUE(inWindow->isVisible());
    // Clicked directly rather than through Click, which would also assert that the box is visible
    // and enabled.
    QTest::mouseClick(inWindow, Qt::LeftButton, {}, inWindow->rect().center());
    EXPECT_TRUE(service->Lan());
    EXPECT_EQ(stored["WebLan"], "1");
    // The hidden PicB box follows the switch in the address window.
    EXPECT_TRUE(box->isChecked()) << "one switch, shown in both places";
    EXPECT_TRUE(WaitFor([&] { return Text("LabWebUrl").contains("?token="); }));
}

TEST_F(WebScoreboardTest, TheInformationDialogShowsTheAddress) {
    // A right press at (2,2) on PicA opens the information dialog Form2 as a child of the window.
    QTest::mousePress(Find("PicA"), Qt::RightButton, {}, QPoint(2, 2));
    auto* info = window->findChild<QDialog*>(QStringLiteral("Form2"));
    ASSERT_NE(info, nullptr);
    auto* address = info->findChild<QLabel*>(QStringLiteral("LabWebAddress"));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->text(), service->Url());
    EXPECT_TRUE(address->isVisible());
    // The whole address must fit in the label's width without being cut off.
    EXPECT_LE(address->fontMetrics().horizontalAdvance(address->text()), address->width());
    info->grab().save(ArtifactsDir() + QStringLiteral("/form2-web.png"));
    auto* qrLink = info->findChild<QLabel*>(QStringLiteral("LabWebQrLink"));
    ASSERT_NE(qrLink, nullptr);
    // Clicking the link in the dialog opens the address window.
    QTest::mouseClick(qrLink, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return ShareWindow() != nullptr && ShareWindow()->isVisible(); }));
}

TEST_F(WebScoreboardTest, ARightPressOnTheBoxExplainsItWithoutSwitching) {
    Switch(CheckId::Check71, true);
    auto* box = Find<QCheckBox>("CheckWeb");
    Press(box, Qt::RightButton);
    ASSERT_TRUE(Visible("PicH"));
    // Any U+200B characters in the help text are removed before the prefix is compared.
    EXPECT_TRUE(Text("lblhlp1").remove(QChar(0x200B)).startsWith(QStringLiteral("Öffnet die Anzeige im Browser")));
    EXPECT_EQ(Text("lblhlp2"), QStringLiteral("Jederzeit, wirkt sofort"));
    Screenshot(QStringLiteral("pich-web.png"), Find("FrameA"));
    // Only the release follows the press; the box stays unchecked and the service stays on
    // loopback.
    Release(box, Qt::RightButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(service->Lan());
}

} // namespace
} // namespace qrt::test_ui
