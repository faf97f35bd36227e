// The scoreboard's and the broker's rows in PicB's first column: they take the rows that
// "Geschwindigk." and "Strafzeit" leave free, in every add-on state and as the add-ons change with
// the panel open, and overlap nothing. Where no row is left, the information dialog Form2 has the
// broker's line (and the scoreboard's band) below its own rows.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTcpServer>
#include <QTimer>

#include "mqtt/MqttTestSupport.h"
#include "mqtt/qt/MqttService.h"
#include "ui/PanelFixture.h"
#include "web/qt/WebService.h"

namespace qrt::test_ui {
namespace {

constexpr int kNoRow = -1;
// PicB's first column ends here (twips); the second begins at 1920.
constexpr int kColumn1Right = 1830;

struct AddonState {
    const char* Name;
    bool Speed;
    bool Points;
    bool Demo;
    int WebTop;  // "Anzeige im Netz", twips, or kNoRow
    int MqttTop; // "MQTT..." with its status
};

struct NetworkRows : PanelWindow {
    void SetUp() override {
        StoreDefaults();
        web::WebConfig config;
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        config.Port = probe.serverPort();
        probe.close();
        config.LanAddress = "127.0.0.1"; // loopback only
        web = std::make_unique<web::WebService>(program->Feed(), config,
                                                [](std::string_view, std::string_view) {});
        window->AttachWeb(*web);
        Start("+c05 -s"); // "-s": the window's width changes at once with the add-ons
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
        mqtt = std::make_unique<mqtt::MqttService>(
            program->Feed(),
            mqtt::SettingsAccess{[this](std::string_view k) { return store.Get(k); },
                                 [this](std::string_view k, std::string_view v) { store.Set(k, v); },
                                 [] { return true; }});
        mqtt->Start((dir / "export").string());
        window->AttachMqtt(*mqtt);
        web->Start("");
        ASSERT_TRUE(WaitFor([&] { return web->Listening(); }));
    }
    void TearDown() override {
        window.reset(); // the window's parts before the services they show
        mqtt.reset();
        web.reset();
    }

    // The add-ons as the add-on list or the "DEMO" box leave them; the window shows the result.
    void Apply(const AddonState& state) {
        if (state.Demo) {
            program->StartDemoMode();
        } else {
            std::array<bool, kAddonSlots> on{};
            on[2] = state.Speed;
            on[3] = state.Points;
            program->Assign(assign::Addons{on});
        }
        program->ApplyPanelLayout();
    }

    // The visible controls of PicB's first column, with their places.
    std::vector<QWidget*> Column1() {
        std::vector<QWidget*> shown;
        for (QWidget* w : Find("PicB")->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->geometry().left() < ui::Px(kColumn1Right))
                shown.push_back(w);
        return shown;
    }

    void ExpectRow(const char* name, int top, const char* state) {
        QWidget* w = Find(name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isVisible(), top != kNoRow) << name << " in state " << state;
        if (top == kNoRow || !w->isVisible())
            return;
        EXPECT_EQ(w->geometry().top(), ui::Px(top)) << name << " in state " << state;
        EXPECT_EQ(w->geometry().left(), Find("Check11")->geometry().left()) << name << " in state " << state;
        EXPECT_TRUE(w->isEnabled()) << name << " in state " << state;
    }

    // Fills the dialog that "MQTT..." opens, then confirms it.
    void AnswerDialog(const QString& host, int port) {
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("MqttDialog"));
            dialog->findChild<QLineEdit*>(QStringLiteral("MqttHost"))->setText(host);
            dialog->findChild<QSpinBox*>(QStringLiteral("MqttPort"))->setValue(port);
            dialog->accept();
        });
    }

    std::unique_ptr<web::WebService> web;
    std::unique_ptr<mqtt::MqttService> mqtt;
};

// One after the other with PicB open; demo mode last, as it stays on.
const AddonState kStates[] = {
    {"none", false, false, false, 915, 1140},          {"speed", true, false, false, 1140, kNoRow},
    {"points", false, true, false, 915, kNoRow},       {"both", true, true, false, kNoRow, kNoRow},
    {"speed-again", true, false, false, 1140, kNoRow}, {"none-again", false, false, false, 915, 1140},
    {"demo", false, false, true, kNoRow, kNoRow},
};

TEST_F(NetworkRows, TheOwnRowsTakeTheRowsTheAddonsLeaveFreeAndOverlapNothing) {
    Switch(CheckId::Check71, true); // "Erweitert"
    ASSERT_TRUE(Visible("PicB"));
    const QRect anzahl = Find("Label1_8")->geometry();
    for (const AddonState& state : kStates) {
        SCOPED_TRACE(state.Name);
        Apply(state);
        ASSERT_TRUE(Visible("PicB")) << "the add-ons changed with the panel open";
        // The system's own boxes keep their places.
        EXPECT_EQ(Visible("Check12"), state.Speed || state.Demo);
        EXPECT_EQ(Visible("Check13"), state.Points || state.Demo);
        EXPECT_EQ(Find("Check12")->geometry().top(), ui::Px(915));
        EXPECT_EQ(Find("Check13")->geometry().top(), ui::Px(1140));
        ExpectRow("CheckWeb", state.WebTop, state.Name);
        ExpectRow("MqttGroup", state.MqttTop, state.Name);

        const std::vector<QWidget*> shown = Column1();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->objectName().toStdString() << " overlaps "
                    << shown[j]->objectName().toStdString();
            EXPECT_TRUE(Find("PicB")->rect().contains(shown[i]->geometry()))
                << shown[i]->objectName().toStdString();
        }
        for (const char* name : {"CheckWeb", "MqttGroup"}) {
            if (Visible(name)) {
                EXPECT_LT(Find(name)->geometry().bottom(), anzahl.top()) << name << " above \"Anzahl:\"";
            }
        }
        Screenshot(QStringLiteral("picb-rows-%1.png").arg(QString::fromLatin1(state.Name)), Find("PicB"));
    }
}

TEST_F(NetworkRows, Form2HasTheBrokersLineBelowItsRowsAndItFollowsThePublisher) {
    Apply({"demo", false, false, true, kNoRow, kNoRow}); // PicB has no row for it
    QTest::mousePress(Find("PicA"), Qt::RightButton, {}, QPoint(2, 2));
    auto* info = window->findChild<QDialog*>(QStringLiteral("Form2"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(WaitFor([&] { return info->isVisible(); }));
    QWidget* line = info->findChild<QWidget*>(QStringLiteral("MqttInfo"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(Text("CmdMqttInfo"), QStringLiteral("MQTT..."));
    EXPECT_EQ(Text("LblMqttInfo"), QStringLiteral("MQTT: aus"));

    // Below the system's rows and buttons, below the scoreboard's band, inside the blue frame, and
    // over nothing else.
    QWidget* band = info->findChild<QWidget*>(QStringLiteral("WebAddressRow"));
    ASSERT_NE(band, nullptr);
    const QRect frame = info->rect().adjusted(ui::Px(120), ui::Px(120), -ui::Px(120), -ui::Px(120));
    for (QWidget* ours : {band, line}) {
        EXPECT_TRUE(frame.contains(ours->geometry())) << ours->objectName().toStdString();
        EXPECT_GE(ours->geometry().top(), Find("Command1")->geometry().bottom());
        for (QWidget* w : info->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w != ours && w->isVisible()) {
                EXPECT_FALSE(w->geometry().intersects(ours->geometry()))
                    << ours->objectName().toStdString() << " overlaps " << w->objectName().toStdString();
            }
        }
    }
    EXPECT_GT(line->geometry().top(), band->geometry().bottom());

    // "MQTT..." opens the settings; the line follows the publisher while the dialog is open.
    const int port = mqtt_test::FreeLoopbackPort(); // nothing listens there
    AnswerDialog(QStringLiteral("127.0.0.1"), port);
    Click("CmdMqttInfo");
    EXPECT_EQ(store.Get("MqttHost"), "127.0.0.1");
    EXPECT_EQ(store.Get("MqttPort"), std::to_string(port));
    const QString unreachable = QStringLiteral("MQTT: Broker 127.0.0.1:%1 nicht erreichbar").arg(port);
    ASSERT_TRUE(WaitFor([&] { return Text("LblMqttInfo") == unreachable; }))
        << Text("LblMqttInfo").toStdString();
    EXPECT_TRUE(QStringLiteral("nicht erreichbar").startsWith(Text("LblMqtt").remove(QChar(0x2026))))
        << "PicB's row says the same in a few words: " << Text("LblMqtt").toStdString();
    Screenshot(QStringLiteral("form2-mqtt.png"), info);
}

} // namespace
} // namespace qrt::test_ui
