#pragma once
// The scoreboard server's settings: where it listens and who may read it. Three keys of our own in
// [Settings] beside the system's, and two command-line options of our own.
//
//   WebPort   the first port to try (default 7010; the next nine follow when it is taken; 0: off)
//   WebLan    "1": open to the local network (every request then needs the access token)
//   WebToken  the access token: 128 random bits as 32 hex digits, made on first use
//
//   --lan[=ADDRESS]   open to the network for this session (on ADDRESS only, when given)
//   --http=PORT       the first port to try for this session (0: no server)
//
// The system's command line is two-character tokens found anywhere in the line ("-w", "t=", "cd"),
// so our options avoid every one of them: "--web-lan" would carry "-w", "--port=" would carry
// "t=". Plain C++: the composer reads and writes the store.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrt::web {

inline constexpr std::string_view kWebPortKey = "WebPort";
inline constexpr std::string_view kWebLanKey = "WebLan";
inline constexpr std::string_view kWebTokenKey = "WebToken";

inline constexpr int kDefaultWebPort = 7010;
inline constexpr int kWebPortTries = 10; // the port and the next nine
inline constexpr std::size_t kTokenBytes = 16;
inline constexpr std::size_t kTokenLength = 2 * kTokenBytes;

struct WebCommandLine {
    std::optional<int> Port;     // --http=PORT
    bool Lan = false;            // --lan
    std::string LanAddress;      // --lan=ADDRESS
    std::vector<std::string> Messages; // one per option that was ignored
};

// Scans the blank-separated words of the joined command line for our options.
WebCommandLine ScanWebCommandLine(std::string_view commandLine);

struct WebConfig {
    int Port = kDefaultWebPort; // the first port to try; 0: no server
    bool Lan = false;
    std::string LanAddress;     // empty: every interface of the machine
    std::string Token;          // empty until one is made
    std::vector<std::string> Messages;
    bool operator==(const WebConfig&) const = default;
};

// The stored values (empty when missing) with the command line over them. A stored port that is no
// number from 0 to 65535 gives the default with a message; a stored token that is not 32 hex digits
// counts as none (a new one is made when needed).
WebConfig ResolveWebConfig(std::string_view storedPort, std::string_view storedLan, std::string_view storedToken,
                           const WebCommandLine& commandLine);

// The stored form of WebLan.
inline std::string_view LanSettingText(bool on) {
    return on ? "1" : "0";
}

bool IsWellFormedToken(std::string_view token);
// The token of 16 random bytes: 32 lower-case hex digits.
std::string TokenFromBytes(const std::array<std::uint8_t, kTokenBytes>& bytes);
// Compares a token from a request with the expected one in time that depends only on the expected
// token's length, so the answer's timing tells nothing about how much of a guess was right.
bool TokensEqual(std::string_view given, std::string_view expected);

} // namespace qrt::web
