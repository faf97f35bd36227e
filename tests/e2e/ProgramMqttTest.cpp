// The broker publisher of the real console program with the device simulator and a real mosquitto:
// a timed run arrives as status and result, the station's presence ends with the program (cleanly
// or by the broker's last will); a result saved while the broker is down waits over a
// killed program and goes when both are back; a broker that takes the connection and never answers
// does not stall the run.

#include <gtest/gtest.h>

#include "e2e/E2eSupport.h"
#include "mqtt/MqttTestSupport.h"

namespace qrt::e2e {
namespace {

using mqtt_test::SilentListener;
using mqtt_test::Subscriber;

// Ticks for three more seconds, so the finished run is still shown when the test saves it.
std::string KeepTicking() {
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "wait 0.1\ntick\n";
    return lines;
}

void WriteSettings(const TempDir& dir, const std::string& lines) {
    fs::create_directories(dir / "config" / "QRT701");
    std::ofstream(dir / "config" / "QRT701" / "QRT701.ini") << "[Settings]\n" << lines;
}

std::string BrokerOption(int port) {
    return "--mqtt=127.0.0.1:" + std::to_string(port);
}

TEST(ProgramMqtt, ATimedRunArrivesAsStatusAndResult) {
    TempDir dir;
    fs::create_directories(dir / "broker");
    mqtt_test::Broker broker(dir / "broker", MOSQUITTO_BIN);
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Subscriber sub(broker.Port());
    ASSERT_TRUE(sub.WaitSubscribed());
    WriteSettings(dir, "MqttStation=bahn e2e\n");
    // The stepped run with pauses after the tick that shows each phase (the display follows a
    // change at the next tick), so that each phase is shown for a while: within one burst the
    // statuses between would be skipped as stale.
    const std::string run = "tick 2\nbutton 4\ntick 1\nwait 0.2\na 3\ntick 1\nwait 0.2\ntick 4\nc 4\ntick 1\nwait 0.2\n"
                            "tick 2\nb 7\n";
    Device device(dir, "dev", "wait-probe\nwait 0.5\n" + run + KeepTicking(), {"--step"});
    Program program(dir, {"+c05", "cd00", "-w", BrokerOption(broker.Port())}, {{5, device.Path()}});
    ASSERT_TRUE(program.WaitFor("^MQTT: verbunden$", 10)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^fin .*0\\.84", 10)) << program.Process().Transcript();
    program.Process().Type("save");
    ASSERT_TRUE(program.WaitFor("^result saved", 5)) << program.Process().Transcript();

    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() == 1; }))
        << program.Process().Transcript();
    const auto result = sub.On("/result")[0];
    EXPECT_EQ(result.Topic, "qrt701/bahn-e2e/result");
    for (const char* field : {"\"seq\":1", "\"endTime\":84", "\"splits\":[51]", "\"kind\":\"saved\"",
                              "\"station\":\"bahn-e2e\"", "\"endTimeText\":\"0.84\""})
        EXPECT_NE(result.Payload.find(field), std::string::npos) << field << " in " << result.Payload;
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) {
        for (const auto& m : s.On("/status"))
            if (m.Payload.find("\"phase\":\"fin\"") != std::string::npos &&
                m.Payload.find("\"digits\":\"    0.84\"") != std::string::npos &&
                m.Payload.find("\"saved\":true") != std::string::npos)
                return true;
        return false;
    })) << (sub.On("/status").empty() ? "" : sub.On("/status").back().Payload);
    // The statuses followed the run: released, running, at the split, finished.
    std::string phases;
    for (const auto& m : sub.On("/status"))
        for (const char* p : {"fre", "run", "lap", "fin"})
            if (m.Payload.find(std::string("\"phase\":\"") + p + "\"") != std::string::npos &&
                phases.find(p) == std::string::npos)
                phases += std::string(p) + " ";
    EXPECT_EQ(phases, "fre run lap fin ");

    EXPECT_EQ(program.Process().Terminate(), 0);
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) {
        const auto online = s.On("/online");
        return !online.empty() && online.back().Payload.find("\"online\":false") != std::string::npos;
    })) << "a clean end says the station is gone";

    // A program that vanishes: the broker's last will says so.
    Program again(dir, {"-w", BrokerOption(broker.Port())}, {});
    ASSERT_TRUE(again.WaitFor("^MQTT: verbunden$", 10)) << again.Process().Transcript();
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) {
        const auto online = s.On("/online");
        return !online.empty() && online.back().Payload.find("\"online\":true") != std::string::npos;
    }));
    again.Process().Signal(SIGKILL);
    again.Process().Wait(5);
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) {
        const auto online = s.On("/online");
        return !online.empty() && online.back().Payload.find("\"online\":false") != std::string::npos;
    })) << "the last will";
}

TEST(ProgramMqtt, AResultSavedWhileTheBrokerIsDownGoesAfterTheProgramWasKilled) {
    TempDir dir;
    fs::create_directories(dir / "broker");
    mqtt_test::Broker broker(dir / "broker", MOSQUITTO_BIN);
    ASSERT_TRUE(broker.Start()) << broker.Log();
    WriteSettings(dir, "MqttStation=bahn2\n");
    {
        Device device(dir, "dev", "wait-probe\nwait 0.5\n" + kSteppedRun + KeepTicking(), {"--step"});
        Program program(dir, {"+c05", "cd00", "-w", BrokerOption(broker.Port())}, {{5, device.Path()}});
        ASSERT_TRUE(program.WaitFor("^MQTT: verbunden$", 10)) << program.Process().Transcript();
        ASSERT_TRUE(program.WaitFor("^fin .*0\\.84", 10)) << program.Process().Transcript();
        broker.Stop();
        ASSERT_TRUE(program.WaitFor("^MQTT: getrennt$", 5)) << program.Process().Transcript();
        program.Process().Type("save");
        ASSERT_TRUE(program.WaitFor("^result saved", 5)) << program.Process().Transcript();
        ASSERT_TRUE(program.WaitFor("^MQTT: getrennt \\(1 Ergebnis wartet\\)$", 5)) << program.Process().Transcript();
        program.Process().Signal(SIGKILL);
        program.Process().Wait(5);
    }
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Subscriber sub(broker.Port());
    ASSERT_TRUE(sub.WaitSubscribed());
    Program again(dir, {"+c05", "-w", BrokerOption(broker.Port())}, {});
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() == 1; }))
        << again.Process().Transcript();
    EXPECT_NE(sub.On("/result")[0].Payload.find("\"endTime\":84"), std::string::npos);
    EXPECT_TRUE(again.WaitFor("^MQTT: verbunden$", 5)) << again.Process().Transcript();
    EXPECT_EQ(again.Process().Terminate(), 0);
    EXPECT_EQ(sub.ResultSeqs(), std::vector<int>{1}) << "sent once";
}

TEST(ProgramMqtt, ABrokerThatNeverAnswersDoesNotStallTheRun) {
    TempDir dir;
    SilentListener silent;
    WriteSettings(dir, "MqttTimeout=1\n");
    Device device(dir, "dev", "wait-probe\nwait 0.5\n" + kSteppedRun + KeepTicking(), {"--step"});
    Program program(dir, {"+c05", "cd00", "-w", BrokerOption(silent.Port())}, {{5, device.Path()}});
    const std::string where = "127.0.0.1:" + std::to_string(silent.Port());
    ASSERT_TRUE(program.WaitFor("^MQTT: verbinde mit " + where + "$", 10)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^fin .*0\\.84", 10)) << program.Process().Transcript();
    program.Process().Type("save");
    ASSERT_TRUE(program.WaitFor("^result saved", 5)) << program.Process().Transcript();
    ASSERT_TRUE(program.WaitFor("^MQTT: keine Antwort vom Broker " + where + " \\(1 Ergebnis wartet\\)$", 5))
        << program.Process().Transcript();
    EXPECT_EQ(program.Process().Terminate(), 0);
}

} // namespace
} // namespace qrt::e2e
