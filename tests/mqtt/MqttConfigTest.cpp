// The settings, the command-line option of our own, the station name and the topics.

#include <gtest/gtest.h>

#include <map>

#include "config/CommandLine.h"
#include "mqtt/MqttConfig.h"

namespace qrt::mqtt {
namespace {

// Every key is present and valid, so nothing is reported; "MqttTimeout" is absent and the timeout
// takes the default of 10.
TEST(MqttConfig, ReadsTheStoredKeysAndFallsBackOnBadNumbers) {
    std::map<std::string, std::string> stored{{"MqttHost", "broker.example"}, {"MqttPort", "8883"},
                                              {"MqttStation", "Ziel"},        {"MqttUser", "zeit"},
                                              {"MqttPasswordFile", "/p"},     {"MqttCaFile", "/ca.pem"}};
    auto get = [&](std::string_view k) { return stored.count(std::string(k)) ? stored[std::string(k)] : ""; };
    std::vector<std::string> messages;
    MqttConfig c = ReadMqttConfig(get, &messages);
    EXPECT_EQ(c, (MqttConfig{"broker.example", 8883, "Ziel", "zeit", "/p", "/ca.pem", 10}));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(c.On());

    // Port 70000 is out of range and falls back to 1883, and "x" falls back to a timeout of 10;
    // the message list was still empty, so its two entries are one per bad key.
    stored = {{"MqttPort", "70000"}, {"MqttTimeout", "x"}};
    c = ReadMqttConfig(get, &messages);
    EXPECT_FALSE(c.On()) << "off without a host";
    EXPECT_EQ(c.Port, 1883);
    EXPECT_EQ(c.TimeoutSeconds, 10);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("MqttPort=70000 ignoriert"), std::string::npos);

    // Written and read back the same.
    std::map<std::string, std::string> written;
    // Round trip: whatever WriteMqttConfig hands to the callback becomes the stored map that
    // ReadMqttConfig reads back.
    const MqttConfig wanted{"10.0.0.1", 1884, "Start", "", "/home/x/pw", "", 20};
    WriteMqttConfig(wanted, [&](std::string_view k, std::string_view v) { written[std::string(k)] = v; });
    stored = written;
    EXPECT_EQ(ReadMqttConfig(get), wanted);
    // Only the path of the password file is stored, never a "MqttPassword" key.
    EXPECT_EQ(written.count("MqttPassword"), 0u) << "never the password itself";
}

TEST(MqttConfig, BrokerAddresses) {
    struct Case {
        const char* text;
        std::optional<BrokerAddress> want;
    };
    // A missing port means 1883, brackets mark an IPv6 host so that a port can follow, and an
    // unbracketed IPv6 address is taken whole as the host; an empty host or port, port 0 or above
    // 65535, trailing characters and a broken bracket are all rejected.
    const Case cases[] = {
        {"broker", BrokerAddress{"broker", 1883}},
        {"broker.example:8883", BrokerAddress{"broker.example", 8883}},
        {"127.0.0.1:1", BrokerAddress{"127.0.0.1", 1}},
        {"[::1]:1884", BrokerAddress{"::1", 1884}},
        {"[::1]", BrokerAddress{"::1", 1883}},
        {"fe80::1", BrokerAddress{"fe80::1", 1883}},
        {"", std::nullopt},
        {":1883", std::nullopt},
        {"broker:", std::nullopt},
        {"broker:0", std::nullopt},
        {"broker:65536", std::nullopt},
        {"broker:12x", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseBrokerAddress(c.text), c.want) << c.text;
}

TEST(MqttConfig, OwnOptionLeavesTheLineBeforeTheSystemScansIt) {
    // "--mqtt=" holds "t=", the host "-e" and "dc": the system's scanner must see none of them.
    const char* argv[] = {"qrt701", "+c05", "--mqtt=timing-eventdc1.example:1884", "-w", "--mqtt=:bad"};
    // Both "--mqtt=" arguments are removed; only the valid one becomes the broker, and the bad one
    // gives the single message.
    const OwnOptions own = TakeOwnOptions(5, argv);
    ASSERT_TRUE(own.Broker);
    EXPECT_EQ(*own.Broker, (BrokerAddress{"timing-eventdc1.example", 1884}));
    ASSERT_EQ(own.Messages.size(), 1u);
    EXPECT_NE(own.Messages[0].find("--mqtt=:bad"), std::string::npos);
    const std::string line = JoinArguments(static_cast<int>(own.Rest.size()), own.Argv().data());
    EXPECT_EQ(line, "+c05 -w");
    // The joined rest still parses as usual: "+c05" sets device port 5, and no remote spec, exit
    // flag or display row appears.
    const CommandLineOptions scanned = ScanCommandLine(line);
    EXPECT_TRUE(scanned.TextRemoteSpec.empty());
    EXPECT_FALSE(scanned.ExitWithoutQuestion);
    EXPECT_EQ(scanned.DisplayCountRow, kNotGiven);
    EXPECT_EQ(scanned.DevicePortSetting, 5);
}

TEST(MqttConfig, StationNamesAndTopics) {
    // An empty setting falls back to the second argument, then to "qrt701"; space, '/', '+', '#'
    // and tab each become '-', and a leading '$' is dropped.
    EXPECT_EQ(StationName("", "laptop-3"), "laptop-3");
    EXPECT_EQ(StationName("Ziel Süd", "laptop"), "Ziel-Süd");
    EXPECT_EQ(StationName("a/b+c#d\t", "x"), "a-b-c-d-");
    EXPECT_EQ(StationName("$SYS", "x"), "SYS");
    EXPECT_EQ(StationName("", ""), "qrt701");
    // Topics are "qrt701/<station>/<leaf>" and the client id is "qrt701-<station>".
    EXPECT_EQ(Topic("ziel", kResultLeaf), "qrt701/ziel/result");
    EXPECT_EQ(Topic("ziel", kStatusLeaf), "qrt701/ziel/status");
    EXPECT_EQ(Topic("ziel", kOnlineLeaf), "qrt701/ziel/online");
    EXPECT_EQ(ClientId("ziel"), "qrt701-ziel");
}

} // namespace
} // namespace qrt::mqtt
