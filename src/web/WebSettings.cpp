/*
 * Turns our command-line options and the stored settings into a WebConfig, with the command line
 * over the stored values, and makes and checks access tokens. Neither ScanWebCommandLine nor
 * ResolveWebConfig fails. Each reports an ignored value as a message and goes on. PortNumber is
 * the one rule for a valid port in both.
 */
#include "web/WebSettings.h"

#include <charconv>

namespace qrt::web {

namespace {

constexpr std::string_view kLanOption = "--lan";
constexpr std::string_view kHttpOption = "--http=";

// Accepts only a whole decimal number from 0 to 65535. "7010x" stops early and is refused. "-1"
// and "70100" fall outside the range. A number too large for int fails in from_chars, and a
// leading '+' is not read at all.
std::optional<int> PortNumber(std::string_view text) {
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535)
        return std::nullopt;
    return value;
}

} // namespace

WebCommandLine ScanWebCommandLine(std::string_view line) {
    WebCommandLine out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // Words are split at single blanks, so two blanks in a row give an empty word, which
        // matches no option. A later option overrides an earlier one of the same kind.
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        const std::string_view word = line.substr(pos, end - pos);
        // Past the last word pos becomes line.size() + 1, which ends the loop.
        pos = end + 1;
        if (word == kLanOption) {
            out.Lan = true;
        } else if (word.starts_with(kLanOption) && word.size() > kLanOption.size() &&
                   word[kLanOption.size()] == '=') {
            // Only "--lan=" followed by text reaches here. "--lanx" matches neither branch and is
            // ignored without a message, like any word that is not ours.
            const std::string_view address = word.substr(kLanOption.size() + 1);
            // "--lan=" alone neither opens the network nor sets an address.
            if (address.empty()) {
                out.Messages.push_back("QRT701: \"" + std::string(word) + "\" ignoriert: keine Adresse angegeben");
                continue;
            }
            out.Lan = true;
            out.LanAddress = std::string(address);
        } else if (word.starts_with(kHttpOption)) {
            // An invalid --http value leaves any port set by an earlier valid one.
            if (const auto port = PortNumber(word.substr(kHttpOption.size())))
                out.Port = *port;
            else
                out.Messages.push_back("QRT701: \"" + std::string(word) +
                                       "\" ignoriert: der Port ist eine Zahl von 0 bis 65535");
        }
    }
    return out;
}

WebConfig ResolveWebConfig(std::string_view storedPort, std::string_view storedLan, std::string_view storedToken,
                           const WebCommandLine& commandLine) {
    WebConfig c;
    // An empty stored port means not set and gives no message; a stored 0 is valid and means no
    // server.
    if (!storedPort.empty()) {
        if (const auto port = PortNumber(storedPort))
            c.Port = *port;
        else
            c.Messages.push_back("QRT701: WebPort=" + std::string(storedPort) + " ignoriert: Port " +
                                 std::to_string(kDefaultWebPort) + " wird benutzt");
    }
    // Only the exact text "1" opens the network; any other stored value keeps it closed.
    c.Lan = storedLan == "1";
    if (IsWellFormedToken(storedToken))
        c.Token = std::string(storedToken);
    if (commandLine.Port)
        c.Port = *commandLine.Port;
    // --lan replaces the address as well, with an empty one (every interface) when it named none.
    if (commandLine.Lan) {
        c.Lan = true;
        c.LanAddress = commandLine.LanAddress;
    }
    // Messages about the stored values come first, then those of the command line in their order.
    c.Messages.insert(c.Messages.end(), commandLine.Messages.begin(), commandLine.Messages.end());
    return c;
}

// Only lower-case hex digits are accepted, the form TokenFromBytes writes.
bool IsWellFormedToken(std::string_view token) {
    if (token.size() != kTokenLength)
        return false;
    for (const char ch : token)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')))
            return false;
    return true;
}

std::string TokenFromBytes(const std::array<std::uint8_t, kTokenBytes>& bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(kTokenLength);
    for (const std::uint8_t b : bytes) {
        // High nibble first: the byte 0xa5 becomes "a5".
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    return token;
}

bool TokensEqual(std::string_view given, std::string_view expected) {
    // No request token matches an empty expected one, so Decide refuses every request when a token
    // is required and none is set.
    if (expected.empty())
        return false;
    // Every character of the expected token is looked at, whatever the guess holds.
    unsigned difference = given.size() == expected.size() ? 0u : 1u;
    // A length mismatch alone already marks a difference, yet the loop still runs over the
    // expected token's full length.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A shorter guess is padded with zero characters, so every index of the expected token is
        // compared.
        const char g = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned>(static_cast<unsigned char>(g) ^ static_cast<unsigned char>(expected[i]));
    }
    return difference == 0;
}

} // namespace qrt::web
