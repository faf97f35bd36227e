/*
 * Turns stored settings and the command line into broker settings, and station names into topics
 * and client ids. ReadMqttConfig and WriteMqttConfig go through getter and setter callbacks passed
 * in by the caller, so the storage itself stays outside; both use the key constants of the header.
 * TakeOwnOptions takes the "--mqtt=" arguments out of the line and parses each value with
 * ParseBrokerAddress. StationName cleans a name into one topic level, which Topic and ClientId
 * then place under the root.
 */
#include "mqtt/MqttConfig.h"

#include <charconv>

namespace qrt::mqtt {

namespace {

// Accepts only the whole text as a decimal number in [low, high]. from_chars takes no leading
// blank or '+', and the end check refuses trailing text, so "80 " and "80x" give nothing. A value
// past int's range also gives nothing, since from_chars reports it as an error.
std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<int> PortNumber(std::string_view text) {
    return Number(text, 1, 65535);
}

} // namespace

MqttConfig ReadMqttConfig(const SettingGetter& get, std::vector<std::string>* messages) {
    MqttConfig c;
    c.Host = get(kHostKey);
    c.Station = get(kStationKey);
    c.User = get(kUserKey);
    c.PasswordFile = get(kPasswordFileKey);
    c.CaFile = get(kCaFileKey);
    // An empty value keeps the default without a message. Only a non-empty value that fails the
    // check is reported: "99999" leaves Port at 1883 and adds one line when messages is given.
    const std::string port = get(kPortKey);
    if (!port.empty()) {
        if (auto p = PortNumber(port))
            c.Port = *p;
        else if (messages != nullptr)
            messages->push_back("QRT701: MqttPort=" + port + " ignoriert: keine Portnummer (1 bis 65535), " +
                                std::to_string(kDefaultPort) + " gilt");
    }
    const std::string timeout = get(kTimeoutKey);
    if (!timeout.empty()) {
        if (auto t = Number(timeout, 1, 600))
            c.TimeoutSeconds = *t;
        else if (messages != nullptr)
            messages->push_back("QRT701: MqttTimeout=" + timeout + " ignoriert: keine Sekundenzahl (1 bis 600), " +
                                std::to_string(kDefaultTimeoutSeconds) + " gilt");
    }
    return c;
}

void WriteMqttConfig(const MqttConfig& c, const SettingSetter& set) {
    set(kHostKey, c.Host);
    set(kPortKey, std::to_string(c.Port));
    set(kStationKey, c.Station);
    set(kUserKey, c.User);
    set(kPasswordFileKey, c.PasswordFile);
    set(kCaFileKey, c.CaFile);
    if (c.TimeoutSeconds != kDefaultTimeoutSeconds)
        set(kTimeoutKey, std::to_string(c.TimeoutSeconds));
}

std::optional<BrokerAddress> ParseBrokerAddress(std::string_view text) {
    BrokerAddress a;
    // Bracketed form: "[::1]:8883" gives host "::1" and port 8883. "[]" (close at 1), a missing
    // ']' and text after ']' that is not ":PORT" give nothing.
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos || close == 1)
            return std::nullopt;
        a.Host = std::string(text.substr(1, close - 1));
        const std::string_view rest = text.substr(close + 1);
        if (rest.empty())
            return a;
        if (!rest.starts_with(':'))
            return std::nullopt;
        auto port = PortNumber(rest.substr(1));
        if (!port)
            return std::nullopt;
        a.Port = *port;
        return a;
    }
    const auto colon = text.find(':');
    // Two or more colons without brackets are taken as an IPv6 address. The whole text is the host
    // and the port stays at the default, so "fe80::1" gives host "fe80::1" and port 1883.
    if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos) {
        a.Host = std::string(text); // a bare IPv6 address
        return a;
    }
    // With no colon, substr takes the whole text. "host:" fails in PortNumber, which refuses the
    // empty port.
    a.Host = std::string(text.substr(0, colon));
    if (a.Host.empty())
        return std::nullopt;
    if (colon != std::string_view::npos) {
        auto port = PortNumber(text.substr(colon + 1));
        if (!port)
            return std::nullopt;
        a.Port = *port;
    }
    return a;
}

std::vector<const char*> OwnOptions::Argv() const {
    std::vector<const char*> argv;
    for (const auto& a : Rest)
        argv.push_back(a.c_str());
    // The closing null follows the argv convention. The pointers point into Rest's strings, so
    // Rest must not change while they are used.
    argv.push_back(nullptr);
    return argv;
}

OwnOptions TakeOwnOptions(int argc, const char* const* argv) {
    OwnOptions o;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        const std::string_view arg = argv[i];
        // argv[0] is always kept, even if it starts with the option. Each valid option overwrites
        // Broker, so the last one wins. A bare "--mqtt=" fails in ParseBrokerAddress and only adds
        // a message.
        if (i == 0 || !arg.starts_with(kBrokerOption)) {
            o.Rest.emplace_back(arg);
            continue;
        }
        const std::string_view value = arg.substr(kBrokerOption.size());
        if (auto broker = ParseBrokerAddress(value))
            o.Broker = std::move(broker);
        else
            o.Messages.push_back("QRT701: \"" + std::string(arg) +
                                 "\" ignoriert: erwartet wird --mqtt=RECHNER oder --mqtt=RECHNER:PORT");
    }
    return o;
}

std::string StationName(std::string_view stored, std::string_view hostName) {
    std::string_view wanted = !stored.empty() ? stored : hostName;
    // Every leading '$' is removed, not just one: "$$SYS/a b" becomes "SYS-a-b". A stored name
    // made only of '$' falls to the root name, not to the host name.
    while (wanted.starts_with('$'))
        wanted.remove_prefix(1);
    std::string name;
    for (const char c : wanted) {
        const auto u = static_cast<unsigned char>(c);
        name += (c == '/' || c == '+' || c == '#' || c == ' ' || u < 0x20 || u == 0x7f) ? '-' : c;
    }
    return name.empty() ? std::string(kTopicRoot) : name;
}

// Station "lab-1" with leaf "status" gives "qrt701/lab-1/status". The station is not cleaned here;
// StationName does that.
std::string Topic(std::string_view station, std::string_view leaf) {
    std::string t(kTopicRoot);
    t += '/';
    t += station;
    t += '/';
    t += leaf;
    return t;
}

// ClientId("lab-1") is "qrt701-lab-1".
std::string ClientId(std::string_view station) {
    return std::string(kTopicRoot) + "-" + std::string(station);
}

} // namespace qrt::mqtt
