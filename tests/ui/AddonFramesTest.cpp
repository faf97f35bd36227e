// The add-on frames right of the base area: a demo run clicked through with the simulated barriers,
// the hint pages and the display previews, the speed meter and the points.

#include <cstdio>

#include <QComboBox>

#include "ui/FramesFixture.h"
#include "ui/Twips.h"

namespace qrt::test_ui {
namespace {

using AddonFramesFixture = FramesFixture;

// Each Timer3 tick of the demo time base stands for its 150 ms of real time.
constexpr double kDemoTickSeconds = 0.15;

TEST_F(AddonFramesFixture, DemoRunClickedThroughRunsAtTwoThirdsOfRealTime) {
    StoreDefaults();  // LS-A start, LS-B stop
    Start("cd00 -w"); // no port chosen, no countdown, no warnings
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    for (const char* name : {"FrameDEMa", "FrameDEMc", "FrameSF2a", "FrameSF3a"})
        EXPECT_FALSE(Visible(name)) << name;

    Click("CheckSP");
    ASSERT_TRUE(program->Context().DemoMode);
    EXPECT_EQ(window->width(), ui::Px(11765));
    for (const char* name : {"FrameDEMa", "FrameDEMc", "FrameSF2a", "FrameSF2b", "FrameSF3a", "FrameSF3b"})
        EXPECT_TRUE(Visible(name)) << name;
    EXPECT_FALSE(Visible("FrameDEMb"));
    EXPECT_EQ(Find("FrameDEMa")->x(), ui::Px(6410));
    EXPECT_EQ(Find("FrameSF2a")->x(), ui::Px(8575));
    EXPECT_EQ(Find("FrameSF3b")->x(), ui::Px(10380));
    EXPECT_EQ(Text("Label11"),
              QString::fromUtf8("Im Demo-Modus steht Ihnen die volle Leist- ung des Programms "
                                "mit ungenauer Zeitbasis ohne Hardware zur Verfügung."));

    Screenshot(QStringLiteral("frame-dema.png"), Find("FrameDEMa"));
    Click("Command15");
    EXPECT_TRUE(Visible("FrameDEMb"));
    EXPECT_FALSE(Visible("FrameDEMa"));
    EXPECT_EQ(Find("FrameDEMb")->geometry(), Find("FrameDEMa")->geometry());
    EXPECT_EQ(Text("Label15"),
              QStringLiteral("Simulieren Sie hier durch Mouseclick das Durchqueren einer Lichtschranke."));
    EXPECT_EQ(Text("labdemo_0"), QStringLiteral("LS - A"));
    EXPECT_EQ(Text("labdemo_1"), QStringLiteral("LS - B"));
    EXPECT_EQ(Text("labdemo_2"), QStringLiteral("LS - C"));
    EXPECT_EQ(Find("labdemo_1")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Fill("labdemo_0"), QColor(0, 255, 0));

    Press(ButtonId::Command2);
    ASSERT_EQ(program->Context().RunState, RunState::Fre);

    // The button shows yellow while the program waits with it pressed, green again after.
    std::vector<QColor> whileWaiting;
    machine.pump.onProcess = [&] { whileWaiting.push_back(Fill("labdemo_0")); };
    QTest::mousePress(Find("labdemo_0"), Qt::LeftButton);
    QTest::mouseRelease(Find("labdemo_0"), Qt::LeftButton);
    machine.pump.onProcess = nullptr;
    ASSERT_EQ(whileWaiting.size(), 2u);
    EXPECT_EQ(whileWaiting[0], QColor(255, 255, 0));
    EXPECT_EQ(whileWaiting[1], QColor(0, 255, 0));
    ASSERT_EQ(program->Context().RunState, RunState::Run);

    const double started = machine.pump.NowSeconds();
    const int ticks = 100; // 15 s of real time
    for (int i = 0; i < ticks; ++i)
        program->OnTimer3();
    // The right button interrupts a barrier as well.
    QTest::mousePress(Find("labdemo_1"), Qt::RightButton);
    QTest::mouseRelease(Find("labdemo_1"), Qt::RightButton);
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    const double realSeconds = machine.pump.NowSeconds() - started + ticks * kDemoTickSeconds;
    const double runSeconds = program->Context().RunTime / 100.0;
    EXPECT_EQ(program->Context().RunTime % 10, 5 - 3); // the hundredths of the two simulated events
    EXPECT_NEAR(runSeconds / realSeconds, 2.0 / 3.0, 0.02);

    // The display previews for the screenshot: three displays, display hints.
    program->SelectRow(ListId::Combo9, 3);
    Click("Command22");
    for (int i = 0; i < 10; ++i) // "fin" refreshes once a second
        program->OnTimer3();
    EXPECT_EQ(Text("Label5_1"), ui::Q(program->LastPreview().Label5[1].Text()));
    EXPECT_TRUE(Text("Label5_1").contains(QStringLiteral("."))) << Text("Label5_1").toStdString();
    Screenshot(QStringLiteral("form1-demo.png"));

    Press(ButtonId::Command12);
    SettleSaves();
    EXPECT_TRUE(program->Context().ResultSaved);
    char field[16];
    std::snprintf(field, sizeof field, ";%06d;", program->Context().RunTime);
    EXPECT_NE(ExportFile().find(field), std::string::npos) << ExportFile();
    Press(ButtonId::Command1);
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_TRUE(desk.questions.empty());
}

struct HintPage {
    int presses;
    int page;
};

TEST_F(AddonFramesFixture, HintPagesTurnWithWeiterAndLcdDemoSwitchesToTheDisplayHints) {
    StoreDefaults();
    Start("+d -w");
    ASSERT_TRUE(program->Context().DemoMode);
    auto shownPage = [&](const char* array) {
        int shown = -1;
        for (int i = 0; i < 7; ++i) {
            const QByteArray name = QByteArray(array) + QByteArray::number(i);
            if (Visible(name.constData())) {
                EXPECT_EQ(shown, -1) << "two pages of " << array;
                shown = i;
            }
        }
        return shown;
    };
    EXPECT_TRUE(Visible("PicInf0"));
    EXPECT_FALSE(Visible("PicInf1"));
    EXPECT_EQ(shownPage("LabinfA_"), 0);
    EXPECT_EQ(Text("LabinfA_0"), QStringLiteral("Die Anzeige kann durch Klicken im Bereich der Ziffern und "
                                                "ziehen jederzeit auf dem Bildschirm platziert werden."));
    const std::vector<int> pages = {1, 2, 3, 4, 5, 6, 0};
    for (int expected : pages) {
        Click("Command16");
        EXPECT_EQ(shownPage("LabinfA_"), expected);
        const QByteArray name = "LabinfA_" + QByteArray::number(expected);
        EXPECT_EQ(Text(name.constData()).isEmpty(), expected == 4 || expected == 5) << expected;
    }

    Click("Command22");
    EXPECT_FALSE(Visible("PicInf0"));
    EXPECT_TRUE(Visible("PicInf1"));
    EXPECT_EQ(shownPage("LabinfB_"), 0);
    EXPECT_EQ(Text("LabinfB_0"),
              QStringLiteral("Die Anzahl der Displays ist unter 'Erweitert' einstellbar."));
    Click("Command16");
    EXPECT_EQ(shownPage("LabinfB_"), 1);
    EXPECT_EQ(
        Text("LabinfB_1"),
        QString::fromUtf8("Die Darstellung unterteilt sich in 'vor', 'während' und 'nach' einem Lauf."));
    EXPECT_EQ(program->Form().DemoHintIndex, 0); // the operating hints stay where they were
    Click("Command22");
    EXPECT_TRUE(Visible("PicInf0"));
    EXPECT_EQ(shownPage("LabinfA_"), 0);

    // Every wrapped text fits its place.
    std::vector<QByteArray> texts = {"Label11", "Label15"};
    for (int i = 0; i < 7; ++i)
        texts.insert(texts.end(), {"LabinfA_" + QByteArray::number(i), "LabinfB_" + QByteArray::number(i)});
    for (const QByteArray& name : texts) {
        auto* label = Find<QLabel>(name.constData());
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name.constData();
    }
}

struct PreviewCase {
    const char* name;
    int combo9Row;
    int shown;
    bool timeShown;
};

class PreviewsPerDisplayCount : public AddonFramesFixture,
                                public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewsPerDisplayCount, OnePreviewPerDisplay) {
    StoreDefaults();
    Start("+d -w");
    Click("Command22");
    program->SelectRow(ListId::Combo9, GetParam().combo9Row);
    program->RefreshDisplay(); // the previews fill at the next refresh
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "Label5_" + QByteArray::number(i);
        EXPECT_EQ(Visible(name.constData()), i < GetParam().shown) << name.constData();
        EXPECT_EQ(Text(name.constData()),
                  ui::Q(program->LastPreview().Label5[static_cast<std::size_t>(i)].Text()));
        const QByteArray caption = "LabDisplay_" + QByteArray::number(i);
        EXPECT_EQ(Text(caption.constData()), QStringLiteral("Display %1").arg(i + 1));
    }
    // In "nul" the time shows on one of the displays; "Exp" shows only what a remote program sends.
    bool someText = false;
    for (int i = 0; i < GetParam().shown; ++i)
        someText = someText || !Text(("Label5_" + std::to_string(i)).c_str()).trimmed().isEmpty();
    EXPECT_EQ(someText, GetParam().timeShown);
}

INSTANTIATE_TEST_SUITE_P(Combo9, PreviewsPerDisplayCount,
                         ::testing::Values(PreviewCase{"None", 0, 0, false}, PreviewCase{"One", 1, 1, true},
                                           PreviewCase{"Two", 2, 2, true}, PreviewCase{"Three", 3, 3, true},
                                           PreviewCase{"Exp", 4, 3, false}),
                         ByName());

// Speed and points on a device, with both add-ons switched on in the stored settings.
struct SpeedPointsFixture : FramesFixture {
    void StartWithAddons() {
        StoreDefaults();
        store.Set("data09", "0011000000");
        StartConnected("+c05 cd00 -w");
    }
    // A run of exactly `hundredths` (a multiple of ten) from the release to LS-B.
    void Run(int hundredths) {
        Press(ButtonId::Command2);
        Feed({248, 0, 250, 0});
        Ticks(0, hundredths / 10);
        Feed({251, 0});
    }
};

TEST_F(SpeedPointsFixture, SpeedOf100MetresIn10SecondsIs36KmH) {
    StartWithAddons();
    EXPECT_EQ(window->width(), ui::Px(9600));
    EXPECT_TRUE(Visible("FrameSF2a"));
    EXPECT_TRUE(Visible("FrameSF3a"));
    EXPECT_FALSE(Visible("FrameDEMa"));
    EXPECT_EQ(Text("LabSF21"), QStringLiteral("100m"));
    EXPECT_EQ(Find<QComboBox>("Cmbsf22")->currentText(), QStringLiteral("100"));

    Click("Chksf201");
    EXPECT_EQ(Text("LabSF24"), QStringLiteral("Sta"));
    EXPECT_EQ(Text("LabSF25"), QStringLiteral("Stp"));
    Run(1000);
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    ASSERT_EQ(program->Context().RunTime, 1000);
    EXPECT_EQ(Text("LabSF22"), QStringLiteral("36.00 km/h"));
    Click("Chksf203");
    EXPECT_EQ(Text("LabSF22"), QStringLiteral("10.00 m/s"));

    Click("Chksf202"); // the other section: no split before the end, no speed
    EXPECT_FALSE(Checked("Chksf201"));
    EXPECT_EQ(Text("LabSF24"), QStringLiteral("Zwz"));
    EXPECT_EQ(Text("LabSF22"), QString());

    Choose("Cmbsf21", 1); // 1 km 100 m
    EXPECT_EQ(Text("LabSF21"), QStringLiteral("1100m"));
    Click("Chksf204");
    EXPECT_TRUE(program->Form().Check(CheckId::Chksf204).Value);

    // With the distance from a remote link the lists go, the distance stays.
    program->HideDistanceChoice();
    Click("Chksf203");
    EXPECT_FALSE(Visible("picsf2"));
    EXPECT_TRUE(Visible("LabSF21"));
}

TEST_F(SpeedPointsFixture, PointsButtonsCountOnlyInFin) {
    StartWithAddons();
    EXPECT_EQ(Find<QComboBox>("Cmbsf31")->itemText(0), QStringLiteral("1 sec"));
    EXPECT_EQ(Find<QComboBox>("Cmbsf31")->itemText(19), QStringLiteral("20 sec"));
    Choose("Cmbsf31", 4); // 5 sec: five points a press
    Click("Chksf201");
    const QString before = Text("Label19");
    Press(ButtonId::Command2);
    Feed({248, 0, 250, 0});
    const int t = Ticks(0, 50);
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    Click("Command6_0");
    EXPECT_EQ(Text("Label19"), before);
    EXPECT_EQ(program->Context().Points, 0);

    Ticks(t, 50);
    Feed({251, 0});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    Click("Command6_0");
    EXPECT_EQ(Text("Label19"), QStringLiteral("5"));
    Click("Command6_0");
    Click("Command6_1");
    EXPECT_EQ(Text("Label19"), QStringLiteral("5"));
    EXPECT_EQ(program->Context().Points, 5);
    Click("Chksf301");
    EXPECT_TRUE(program->Form().Check(CheckId::Chksf301).Value);
    EXPECT_TRUE(Checked("Chksf301"));

    // The two add-ons right of the base area, 100 m in 10.00 s and five points.
    EXPECT_EQ(Text("LabSF22"), QStringLiteral("36.00 km/h"));
    const QRect frames(ui::Px(6410), 0, window->width() - ui::Px(6410), window->height());
    window->grab(frames).save(ArtifactsDir() + QStringLiteral("/speed-points.png"));
}

} // namespace
} // namespace qrt::test_ui
