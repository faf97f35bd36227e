// The run panel PicA: the 45 shapes of the time display where they stand and what they show, a run
// clicked through with the run buttons on a fake device (with the reset question and its three
// answers), the entry box Text1, the stop button with "-b", the mouse on the display surfaces, and the
// buttons' mnemonics (Alt + the underlined letter), which act at once.

#include <functional>
#include <map>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "ui/SegmentDisplay.h"
#include "ui/UiFixture.h"
#include "ui/UiStyle.h"

namespace qrt::test_ui {
namespace {

// The seven-segment glyphs, written out here on their own: which elements (0 upper right, 1 lower
// right, 2 bottom, 3 lower left, 4 upper left, 5 top, 6 middle) a digit lights.
std::string Glyph(char c) {
    switch (c) {
    case '0':
        return "012345";
    case '1':
        return "01";
    case '2':
        return "02356";
    case '3':
        return "01256";
    case '4':
        return "0146";
    case '5':
        return "12456";
    case '6':
        return "123456";
    case '7':
        return "015";
    case '8':
        return "0123456";
    case '9':
        return "012456";
    case '-':
        return "6";
    default:
        return "";
    }
}

const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kDarkGrey(64, 64, 64);

struct RunPanelFixture : WindowFixture {
    ui::SegmentShape* Shape(int index) {
        return Find<ui::SegmentShape>(("Shape0_" + std::to_string(index)).c_str());
    }
    bool Lit(int index) { return !Shape(index)->isHidden(); }
    QLineEdit* Text1() { return Find<QLineEdit>("Text1"); }
    QColor Text1Background() { return Text1()->palette().color(QPalette::Base); }

    // What the display shows, as six characters ('8'-like glyphs read back from the lit shapes; a
    // blank for a dark position, '?' for a pattern that is no digit).
    std::string ShownDigits() {
        std::string shown;
        for (int p = 0; p < 6; ++p) {
            std::string lit;
            for (int e = 0; e < 7; ++e)
                if (Lit(7 * p + e))
                    lit += static_cast<char>('0' + e);
            char c = '?';
            for (char candidate : std::string("0123456789- "))
                if (Glyph(candidate) == lit)
                    c = candidate;
            shown += c;
        }
        return shown;
    }
    // Every lit shape (segments and dots) has the colour.
    void ExpectLitColour(const QColor& colour) {
        for (int i = 0; i < ui::kShapeCount; ++i) {
            if (Lit(i)) {
                EXPECT_EQ(Shape(i)->Fill(), colour) << "Shape0_" << i;
            }
        }
    }
    // A refresh as the program computes it from a run context set here.
    void ShowState(RunState state, std::int32_t runTime, int timeFormat, int blinkPhase) {
        RunContext ctx;
        ctx.RunState = state;
        ctx.RunTime = runTime;
        ctx.TimeFormat = timeFormat;
        ctx.BlinkPhase = blinkPhase;
        const TimeDisplay time = ComputeTimeDisplay(ctx, false);
        const ModulePreview preview;
        window->ShowRefresh(RefreshOutput{time, time.StatusText, preview, false,
                                          IndicatorOutput{ctx.Ui, ctx.BarrierRoles, false}, "",
                                          TextEntryColour::LightYellow, timeFormat});
    }
    // A later start on the device at COM5, its first tick already in (it only sets the beat).
    void StartConnected(const std::string& commandLine) {
        StoreDefaults();
        Start(commandLine);
        ASSERT_EQ(program->Context().RunState, RunState::Nul);
        tick = 0;
        Feed({248, tick});
    }
    // Ticks of the device, ten hundredths each, continuing the tick values.
    int tick = 0;
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            tick = (tick + 10) % 100;
            Feed({248, tick});
        }
    }
    // Answers the next question on PicR with the button, ticking "Meldung NICHT wieder anzeigen !"
    // first when asked to; `asked` tells afterwards whether a question came.
    bool asked = false;
    void AnswerNextQuestion(const char* button, bool tick76, const QString& screenshot = {}) {
        asked = false;
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, window.get(), [this, poll, button, tick76, screenshot] {
            if (!Visible("PicR"))
                return;
            poll->stop();
            poll->deleteLater();
            asked = true;
            EXPECT_EQ(Text("Lblreq"), QStringLiteral("'Reset' ohne 'Save' ?"));
            if (tick76)
                Click("Check76");
            if (!screenshot.isEmpty())
                Screenshot(screenshot);
            Click(button);
        });
        poll->start(5);
    }
    void FinishARun() {
        Click("Command2");
        Click("Command14");
        Ticks(25);
        Click("Command8");
        ASSERT_EQ(program->Context().RunState, RunState::Fin);
    }
};

// --- The shapes ------------------------------------------------------------------------------------

TEST_F(RunPanelFixture, TheFortyFiveShapesStandWhereTheTableSays) {
    StoreDefaults();
    Start("+c05");
    auto* picA = Find("PicA");
    // x relative to the position's left edge, y from PicA's top: large positions 0-3, small 4-5.
    const int large[7][4] = {{420, 120, 135, 375}, {420, 480, 135, 375}, {120, 780, 315, 135},
                             {0, 480, 135, 375},   {0, 120, 135, 375},   {120, 60, 315, 135},
                             {120, 420, 315, 135}};
    const int small[7][4] = {{360, 240, 135, 315}, {360, 540, 135, 315}, {120, 780, 255, 135},
                             {0, 540, 135, 315},   {0, 240, 135, 315},   {120, 180, 255, 135},
                             {120, 480, 255, 135}};
    const int left[6] = {120, 780, 1560, 2220, 3000, 3600};
    auto expectAt = [&](int index, int x, int y, int w, int h) {
        auto* shape = Shape(index);
        ASSERT_NE(shape, nullptr);
        const QRect at(shape->mapTo(picA, QPoint(0, 0)), shape->size());
        EXPECT_EQ(at, QRect(ui::Px(x), ui::Px(y), ui::Px(w), ui::Px(h))) << "Shape0_" << index;
    };
    for (int p = 0; p < 6; ++p)
        for (int e = 0; e < 7; ++e) {
            const int* t = p < 4 ? large[e] : small[e];
            expectAt(7 * p + e, left[p] + t[0], t[1], t[2], t[3]);
        }
    expectAt(44, 1380, 480, 135, 135); // colon, upper dot
    expectAt(43, 1380, 780, 135, 135); // colon, lower dot
    expectAt(42, 2820, 780, 135, 135); // decimal point

    // Position 1 lives in dig4 (top 60), which moves to 900 in seconds format and back.
    auto* dig4 = Find("dig4");
    for (int e = 0; e < 7; ++e)
        EXPECT_EQ(Shape(7 + e)->parentWidget(), dig4);
    EXPECT_EQ(dig4->pos(), QPoint(ui::Px(780), ui::Px(60)));
    program->ClickCheck(CheckId::Check05, true);
    EXPECT_EQ(dig4->pos(), QPoint(ui::Px(900), ui::Px(60)));
    expectAt(7, 900 + 420, 120, 135, 375);
    program->ClickCheck(CheckId::Check04, true);
    EXPECT_EQ(dig4->pos(), QPoint(ui::Px(780), ui::Px(60)));
    // The shapes take no mouse input: a press on a digit reaches PicA or dig4.
    for (int i = 0; i < ui::kShapeCount; ++i)
        EXPECT_TRUE(Shape(i)->testAttribute(Qt::WA_TransparentForMouseEvents)) << i;
}

struct DigitCase {
    const char* name;
    RunState state;
    std::int32_t runTime;
    int timeFormat;
    int blinkPhase;
    const char* digits; // six positions, ' ' dark
    bool colon;
    QColor colour;
};

struct DisplayExamples : RunPanelFixture, ::testing::WithParamInterface<DigitCase> {};

TEST_P(DisplayExamples, ShapesShowTheDigitsColonPointAndColour) {
    const DigitCase& c = GetParam();
    StoreDefaults();
    Start("+c05");
    ShowState(c.state, c.runTime, c.timeFormat, c.blinkPhase);
    EXPECT_EQ(ShownDigits(), c.digits);
    EXPECT_EQ(Lit(ui::kColonUpper), c.colon);
    EXPECT_EQ(Lit(ui::kColonLower), c.colon);
    EXPECT_TRUE(Lit(ui::kDecimalPoint));
    ExpectLitColour(c.colour);
    EXPECT_EQ(Find("dig4")->x(), ui::Px(c.timeFormat == 1 ? 900 : 780));
}

// The examples of the display's description.
INSTANTIATE_TEST_SUITE_P(
    RunPanel, DisplayExamples,
    ::testing::Values(DigitCase{"ZeroInFin", RunState::Fin, 0, 0, 0, "   000", false, kYellow},
                      DigitCase{"OneMinuteInFin", RunState::Fin, 6000, 0, 0, " 10000", true, kYellow},
                      DigitCase{"RunningHidesTheHundredths", RunState::Run, 123, 0, 0, "   12 ", false,
                                kYellow},
                      DigitCase{"OverflowLit", RunState::Ovl, 360000, 0, 1, "000000", true, kYellow},
                      DigitCase{"OverflowDark", RunState::Ovl, 360000, 0, 0, "000000", true, kDarkGrey},
                      DigitCase{"ErrorRedDashes", RunState::Err, 4567, 0, 1, "------", false, kRed},
                      DigitCase{"ErrorDarkDashes", RunState::Err, 4567, 0, 0, "------", false, kDarkGrey},
                      DigitCase{"SearchingInvisible", RunState::Sfc, 0, 0, 0, "   000", false, kDarkGrey},
                      DigitCase{"NoConnectionInvisible", RunState::Noc, 0, 0, 0, "   000", false, kDarkGrey},
                      DigitCase{"SecondsFormat", RunState::Fin, 123456, 1, 0, "123456", false, kYellow}),
    ByName());

TEST_F(RunPanelFixture, SilentDeviceShowsRedDashesAndKeineHardware) {
    StoreDefaults();
    Start("+c05");
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    for (int i = 0;
         i < 40 && !(program->Context().RunState == RunState::Err && program->Context().BlinkPhase == 1); ++i)
        program->OnTimer1();
    ASSERT_EQ(program->Context().RunState, RunState::Err);
    ASSERT_EQ(program->Context().BlinkPhase, 1);
    EXPECT_EQ(Text("Labstate"), QStringLiteral("keine Hardware"));
    EXPECT_EQ(ShownDigits(), "------");
    EXPECT_FALSE(Lit(ui::kColonUpper));
    ExpectLitColour(kRed);
}

TEST_F(RunPanelFixture, ResetWipesTheDigitsFromTheFirstShownPosition) {
    StartConnected("+c05 cd00 -w");
    Click("Command2");
    Feed({250, 5}); // LS-A starts the run 5 hundredths before the tick
    Ticks(835);
    Click("Command8");
    ASSERT_EQ(program->Context().RunTime, 8345);
    EXPECT_EQ(ShownDigits(), " 12345");
    // Each step of the wipe lets events run: what the display shows then.
    std::vector<std::string> steps;
    machine.pump.onProcess = [&] { steps.push_back(ShownDigits()); };
    Click("Command1");
    machine.pump.onProcess = nullptr;
    EXPECT_EQ(steps, (std::vector<std::string>{"  2345", "   345", "    45", "     5", "      "}));
    EXPECT_EQ(ShownDigits(), "   000");
}

// --- A run clicked through --------------------------------------------------------------------------

TEST_F(RunPanelFixture, RunClickedThroughWithTheRunButtons) {
    StartConnected("+c05 cd00");
    ASSERT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Warten auf Freigabe"));
    EXPECT_FALSE(Visible("Picture7"));
    Text1()->setFocus();
    QTest::keyClicks(Text1(), "ANNA");
    QTest::keyClick(Text1(), Qt::Key_Return);
    EXPECT_EQ(program->Context().ConfirmedText, "ANNA  ");
    EXPECT_EQ(Text1Background(), QColor(0, 255, 0));
    Screenshot(QStringLiteral("form1-run-idle.png"));

    Click("Command2");
    EXPECT_EQ(program->Context().RunState, RunState::Fre);
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Warten auf Start"));
    Click("Command14");
    EXPECT_EQ(program->Context().RunState, RunState::Run);
    Ticks(834);
    EXPECT_EQ(ShownDigits(), " 1234 ");
    EXPECT_TRUE(Lit(ui::kColonUpper));
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Zeitmessung läuft"));
    Screenshot(QStringLiteral("form1-run-running.png"));
    // Break holds the time, blinking; Cont. goes on.
    Click("Command4_0");
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Zeitmessung angehalten"));
    Click("Command4_1");
    EXPECT_EQ(program->Context().RunState, RunState::Run);

    Click("Command8");
    EXPECT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_EQ(ShownDigits(), " 12340");
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Endzeit"));
    ExpectLitColour(kYellow);
    Screenshot(QStringLiteral("form1-run-finished.png"));

    Click("Command12");
    SettleSaves();
    EXPECT_TRUE(program->Context().ResultSaved);
    EXPECT_EQ(Text1Background(), QColor(255, 192, 128));
    EXPECT_NE(ExportFile().find("ANNA  ;008340;"), std::string::npos);
    AnswerNextQuestion("Command26", false);
    Click("Command1"); // saved: no question
    EXPECT_FALSE(asked);
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_EQ(ShownDigits(), "   000");
}

TEST_F(RunPanelFixture, ResetOfAnUnsavedResultAsksAndTheThreeAnswersWork) {
    StartConnected("+c05 cd00");
    FinishARun();

    // NEIN: the result stays.
    AnswerNextQuestion("Command25", false, QStringLiteral("picr.png"));
    Click("Command1");
    EXPECT_TRUE(asked);
    EXPECT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_FALSE(Visible("PicR"));
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Endzeit"));

    // JA: the reset goes ahead, the next one asks again.
    AnswerNextQuestion("Command26", false);
    Click("Command1");
    EXPECT_TRUE(asked);
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_TRUE(program->Form().Check(CheckId::Check74).Value);

    // NEIN with "Meldung NICHT wieder anzeigen !": kept, and the questions are off from now on.
    FinishARun();
    AnswerNextQuestion("Command25", true);
    Click("Command1");
    EXPECT_TRUE(asked);
    EXPECT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_FALSE(program->Form().Check(CheckId::Check74).Value);
    EXPECT_FALSE(Find<QAbstractButton>("Check76")->isChecked());
    AnswerNextQuestion("Command26", false);
    Click("Command1");
    EXPECT_FALSE(asked);
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
}

TEST_F(RunPanelFixture, TicksKeepArrivingWhileTheQuestionWaits) {
    StartConnected("+c05 cd00");
    FinishARun();
    bool fed = false;
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, window.get(), [&, poll] {
        if (!Visible("PicR"))
            return;
        if (!fed) {
            fed = true;
            Ticks(3);          // the device goes on while the panel is open
            Click("Command2"); // and so do the other controls (refused in "fin")
            return;
        }
        poll->stop();
        Click("Command26");
    });
    poll->start(5);
    Click("Command1");
    EXPECT_TRUE(fed);
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
}

// --- Text1 ------------------------------------------------------------------------------------------

TEST_F(RunPanelFixture, Text1RefusesSemicolonAndCommaKeepsSixAndEnterConfirms) {
    StoreDefaults();
    Start("+c05");
    Text1()->setFocus();
    QTest::keyClicks(Text1(), "A;B,CDEFG");
    EXPECT_EQ(Text1()->text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(program->Context().Text1, "ABCDEF");
    EXPECT_EQ(Text1Background(), QColor(255, 255, 128));
    QTest::keyClick(Text1(), Qt::Key_Return);
    EXPECT_EQ(program->Context().ConfirmedText, "ABCDEF");
    EXPECT_EQ(Text1Background(), QColor(0, 255, 0));
    // A refused key changes nothing, not even the colour of the confirmed text.
    QTest::keyClick(Text1(), Qt::Key_Semicolon, Qt::NoModifier);
    EXPECT_EQ(Text1Background(), QColor(0, 255, 0));
    // A pasted text loses them too.
    Click("Command23");
    EXPECT_EQ(Text1()->text(), QString());
    EXPECT_EQ(Text1Background(), QColor(255, 255, 128));
    Text1()->insert(QStringLiteral("X;Y,Z"));
    EXPECT_EQ(Text1()->text(), QStringLiteral("XYZ"));
    Click("Command17");
    EXPECT_EQ(program->Context().ConfirmedText, "XYZ   ");
}

TEST_F(RunPanelFixture, StopButtonDisabledWithMinusB) {
    StartConnected("+c05 cd00 -b");
    EXPECT_FALSE(Find<QPushButton>("Command8")->isEnabled());
    Click("Command2");
    Click("Command14");
    QTest::mouseClick(Find("Command8"), Qt::LeftButton);
    EXPECT_EQ(program->Context().RunState, RunState::Run);
}

TEST_F(RunPanelFixture, ButtonsCarryTheirCaptionsAndNothingOverlaps) {
    StoreDefaults();
    Start("+c05");
    const std::vector<std::pair<const char*, const char*>> captions = {{"Command2", "&Freigabe"},
                                                                       {"Command14", "S&tart"},
                                                                       {"Command8", "Sto&pp"},
                                                                       {"Command11", "&Z-Stopp"},
                                                                       {"Command4_0", "&Break"},
                                                                       {"Command4_1", "Co&nt."},
                                                                       {"Command1", "&Reset"},
                                                                       {"Command12", "&Save"},
                                                                       {"Command17", "&Ok"},
                                                                       {"Command23", "&C"},
                                                                       {"Command5", "..."},
                                                                       {"Command9", "_"},
                                                                       {"Command10", "X"},
                                                                       {"Command3", "&Konfig"},
                                                                       {"Command13", "&Hilfe"},
                                                                       {"Command32", "Gerätemanager"},
                                                                       {"Label2", "Com-Schnittstelle:"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(Text(name), QString::fromUtf8(caption)) << name;
    EXPECT_EQ(Find("Command9")->size(), QSize(ui::Px(240), ui::Px(240)));
    EXPECT_EQ(Find("Command10")->size(), QSize(ui::Px(240), ui::Px(240)));
    EXPECT_EQ(Find<QLineEdit>("Text1")->maxLength(), 6);

    // The controls of PicA stand inside it and apart from each other and from the digits.
    auto* picA = Find("PicA");
    const QRect digits(ui::Px(120), ui::Px(60), ui::Px(3975), ui::Px(855));
    std::vector<std::pair<QString, QRect>> placed;
    for (const char* name :
         {"Command2",  "Command14", "Command8",  "Command11", "Command4_0", "Command4_1", "Command1",
          "Command12", "Text1",     "Command17", "Command23", "Command5",   "Command9",   "Command10",
          "Command3",  "Command13", "Labstate",  "Label9",    "Label7",     "lblerr",     "lbler2"}) {
        auto* w = Find(name);
        const QRect r(w->mapTo(picA, QPoint(0, 0)), w->size());
        EXPECT_TRUE(picA->rect().contains(r)) << name;
        EXPECT_FALSE(r.intersects(digits)) << name;
        for (const auto& [other, rect] : placed)
            EXPECT_FALSE(r.intersects(rect)) << name << " overlaps " << other.toStdString();
        placed.emplace_back(QString::fromLatin1(name), r);
    }
    EXPECT_TRUE(Visible("Command10"));
}

TEST_F(RunPanelFixture, PortChooserWhileNoDeviceAnswers) {
    machine.devices.clear();
    StoreDefaults();
    Start("+c00");
    EXPECT_EQ(program->Context().RunState, RunState::Noc);
    EXPECT_TRUE(Visible("Picture7"));
    auto* combo = Find<QComboBox>("Combo10");
    EXPECT_EQ(combo->count(), 16);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("COM 1"));
    EXPECT_EQ(combo->itemText(15), QStringLiteral("COM 16"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->placeholderText(), QStringLiteral("-- Auswahl --"));
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Keine Schnittstelle verfügbar"));
    Screenshot(QStringLiteral("form1-run-noport.png"));
    // Choosing COM 5 lets the next search look there and find the device.
    machine.devices["/dev/com5"] = FakeDevice{true, true, 0.02, 3, {}};
    Choose("Combo10", 4);
    EXPECT_EQ(program->Form().Row(ListId::Combo10), 4);
    for (int i = 0; i < 10 && program->Context().RunState != RunState::Nul; ++i)
        program->OnTimer1();
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    EXPECT_FALSE(Visible("Picture7"));
}

TEST_F(RunPanelFixture, StatusShowsTheSearchedPortOnASecondLine) {
    StoreDefaults();
    RefreshOutput out{program->LastTimeDisplay(),
                      "Suche Hardware\rcom3",
                      program->LastPreview(),
                      false,
                      IndicatorOutput{program->Context().Ui, program->Context().BarrierRoles, false},
                      "",
                      TextEntryColour::LightYellow,
                      0};
    window->ShowRefresh(out);
    EXPECT_EQ(Text("Labstate"), QStringLiteral("Suche Hardware\ncom3"));
}

TEST_F(RunPanelFixture, IndicatorsShowTheBarrierTheWarningAndTheAutoDelay) {
    StartConnected("+c05");
    EXPECT_FALSE(Visible("Label7"));
    EXPECT_FALSE(Visible("lblerr"));
    program->ClickCheck(CheckId::Check02, true); // "Auto Reset"
    EXPECT_TRUE(Visible("Label7"));
    EXPECT_EQ(Text("Label7"), QStringLiteral("Auto: 04 sec"));
    Feed({243, 1}); // the device warns about LS-B
    EXPECT_TRUE(Visible("lblerr"));
    EXPECT_EQ(Text("lblerr"), QStringLiteral("Ckeck LS    "));
    EXPECT_TRUE(Visible("lbler2"));
    EXPECT_EQ(Text("lbler2"), QStringLiteral("B"));
    Screenshot(QStringLiteral("form1-run-indicators.png"));
    Feed({251, 30}); // LS-B interrupted: its name shows, the warning goes
    EXPECT_EQ(Text("Label9"), QStringLiteral("LS-B"));
    EXPECT_FALSE(Visible("lblerr"));
    EXPECT_FALSE(Visible("lbler2"));
}

TEST_F(RunPanelFixture, ExitButtonHiddenByMinusEWithATextRemote) {
    StoreDefaults();
    Start("+c05 -e t=QRT7Partner   source trans0");
    EXPECT_FALSE(Visible("Command10"));
    EXPECT_TRUE(Visible("Command9"));
}

// --- The mouse on the display surfaces ---------------------------------------------------------------

TEST_F(RunPanelFixture, RightPressOnEveryDisplaySurfaceOpensTheInformation) {
    machine.devices.clear();
    StoreDefaults();
    Start("+c00"); // no device: the port chooser is shown too
    for (const char* name : {"PicA", "Labstate", "Label9", "Label2", "dig4", "Picture7"}) {
        auto* surface = Find(name);
        ASSERT_NE(surface, nullptr);
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(2, 2));
        QPointer<QDialog> info = window->findChild<QDialog*>(QStringLiteral("Form2"));
        ASSERT_TRUE(info) << name;
        EXPECT_TRUE(info->isVisible()) << name;
        info->close();
        EXPECT_TRUE(WaitFor([&] { return info.isNull(); })) << name;
    }
    // A second right press only brings the open dialog forward.
    QTest::mousePress(Find("PicA"), Qt::RightButton, {}, QPoint(2, 2));
    QTest::mousePress(Find("Labstate"), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(window->findChildren<QDialog*>(QStringLiteral("Form2")).size(), 1);
}

TEST_F(RunPanelFixture, PressesPutTheFocusIntoText1WhereTheTableSays) {
    machine.devices.clear();
    StoreDefaults();
    Start("+c00");
    auto* other = Find("Command2");
    struct Case {
        const char* surface;
        Qt::MouseButton button;
        bool focusText1;
    };
    for (const Case& c : {Case{"PicA", Qt::LeftButton, true}, Case{"Labstate", Qt::LeftButton, true},
                          Case{"Label9", Qt::LeftButton, true}, Case{"Label2", Qt::LeftButton, true},
                          Case{"PicA", Qt::MiddleButton, true}, Case{"dig4", Qt::LeftButton, false},
                          Case{"Picture7", Qt::LeftButton, false}, Case{"dig4", Qt::MiddleButton, false}}) {
        other->setFocus();
        ASSERT_EQ(window->focusWidget(), other);
        QTest::mousePress(Find(c.surface), c.button, {}, QPoint(2, 2));
        EXPECT_EQ(window->focusWidget() == Text1(), c.focusText1) << c.surface << " " << c.button;
        EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("Form2")), nullptr) << c.surface;
        QTest::mouseRelease(Find(c.surface), c.button, {}, QPoint(2, 2));
    }
}

TEST_F(RunPanelFixture, RunButtonsPutTheFocusIntoText1) {
    StartConnected("+c05 cd00");
    Find("Command3")->setFocus();
    Click("Command2");
    EXPECT_EQ(window->focusWidget(), Text1());
}

// --- Mnemonics ----------------------------------------------------------------------------------

struct MnemonicFixture : RunPanelFixture {
    // The window active, as a key needs it, and each button's clicks counted.
    std::map<QString, int> clicks;
    void Prepare() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        for (auto* button : window->findChildren<QPushButton*>())
            QObject::connect(button, &QPushButton::clicked, window.get(),
                             [this, name = button->objectName()] { ++clicks[name]; });
    }
    // Alt + the letter, through the platform window as the X server sends it.
    void Mnemonic(Qt::Key key) { QTest::keyClick(window->windowHandle(), key, Qt::AltModifier); }
};

// Every run command's mnemonic clicks its button once, at once: the run has changed when the key
// has been handled, before any event runs (Qt's animated click would click 100 ms later), and it
// does not click a second time when the button comes up.
TEST_F(MnemonicFixture, EveryRunCommandActsOnceAndAtOnce) {
    StartConnected("+c05 cd00 -w");
    Prepare();
    struct Case {
        Qt::Key key;
        const char* button;
        std::function<bool()> done;
    };
    auto state = [this](RunState s) { return [this, s] { return program->Context().RunState == s; }; };
    const Case cases[] = {
        {Qt::Key_F, "Command2", state(RunState::Fre)},
        {Qt::Key_T, "Command14", state(RunState::Run)},
        {Qt::Key_B, "Command4_0", state(RunState::Brk)},
        {Qt::Key_N, "Command4_1", state(RunState::Run)},
        {Qt::Key_P, "Command8", state(RunState::Fin)},
        {Qt::Key_S, "Command12",
         [this] { return program->Exports().Pending() > 0 || program->Context().ResultSaved; }},
        {Qt::Key_R, "Command1", state(RunState::Nul)},
        {Qt::Key_F, "Command2", state(RunState::Fre)},
        {Qt::Key_T, "Command14", state(RunState::Run)},
        {Qt::Key_Z, "Command11", state(RunState::Fin)},
        {Qt::Key_O, "Command17", [this] { return program->Context().EnteredText == "ANNA  "; }},
        {Qt::Key_C, "Command23", [this] { return Text1()->text().isEmpty(); }},
        {Qt::Key_K, "Command3", [this] { return program->Form().Window.Height == 2100; }},
    };
    Text1()->setText(QStringLiteral("ANNA"));
    program->EditText1("ANNA");
    for (const Case& c : cases) {
        clicks.clear();
        Ticks(1);
        Mnemonic(c.key);
        EXPECT_EQ(clicks[c.button], 1) << c.button << " at once";
        EXPECT_TRUE(c.done()) << c.button << " acted at once";
        ASSERT_TRUE(WaitFor([&] { return !Find<QPushButton>(c.button)->isDown(); })) << c.button;
        EXPECT_EQ(clicks[c.button], 1) << c.button << " once";
        EXPECT_EQ(clicks.size(), 1u) << c.button << " and no other button";
    }
}

// A disabled or hidden button's mnemonic does nothing.
TEST_F(MnemonicFixture, DisabledOrHiddenButtonsMnemonicDoesNothing) {
    StartConnected("+c05 cd00 -b");
    Prepare();
    Mnemonic(Qt::Key_F);
    Mnemonic(Qt::Key_T);
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    Mnemonic(Qt::Key_P); // "Sto&pp" disabled by "-b"
    Find("Command4_0")->hide();
    Mnemonic(Qt::Key_B);
    QCoreApplication::processEvents();
    EXPECT_EQ(program->Context().RunState, RunState::Run);
    EXPECT_EQ(clicks["Command8"] + clicks["Command4_0"], 0);
}

} // namespace
} // namespace qrt::test_ui
