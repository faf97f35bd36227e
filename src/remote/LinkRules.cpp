/*
 * Turns values received on the remote links into what the program uses: a cleaned six-character
 * entry text, a display text cut to forty characters, a distance rounded to whole centimetres, and
 * a lower-case program name taken from a file path. Counting goes through CharacterStarts, so cuts
 * fall on UTF-8 character boundaries, while the byte-wise edits change only ASCII bytes and the
 * second byte of the Latin-1 capitals.
 */
#include "remote/LinkRules.h"

#include <limits>

#include "protocol/Utf8.h"

namespace qrt {

namespace {

bool IsControl(char c) {
    // The unsigned cast keeps the bytes of UTF-8 sequences (0x80 and up) from reading as negative,
    // so only ASCII controls count.
    return static_cast<unsigned char>(c) < 32;
}

// The first `count` characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
    const auto starts = CharacterStarts(text);
    // As used here, starts holds one offset per character plus a closing one. A text of at most
    // count characters comes back whole; a longer one is cut where character number count begins,
    // so count 6 cuts at the seventh character's first byte.
    if (starts.size() - 1 <= count)
        return text;
    return text.substr(0, starts[count]);
}

} // namespace

std::string StripTrailingControls(std::string_view text) {
    while (!text.empty() && IsControl(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string TextRemoteEntry(std::string_view received) {
    // Trailing controls go first, so a final CR or LF is dropped instead of becoming a trailing
    // blank; the cut comes last, so replaced characters count toward the six.
    std::string text = StripTrailingControls(received);
    for (char& c : text)
        if (c == ';' || c == ',' || IsControl(c))
            c = ' ';
    return std::string(FirstCharacters(text, kEntryTextMax));
}

std::string RemoteDisplayTextFor(std::string_view received) {
    if (received.empty())
        return std::string(kEmptyRemoteDisplayBlanks, ' ');
    return std::string(FirstCharacters(received, kRemoteDisplayCharacters));
}

bool RemoteTextRefreshesAt(RunState state) {
    return state == RunState::Nul || state == RunState::Fin || state == RunState::Lap;
}

std::int64_t DistanceCentimetres(std::string_view received) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::size_t i = 0;
    while (i < received.size() &&
           (received[i] == ' ' || received[i] == '\t' || received[i] == '\r' || received[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < received.size() && (received[i] == '-' || received[i] == '+')) {
        negative = received[i] == '-';
        ++i;
    }
    auto isDigit = [&](std::size_t k) {
        return k < received.size() && received[k] >= '0' && received[k] <= '9';
    };

    std::int64_t whole = 0;
    bool saturated = false;
    for (; isDigit(i); ++i) {
        const int digit = received[i] - '0';
        // True when whole * 10 + digit would pass the 64-bit maximum; later digits are still read
        // but no longer added.
        if (whole > (kMax - digit) / 10)
            saturated = true;
        else
            whole = whole * 10 + digit;
    }
    if (saturated)
        return negative ? -kMax : kMax;

    int firstFraction = 0;
    bool restNonZero = false;
    if (i < received.size() && received[i] == '.') {
        ++i;
        if (isDigit(i))
            firstFraction = received[i++] - '0';
        for (; isDigit(i); ++i)
            restNonZero = restNonZero || received[i] != '0';
    }
    // Half goes to even: "12.5" stays 12, "13.5" becomes 14 and "12.51" becomes 13. Only the first
    // fraction digit, and whether any later one is non-zero, matter.
    const bool up = firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1));
    if (up && whole < kMax)
        ++whole;
    return negative ? -whole : whole;
}

std::string LowerCaseName(std::string_view text) {
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        auto c = static_cast<unsigned char>(lower[i]);
        if (c >= 'A' && c <= 'Z') {
            lower[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < lower.size()) {
            // U+00C0..U+00DE (without U+00D7, the multiplication sign) are the Latin-1 capitals.
            const auto next = static_cast<unsigned char>(lower[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                lower[i + 1] = static_cast<char>(next + 32);
            ++i;
        }
    }
    return lower;
}

std::string RemoteProgramName(std::string_view chosenFile) {
    const auto slash = chosenFile.find_last_of("/\\");
    if (slash != std::string_view::npos)
        chosenFile.remove_prefix(slash + 1);
    std::string name = LowerCaseName(chosenFile);
    constexpr std::string_view kExe = ".exe";
    // The comparison runs after lowering, so ".EXE" is dropped too.
    if (name.size() >= kExe.size() && name.compare(name.size() - kExe.size(), kExe.size(), kExe) == 0)
        name.resize(name.size() - kExe.size());
    return name;
}

} // namespace qrt
