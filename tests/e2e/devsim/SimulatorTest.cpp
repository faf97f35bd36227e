// The device model stepped by hand: ticks, probe answers, script timing, silence, quiet flush.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "lib/DeviceSimulator.h"

namespace qrt::devsim {
namespace {

// Drives DeviceSimulator directly with hand-chosen times in nanoseconds, with no clock and no
// port. Each test builds a Fixture, which starts the simulator at time 0 and records everything it
// emits through RecordingOutput, then feeds script lines, PC bytes and Advance calls. Advance(t)
// serves everything due up to t, so one call can replay many ticks and commands in time order. The
// tests compare the recorded messages, log lines and Status against values worked out by hand, and
// RecordingOutput.Refuse lets a test make sends fail as with no PC or a full queue.
constexpr Nanos kMs = 1'000'000;

class RecordingOutput : public DeviceOutput {
public:
    // While Refuse is anything but Sent each message is dropped and that outcome returned;
    // messages are kept as int vectors so expected lists can be plain brace lists.
    SendOutcome SendToPc(std::span<const std::uint8_t> bytes) override {
        if (Refuse != SendOutcome::Sent) {
            return Refuse;
        }
        Sent.emplace_back(bytes.begin(), bytes.end());
        return SendOutcome::Sent;
    }
    void Log(const std::string& line) override { Logs.push_back(line); }
    void Problem(const std::string& line) override { Problems.push_back(line); }
    void Answer(const std::string& text) override { Answers.push_back(text); }

    bool Logged(const std::string& part) const { return Count(part) > 0; }
    // Counts log lines that contain part as a substring, so a line matching twice counts once.
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : Logs) {
            if (line.find(part) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    SendOutcome Refuse = SendOutcome::Sent; // what happens to the next messages
    std::vector<std::vector<int>> Sent;
    std::vector<std::string> Logs;
    std::vector<std::string> Problems;
    std::vector<std::string> Answers;
};

struct Fixture {
    // Out is declared before Sim, so it is constructed first and already exists when Sim is given
    // it; Start(0) sets the simulator's time origin.
    explicit Fixture(SimulatorSettings settings) : Sim(settings, Out) { Sim.Start(0); }
    void Script(std::initializer_list<const char*> lines, bool quitWhenDone = true) {
        int n = 0;
        for (const char* line : lines) {
            // Every line is queued at time 0 and named "script line N", counting from 1, which is
            // the prefix the problem reports carry.
            Sim.AddCommandLine(0, line, "script line " + std::to_string(++n));
        }
        // quitWhenDone decides whether the simulator finishes once the script runs out or keeps
        // serving.
        Sim.EndOfCommands(quitWhenDone);
    }
    void Pc(Nanos at, std::vector<std::uint8_t> bytes) { Sim.OnPcBytes(at, bytes); }

    RecordingOutput Out;
    DeviceSimulator Sim;
};

SimulatorSettings Stepped() {
    SimulatorSettings s;
    s.Step = true;
    return s;
}

TEST(Simulator, TicksEveryTenthOfASecondFromTheStart) {
    Fixture f{SimulatorSettings{}};
    // Ticks at 0, 100 and 200 ms are due by 250 ms; the next one is due at 300 ms.
    f.Sim.Advance(250 * kMs);
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{248, 0}, {248, 10}, {248, 20}}));
    EXPECT_EQ(f.Sim.NextDeadline(), 300 * kMs);
}

TEST(Simulator, SpeedTenGivesAHundredTicksPerSecond) {
    SimulatorSettings s;
    s.Speed = 10;
    Fixture f{s};
    // Speed 10 ticks every 10 ms, so ticks at 0 to 990 ms make 100 messages, and the last (index
    // 99) carries 990 modulo 100, that is 90.
    f.Sim.Advance(999 * kMs);
    EXPECT_EQ(f.Out.Sent.size(), 100u);
    EXPECT_EQ(f.Out.Sent.back(), (std::vector<int>{248, 90}));
}

TEST(Simulator, StepModeTicksOnlyOnCommand) {
    Fixture f{Stepped()};
    // In step mode time alone sends nothing; "tick 5" sends ticks 0 to 40, and "a 3" reports LS-A
    // at the last tick plus 3, giving 43.
    f.Sim.Advance(5000 * kMs);
    EXPECT_TRUE(f.Out.Sent.empty());
    f.Sim.AddCommandLine(5000 * kMs, "tick 5", "stdin");
    f.Sim.AddCommandLine(5000 * kMs, "a 3", "stdin");
    f.Sim.Advance(5000 * kMs);
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{
                              {248, 0}, {248, 10}, {248, 20}, {248, 30}, {248, 40}, {250, 43}}));
}

TEST(Simulator, ScriptCommandsKeepTheirPlaceBetweenTicksEvenWhenServedLate) {
    Fixture f{SimulatorSettings{}};
    f.Script({"wait 0.45", "a 3", "wait 0.1", "c 9", "button 4", "warn 1", "alarm", "role 5", "raw 1 2 3"});
    // At 450 ms, after ticks 0 to 40, "a 3" sends 43; at 550 ms, after tick 50, "c 9" sends 59 and
    // the remaining commands follow in script order before the ticks at 600 and 700 ms; the last
    // command ends the script, so Finished holds.
    f.Sim.Advance(700 * kMs); // one late call: everything due is replayed in time order
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{248, 0},
                                                         {248, 10},
                                                         {248, 20},
                                                         {248, 30},
                                                         {248, 40},
                                                         {250, 43},
                                                         {248, 50},
                                                         {252, 59},
                                                         {232, 4},
                                                         {243, 1},
                                                         {253},
                                                         {233, 5},
                                                         {1, 2, 3},
                                                         {248, 60},
                                                         {248, 70}}));
    EXPECT_TRUE(f.Sim.Finished());
}

TEST(Simulator, ProbeIsAnsweredAfterTheReplyDelay) {
    SimulatorSettings s = Stepped();
    s.ReplyDelay = 0.3;
    s.VersionByte = 7;
    Fixture f{s};
    // The probe at 1000 ms plus a reply delay of 0.3 s makes the answer due at 1300 ms, carrying
    // version byte 7.
    f.Pc(1000 * kMs, {255});
    EXPECT_EQ(f.Sim.NextDeadline(), 1300 * kMs);
    f.Sim.Advance(1299 * kMs);
    EXPECT_TRUE(f.Out.Sent.empty());
    f.Sim.Advance(1300 * kMs);
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{255, 7}}));
    EXPECT_TRUE(f.Out.Logged("pc  Probe"));
    EXPECT_TRUE(f.Out.Logged("dev IdentReport 7"));
}

TEST(Simulator, VersionCommandChangesLaterAnswers) {
    Fixture f{Stepped()};
    f.Sim.AddCommandLine(0, "version 42", "stdin");
    // Advance(0) runs the queued command before the probe comes in at 10 ms.
    f.Sim.Advance(0);
    f.Pc(10 * kMs, {255});
    f.Sim.Advance(10 * kMs);
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{255, 42}}));
}

TEST(Simulator, WaitProbeHoldsTheScriptUntilThePcHasBeenAnswered) {
    SimulatorSettings s = Stepped();
    s.ReplyDelay = 0.2;
    Fixture f{s};
    f.Script({"wait-probe", "tick 2", "b 4"});
    // Thirty seconds pass with nothing sent and the script unfinished, since wait-probe holds it.
    f.Sim.Advance(30000 * kMs);
    EXPECT_TRUE(f.Out.Sent.empty());
    EXPECT_FALSE(f.Sim.Finished());
    f.Pc(30000 * kMs, {255});
    // The probe at 30000 ms is answered at 30200 ms with the default version 1; then "tick 2"
    // sends 0 and 10, and "b 4" sends 10 plus 4, that is 14.
    f.Sim.Advance(30200 * kMs);
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{255, 1}, {248, 0}, {248, 10}, {251, 14}}));
    EXPECT_TRUE(f.Sim.Finished());
}

TEST(Simulator, SilentProbeIsNeverAnswered) {
    SimulatorSettings s = Stepped();
    s.SilentProbe = true;
    Fixture f{s};
    // Two probe bytes count as two probes even though neither is answered.
    f.Pc(0, {255, 255});
    f.Sim.Advance(10000 * kMs);
    EXPECT_TRUE(f.Out.Sent.empty());
    EXPECT_EQ(f.Sim.Status().Probes, 2);
}

TEST(Simulator, SilenceSendsNothingWhileTheCounterRunsOn) {
    Fixture f{SimulatorSettings{}};
    // The tick at 0 goes out, those at 100, 200 and 300 ms fall into the silence, and "a 1" at 350
    // ms sends 31 because the counter stood at 30; the tick at 400 ms goes out again.
    f.Script({"silence 0.35", "a 1"}, false);
    f.Pc(120 * kMs, {255}); // its answer falls into the silence and is lost
    f.Sim.Advance(450 * kMs);
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{248, 0}, {250, 31}, {248, 40}}));
    EXPECT_TRUE(f.Out.Logged("IdentReport 1  [not sent: silence]"));
}

TEST(Simulator, EndOfScriptFinishesAfterTheLastWait) {
    Fixture f{Stepped()};
    f.Script({"wait 2"});
    // Finished turns true only once the 2 s wait has run out.
    f.Sim.Advance(1999 * kMs);
    EXPECT_FALSE(f.Sim.Finished());
    EXPECT_EQ(f.Sim.NextDeadline(), 2000 * kMs);
    f.Sim.Advance(2000 * kMs);
    EXPECT_TRUE(f.Sim.Finished());
}

TEST(Simulator, StayKeepsServingAfterTheScript) {
    Fixture f{Stepped()};
    f.Script({"a 1"}, false);
    // With quitWhenDone false the simulator keeps going after the script and still answers a probe
    // a minute later.
    f.Sim.Advance(60000 * kMs);
    EXPECT_FALSE(f.Sim.Finished());
    f.Pc(60000 * kMs, {255});
    f.Sim.Advance(60000 * kMs);
    EXPECT_EQ(f.Out.Sent.back(), (std::vector<int>{255, 1}));
}

TEST(Simulator, QuitEndsAtOnceAndLaterCommandsDoNotRun) {
    Fixture f{Stepped()};
    // quit ends at once, so the "a 1" after it never sends.
    f.Script({"quit", "a 1"}, false);
    f.Sim.Advance(0);
    EXPECT_TRUE(f.Sim.Finished());
    EXPECT_TRUE(f.Out.Sent.empty());
}

TEST(Simulator, BadCommandLinesAreReportedAndSkipped) {
    Fixture f{Stepped()};
    // "fly" is unknown and "a 12" is refused; each is reported with its script line and skipped,
    // and only "b 2" is sent.
    f.Script({"fly 3", "a 12", "b 2"}, false);
    f.Sim.Advance(0);
    ASSERT_EQ(f.Out.Problems.size(), 2u);
    EXPECT_NE(f.Out.Problems[0].find("script line 1: unknown command 'fly'"), std::string::npos);
    EXPECT_NE(f.Out.Problems[1].find("script line 2"), std::string::npos);
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{251, 2}}));
}

TEST(Simulator, UnfinishedMessageIsGivenUpAfterAQuietHalfSecond) {
    Fixture f{Stepped()};
    // A lone 238 waits for its data byte; after kQuietFlush without further bytes it is logged as
    // skipped and dropped, so the later 5 starts afresh instead of completing it.
    f.Pc(0, {238});
    EXPECT_EQ(f.Sim.NextDeadline(), kQuietFlush);
    f.Sim.Advance(kQuietFlush - 1);
    EXPECT_FALSE(f.Out.Logged("skipped"));
    f.Sim.Advance(kQuietFlush);
    EXPECT_TRUE(f.Out.Logged("pc  skipped: 238"));
    f.Pc(kQuietFlush + 1, {5}); // no longer taken as the light value
    EXPECT_FALSE(f.Sim.Status().Light.has_value());
}

TEST(Simulator, RemembersWhatThePcSet) {
    Fixture f{Stepped()};
    f.Pc(0, {240, 4, 241, 5, 232, 1, 238, 1, 233, 9, 239, 2, 32, 32, 32, 239, 48, 48, 48, 3, 7});
    const DeviceStatus& st = f.Sim.Status();
    EXPECT_EQ(st.SetTime, 4);
    EXPECT_EQ(st.ReleaseTime, 5);
    EXPECT_EQ(st.State, 1);
    EXPECT_EQ(st.Light, 1);
    EXPECT_EQ(st.Roles, 9);
    EXPECT_EQ(st.Frames, 1);
    EXPECT_EQ(st.SkippedBytes, 1);
    EXPECT_EQ(st.LastFrame, "frame: [   0.00]");
    // The status command answers through Answer, not Log, and names the roles decoded from the
    // value 9.
    f.Sim.AddCommandLine(0, "status", "stdin");
    f.Sim.Advance(0);
    ASSERT_EQ(f.Out.Answers.size(), 1u);
    EXPECT_NE(f.Out.Answers[0].find("Roles 9 (A start, B stop, C none)"), std::string::npos);
}

TEST(Simulator, DisplayPortOnlyDecodesFramesAndSendsNothing) {
    SimulatorSettings s;
    s.DisplayPort = true;
    Fixture f{s};
    // With DisplayPort set nothing is sent, not even a probe answer or ticks; the probe byte is
    // logged as skipped and the frame is decoded as 1:23.4s.
    f.Pc(0, {255, 2, 32, 159, 49, 50, 239, 51, 52, 115, 3});
    f.Sim.Advance(5000 * kMs);
    EXPECT_TRUE(f.Out.Sent.empty());
    EXPECT_TRUE(f.Out.Logged("pc  skipped: 255"));
    EXPECT_TRUE(f.Out.Logged("pc  frame: [ 1:23.4s]"));
}

TEST(Simulator, MessagesThatCannotGoOutAreLoggedAsNotSent) {
    Fixture f{Stepped()};
    // NoPc makes the send fail; the report is still logged, marked as not sent.
    f.Out.Refuse = SendOutcome::NoPc;
    f.Sim.AddCommandLine(0, "a 2", "stdin");
    f.Sim.Advance(0);
    EXPECT_TRUE(f.Out.Logged("dev BarrierReport LS-A 2  [not sent"));
}

// A PC that holds the port open but does not read fills the output queue; what is lost then is
// counted and reported without --verbose: one line when dropping starts, one with the count.
TEST(Simulator, OutputDroppedWhileThePcDoesNotReadIsCountedAndReported) {
    Fixture f{SimulatorSettings{}};
    f.Sim.Advance(0);
    f.Out.Refuse = SendOutcome::Full;
    f.Sim.AddCommandLine(100 * kMs, "a 2", "stdin");
    // Advancing to 50, 150, ... 2950 ms makes ticks due at 100 to 2900 ms, 29 of them, and the
    // barrier report are refused; 29 two-byte ticks plus the two-byte report make the 60 bytes
    // reported later.
    for (Nanos t = 50; t <= 2950; t += 100) {
        f.Sim.Advance(t * kMs); // ticks at 0.1 .. 2.9 s and one barrier report are lost
    }
    EXPECT_EQ(f.Out.Count("sim dropping output"), 1);
    // Lost ticks are only counted, not logged one by one; only the other message gets its own
    // not-sent line.
    EXPECT_EQ(f.Out.Count("  [not sent: output queue full]"), 1); // the barrier report, no tick
    EXPECT_FALSE(f.Out.Logged("sim dropped"));
    EXPECT_EQ(f.Sim.Status().DroppedTicks, 29);
    EXPECT_EQ(f.Sim.Status().DroppedMessages, 1);

    f.Out.Refuse = SendOutcome::Sent; // the PC reads again
    // The first send that goes through ends the stretch and logs its totals once.
    f.Sim.Advance(3000 * kMs);
    EXPECT_EQ(f.Out.Count("sim dropped 29 tick(s) and 1 other message(s), 60 bytes"), 1);
    EXPECT_EQ(f.Out.Sent.size(), 2u); // the first tick and the one at 3.0 s
    EXPECT_NE(f.Sim.StatusText().find("dropped (PC not reading): 29 tick(s), 1 other message(s), 60 bytes"),
              std::string::npos)
        << f.Sim.StatusText();

    // A second stretch is reported on its own, here when the PC closes the port.
    f.Out.Refuse = SendOutcome::Full;
    // Ticks at 3100 and 3200 ms are refused; closing the port reports this stretch of 2 ticks and
    // 4 bytes, while DroppedTicks keeps the running total of 31.
    f.Sim.Advance(3250 * kMs);
    f.Sim.OnPcClosed(3250 * kMs);
    EXPECT_EQ(f.Out.Count("sim dropping output"), 2);
    EXPECT_TRUE(f.Out.Logged("sim dropped 2 tick(s) and 0 other message(s), 4 bytes"));
    EXPECT_EQ(f.Sim.Status().DroppedTicks, 31);
}

TEST(Simulator, NoPcOnThePortIsNoDrop) {
    Fixture f{SimulatorSettings{}};
    f.Out.Refuse = SendOutcome::NoPc;
    f.Sim.Advance(1000 * kMs);
    // A send refused for lack of a PC is not counted as a drop, so reporting has nothing to say.
    f.Sim.ReportDrops(1000 * kMs);
    EXPECT_FALSE(f.Out.Logged("dropp"));
    EXPECT_EQ(f.Sim.Status().DroppedTicks, 0);
}

TEST(Simulator, HeldUpClockSkipsTheLostTicksInsteadOfABurst) {
    Fixture f{SimulatorSettings{}};
    f.Sim.Advance(0);
    // Of the 50 tick periods from 0 to 5030 ms only the tick due at 5000 ms is sent, and 50 times
    // 10 modulo 100 gives its value 0; the skipped ones are logged as not sent.
    f.Sim.Advance(5030 * kMs);
    // The tick at 0 and the one due at 5.0 s; the counter stands where 5.0 s of time put it.
    EXPECT_EQ(f.Out.Sent, (std::vector<std::vector<int>>{{248, 0}, {248, 0}}));
    EXPECT_TRUE(f.Out.Logged("ticks not sent"));
}

} // namespace
} // namespace qrt::devsim
