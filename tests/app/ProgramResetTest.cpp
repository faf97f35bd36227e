// A reset under way: its digit wipe lets events run so that it shows, and what arrives meanwhile
// (device bytes, commands, clicks) waits until the reset has finished and is then handled in order.
// The unsaved-result question before the reset still lets the run go on inside it.

#include "app/ProgramFakes.h"

namespace qrt::test_app {
namespace {

struct ResetFixture : ProgramFixture {
    // A later start without countdown or questions, and a first run finished at 0.22 s.
    void FinishARun() {
        StoreDefaults();
        Start("+c05 cd00 -w");
        Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 248, 30, 251, 35});
        ASSERT_EQ(program->Context().RunState, RunState::Fin);
        ASSERT_EQ(program->Context().RunTime, 22);
    }
    // Reset, with `during` run at the wipe's first and second event pass (the old time is still
    // being wiped then).
    void ResetWith(std::function<void()> first, std::function<void()> second = {}) {
        int pass = 0;
        machine.pump.onProcess = [&] {
            ++pass;
            if (pass == 1 && first)
                first();
            if (pass == 2 && second)
                second();
        };
        program->ClickButton(ButtonId::Command1);
        machine.pump.onProcess = {};
    }
    // Ticks 10 apart from `from` on, `count` of them.
    void Ticks(int from, int count) {
        for (int i = 0; i < count; ++i)
            Feed({248, (from + 10 * i) % 100});
    }
    // The newest journal record of LS-A.
    std::optional<JournalRecord> LastStartImpulse() {
        const JournalReadResult today = program->JournalToday(false);
        for (const JournalRecord& r : today.Records) // newest first
            if (r.Event == "barrier" && r.Detail.rfind("LS-A", 0) == 0)
                return r;
        return std::nullopt;
    }
};

// The device's own Freigabe button and a start impulse during the wipe, then ticks: the new run
// begins after the reset, so start and stop exactly 3.00 s apart give 3.00 s, and the journal
// records the start at the new run's beginning, not at the old run's time.
TEST_F(ResetFixture, RunReleasedAndStartedByTheDeviceDuringTheWipeKeepsItsExactTime) {
    FinishARun();
    ResetWith([&] { Feed({248, 40, 232, 4, 248, 50, 250, 53, 248, 60}); }, [&] { Feed({248, 70}); });
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    EXPECT_EQ(program->Context().RunTime, 17) << "started 3 hundredths after tick 50, two ticks since";
    Ticks(80, 28);
    Feed({251, 53});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_EQ(program->Context().RunTime, 300);
    const auto start = LastStartImpulse();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->RunTime, "0") << start->Detail;
    EXPECT_EQ(start->StateBefore, "fre");
}

// "freigabe" typed ahead while the old time is wiped: the release waits for the reset, the start
// impulse behind it finds the run released.
TEST_F(ResetFixture, ReleaseTypedAheadDuringTheWipeTakesEffectAfterTheReset) {
    FinishARun();
    ResetWith(
        [&] {
            Feed({248, 40});
            program->ClickButton(ButtonId::Command2);
            Feed({248, 50, 250, 57});
        },
        [&] {
            Feed({248, 60});
        });
    ASSERT_EQ(program->Context().RunState, RunState::Run);
    Ticks(70, 29);
    Feed({251, 57});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    EXPECT_EQ(program->Context().RunTime, 300);
    EXPECT_EQ(view.beeps, 0) << "the release met \"nul\", not the finished run";
}

// A second Reset during the wipe is handled once the first has finished: the wipes follow each
// other instead of one running inside the other, and the device gets one reset after the other.
TEST_F(ResetFixture, ResetDuringTheWipeFollowsItInsteadOfNesting) {
    FinishARun();
    devicePort.Take("/dev/com5");
    view.wiped.clear();
    ResetWith([&] { program->ClickButton(ButtonId::Command1); },
              [&] { program->ClickButton(ButtonId::Command1); });
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
    // 0.22 s wipes from position 3 on; so does 0.00.
    EXPECT_EQ(view.wiped, (std::vector<int>{3, 4, 5, 3, 4, 5, 3, 4, 5}));
    const auto sent = devicePort.Take("/dev/com5");
    const std::vector<std::uint8_t> reset{232, 1, 238, 1, 233, 57};
    std::size_t resets = 0;
    for (std::size_t i = 0; i + reset.size() <= sent.size(); ++i)
        if (std::equal(reset.begin(), reset.end(), sent.begin() + static_cast<long>(i)))
            ++resets;
    EXPECT_EQ(resets, 3u);
}

// The unsaved-result question is no part of the wipe: while it waits for its answer, device bytes
// are handled at once and the run goes on.
TEST_F(ResetFixture, BytesDuringTheUnsavedResultQuestionAreHandledAtOnce) {
    StoreDefaults();
    Start("+c05 cd00");
    Feed({248, 0, 232, 4, 248, 10, 250, 13, 248, 20, 251, 25});
    ASSERT_EQ(program->Context().RunState, RunState::Fin);
    int tickWhileAsking = -1;
    desk.whileAsking = [&] {
        Feed({248, 30});
        tickWhileAsking = program->Context().LastTickValue;
    };
    desk.answer = "jn";
    program->ClickButton(ButtonId::Command1);
    ASSERT_EQ(desk.questions.size(), 1u);
    EXPECT_EQ(tickWhileAsking, 30);
    EXPECT_EQ(program->Context().RunState, RunState::Nul);
}

} // namespace
} // namespace qrt::test_app
