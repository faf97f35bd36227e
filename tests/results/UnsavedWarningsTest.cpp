/*
 * Checks CheckUnsavedWarnings, which shows one of two questions on the panel, for a reset without
 * a save or a save without text, and returns whether the operator lets the action go on. The
 * panel's two-letter answer code decides both that and whether both questions are switched off.
 * WarningState holds the per-kind off flags, the NoWarnings option and the Check74 and Check76
 * ticks. The context's QuestionOpen flag keeps a second question from opening while one is on
 * screen. ScriptedPanel supplies the answers in order and records each question text, tick display
 * and hook call.
 */
#include "results/UnsavedWarnings.h"

#include <gtest/gtest.h>

#include "ResultFakes.h"

namespace qrt {
namespace {

class UnsavedWarningsTest : public ::testing::Test {
protected:
    bool Ask(int kind) { return CheckUnsavedWarnings(ctx, warnings, panel, kind); }

    RunContext ctx;
    WarningState warnings;
    test_results::ScriptedPanel panel;
};

TEST_F(UnsavedWarningsTest, QuestionTextsOfBothKinds) {
    panel.Answers = {"jn", "jn"};
    Ask(kResetQuestion);
    Ask(kTextQuestion);
    EXPECT_EQ(panel.Asked,
              (std::vector<std::string>{"'Reset' ohne 'Save' ?", "'Save' ohne 'Eingabetext' ?"}));
}

// The first letter is yes (j) or no (n); the second tells whether the "don't show again" tick was
// set.
TEST_F(UnsavedWarningsTest, ButtonsGiveTheFourAnswerCodes) {
    EXPECT_EQ(AnswerCodeFor(true, false), "jn");
    EXPECT_EQ(AnswerCodeFor(true, true), "jj");
    EXPECT_EQ(AnswerCodeFor(false, false), "nn");
    EXPECT_EQ(AnswerCodeFor(false, true), "nj");
}

TEST_F(UnsavedWarningsTest, AnswerCodesDecideTheAnswerAndWhetherTheQuestionsStayOn) {
    struct Case {
        int Kind;
        const char* Code;
        bool GoOn;
        bool QuestionsOff;
    };
    // Any code other than the four counts as no and leaves the questions on.
    const Case cases[] = {
        {kResetQuestion, "jn", true, false},  {kResetQuestion, "jj", true, true},
        {kResetQuestion, "nn", false, false}, {kResetQuestion, "nj", false, true},
        {kTextQuestion, "jn", true, false},   {kTextQuestion, "jj", true, true},
        {kTextQuestion, "nn", false, false},  {kTextQuestion, "nj", false, true},
        {kTextQuestion, "", false, false},    {kResetQuestion, "x", false, false},
        {kResetQuestion, "jx", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Kind) + " " + c.Code);
        ctx = {};
        warnings = {};
        // Set beforehand, so a switch-off can be seen to clear it.
        warnings.Check76 = true;
        panel = {};
        panel.Answers = {c.Code};
        EXPECT_EQ(Ask(c.Kind), c.GoOn);
        // "Meldung NICHT wieder anzeigen !" switches both questions off, whichever was asked.
        EXPECT_EQ(warnings.ResetWarningOff, c.QuestionsOff);
        EXPECT_EQ(warnings.TextWarningOff, c.QuestionsOff);
        EXPECT_EQ(warnings.Check74, !c.QuestionsOff);
        if (c.QuestionsOff) {
            EXPECT_FALSE(warnings.Check76);
            // On switch-off the panel is told once to show both ticks cleared; otherwise its ticks
            // are left alone.
            EXPECT_EQ(panel.TicksShown, (std::vector<std::pair<bool, bool>>{{false, false}}));
        } else {
            EXPECT_TRUE(panel.TicksShown.empty());
        }
        // Either way the next occasion asks again only while the questions are on.
        panel.Answers.push_back("jn");
        Ask(kResetQuestion);
        Ask(kTextQuestion);
        EXPECT_EQ(panel.Asked.size(), c.QuestionsOff ? 1U : 3U);
    }
}

TEST_F(UnsavedWarningsTest, QuestionsSwitchedOffAnswerYesWithoutAsking) {
    // Only the reset kind is off, and it returns yes without showing anything.
    warnings.ResetWarningOff = true;
    EXPECT_TRUE(Ask(kResetQuestion));
    EXPECT_TRUE(panel.Asked.empty());
    panel.Answers = {"nn"};
    EXPECT_FALSE(Ask(kTextQuestion)); // the other kind still asks
    EXPECT_EQ(panel.Asked.size(), 1U);
}

TEST_F(UnsavedWarningsTest, NoWarningsOptionNeverAsksEvenWithWarningsTicked) {
    // NoWarnings wins over a ticked Check74: both kinds answer yes without asking.
    warnings.NoWarnings = true;
    ASSERT_TRUE(warnings.Check74);
    EXPECT_TRUE(Ask(kResetQuestion));
    EXPECT_TRUE(Ask(kTextQuestion));
    EXPECT_TRUE(panel.Asked.empty());
}

TEST_F(UnsavedWarningsTest, TickingWarningsSwitchesBothQuestionsOnAndClearsTheDontShowTick) {
    // Unticking switches both questions off; ticking switches both on and clears Check76.
    ClickCheck74(warnings, false);
    EXPECT_TRUE(warnings.ResetWarningOff);
    EXPECT_TRUE(warnings.TextWarningOff);
    warnings.Check76 = true;
    ClickCheck74(warnings, true);
    EXPECT_FALSE(warnings.ResetWarningOff);
    EXPECT_FALSE(warnings.TextWarningOff);
    EXPECT_FALSE(warnings.Check76);
    EXPECT_TRUE(warnings.Check74);
}

TEST_F(UnsavedWarningsTest, QuestionOpenIsSetOnlyWhileTheQuestionIsOnScreen) {
    bool openDuringQuestion = false;
    // The hook reads the flag while the question is on screen.
    panel.WhileOpen = [&] { openDuringQuestion = ctx.QuestionOpen; };
    panel.Answers = {"jn"};
    Ask(kTextQuestion);
    EXPECT_TRUE(openDuringQuestion);
    EXPECT_FALSE(ctx.QuestionOpen);
    // Neither QuestionOpen nor QuestionShown stays set after the answer.
    EXPECT_FALSE(warnings.QuestionShown);
}

TEST_F(UnsavedWarningsTest, TheResetMayMarkTheQuestionOpenBeforeItAsks) {
    ctx.QuestionOpen = true; // as the reset does around its question
    panel.Answers = {"jn"};
    EXPECT_TRUE(Ask(kResetQuestion));
    EXPECT_EQ(panel.Asked.size(), 1U);
    EXPECT_TRUE(ctx.QuestionOpen); // still the reset's to clear
}

TEST_F(UnsavedWarningsTest, ASecondQuestionWhileOneIsOpenIsRefusedNotNested) {
    std::vector<bool> nestedAnswers;
    // Nested calls from the hook find QuestionOpen set and return no at once, without a second
    // question.
    panel.WhileOpen = [&] {
        // An automatic save and an automatic reset arrive while the question waits.
        nestedAnswers.push_back(Ask(kTextQuestion));
        nestedAnswers.push_back(Ask(kResetQuestion));
    };
    panel.Answers = {"jn"};
    EXPECT_TRUE(Ask(kResetQuestion));
    EXPECT_EQ(panel.Asked.size(), 1U);
    EXPECT_EQ(nestedAnswers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(ctx.QuestionOpen);
}

TEST_F(UnsavedWarningsTest, TheTextQuestionWaitsForNoOtherQuestionHoldingTheScreen) {
    // Unlike the reset kind, the text question refuses while another holds the flag, and leaves
    // the flag as it was.
    ctx.QuestionOpen = true;
    EXPECT_FALSE(Ask(kTextQuestion));
    EXPECT_TRUE(panel.Asked.empty());
    EXPECT_TRUE(ctx.QuestionOpen);
}

TEST_F(UnsavedWarningsTest, UnknownKindIsRefusedWithoutAsking) {
    // Only kResetQuestion and kTextQuestion are known; any other kind returns no without asking.
    EXPECT_FALSE(Ask(3));
    EXPECT_TRUE(panel.Asked.empty());
}

} // namespace
} // namespace qrt
