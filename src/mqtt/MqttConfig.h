#pragma once
// Where the broker publisher sends to: its keys in the settings group [Settings], the command-line
// option of our own, the station name and the topics. The publisher is off until a broker host is
// set. The password never stands in the settings: they name a file that holds it.
//
// Plain functions and values; nothing here touches the network or a file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrt::mqtt {

// The keys beside the system's "data00".."data27"; written only when the operator confirms the
// settings dialog.
inline constexpr std::string_view kHostKey = "MqttHost";
inline constexpr std::string_view kPortKey = "MqttPort";
inline constexpr std::string_view kStationKey = "MqttStation";
inline constexpr std::string_view kUserKey = "MqttUser";
inline constexpr std::string_view kPasswordFileKey = "MqttPasswordFile";
inline constexpr std::string_view kCaFileKey = "MqttCaFile";
// Seconds to wait for the broker's answer to a connection (slow satellite links may need more).
inline constexpr std::string_view kTimeoutKey = "MqttTimeout";

inline constexpr int kDefaultPort = 1883;
inline constexpr int kDefaultTimeoutSeconds = 10;

struct MqttConfig {
    std::string Host; // empty: the publisher is off
    int Port = kDefaultPort;
    std::string Station;      // as stored; empty: the computer's host name (see StationName)
    std::string User;         // empty: no login
    std::string PasswordFile; // empty: no password
    std::string CaFile;       // set: TLS, the broker's certificate checked against this CA
    int TimeoutSeconds = kDefaultTimeoutSeconds;
    bool On() const { return !Host.empty(); }
    bool operator==(const MqttConfig&) const = default;
};

using SettingGetter = std::function<std::string(std::string_view key)>;
using SettingSetter = std::function<void(std::string_view key, std::string_view value)>;

// The stored settings. A port or timeout that is not a number in range falls back to its default
// with one line in `messages`.
MqttConfig ReadMqttConfig(const SettingGetter& get, std::vector<std::string>* messages = nullptr);
// Writes every key (an empty text for what is not set).
void WriteMqttConfig(const MqttConfig& config, const SettingSetter& set);

struct BrokerAddress {
    std::string Host;
    int Port = kDefaultPort;
    bool operator==(const BrokerAddress&) const = default;
};

// "HOST", "HOST:PORT", "[IPv6]", "[IPv6]:PORT" or a bare IPv6 address; nothing for an empty host, a
// port outside 1..65535 or a malformed bracket.
std::optional<BrokerAddress> ParseBrokerAddress(std::string_view text);

// The option of our own, "--mqtt=HOST[:PORT]": the broker for this session, over the stored one.
inline constexpr std::string_view kBrokerOption = "--mqtt=";

// The command line without our own options. They are taken out before the system's scanner sees
// the line: it finds its two-character tokens anywhere, also in "--mqtt=" ("t=") and in host names
// ("-e", "sp", "dc", ...).
struct OwnOptions {
    std::vector<std::string> Rest;        // argv[0] and every other argument, in order
    std::optional<BrokerAddress> Broker;  // the last valid "--mqtt=" (the others are ignored)
    std::vector<std::string> Messages;    // one line per ignored option, for standard error
    // Rest as argv for JoinArguments; valid while this object lives.
    std::vector<const char*> Argv() const;
};
OwnOptions TakeOwnOptions(int argc, const char* const* argv);

// The station's topic level: the stored name, else the host name, else "qrt701"; characters a
// topic level cannot hold ("/", "+", "#", control characters) and blanks become "-", and a leading
// "$" (the brokers' own topics) is dropped.
std::string StationName(std::string_view stored, std::string_view hostName);

inline constexpr std::string_view kTopicRoot = "qrt701";
inline constexpr std::string_view kStatusLeaf = "status";
inline constexpr std::string_view kResultLeaf = "result";
inline constexpr std::string_view kOnlineLeaf = "online";
// "qrt701/<station>/<leaf>".
std::string Topic(std::string_view station, std::string_view leaf);

// The client id at the broker: one per station, so a program started again takes over its own
// session (and the broker drops the old one's will).
std::string ClientId(std::string_view station);

} // namespace qrt::mqtt
