/*
 * Turns raw frame content into log text. ViewFrame folds each point or colon marker into the next
 * character's position. ModuleText and Text group those positions six to a module, and
 * CharacterText renders each code as UTF-8. A FrameView is built once and then only read; no state
 * is shared between calls.
 */
#include "lib/FrameView.h"

#include "lib/DeviceWire.h"

namespace qrt::devsim {
namespace {

// Code page 1252 in the range 128..159; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one 16-bit code point as one to three UTF-8 bytes; for example 0xE9 gives 0xC3 0xA9.
// Callers pass only single char16_t values, so four-byte sequences never occur.
std::string Utf8(char16_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

std::string CharacterText(std::uint8_t code) {
    if (code >= 0x20 && code < 0x7F) {
        return std::string(1, static_cast<char>(code));
    }
    if (code >= 0xA0) {
        return Utf8(static_cast<char16_t>(code));
    }
    // Codes 0x80..0x9F index the table from zero. A zero entry falls through to "?", as do 0x7F
    // and every code below 0x20.
    if (code >= 0x80 && kCp1252High[code - 0x80] != 0) {
        return Utf8(kCp1252High[code - 0x80]);
    }
    return "?";
}

FrameView ViewFrame(std::span<const std::uint8_t> content) {
    FrameView view;
    // Markers set flags that wait for the next character byte, so two markers in a row light both
    // signs on one position. Content ' ', colon marker, '1', '2', point marker, '3', '4', 's'
    // gives six positions shown as " 1:23.4s".
    bool point = false;
    bool colon = false;
    for (std::uint8_t b : content) {
        if (b == wire::kPointMarker) {
            point = true;
        } else if (b == wire::kColonMarker) {
            colon = true;
        } else {
            view.Positions.push_back(DisplayPosition{b, point, colon});
            point = false;
            colon = false;
        }
    }
    view.DanglingMarker = point || colon;
    return view;
}

std::string FrameView::ModuleText(std::size_t module) const {
    std::string text;
    const std::size_t first = module * kPositionsPerModule;
    // A last module with fewer than six positions is shown short rather than padded. A module
    // index past the end yields an empty string.
    for (std::size_t i = first; i < first + kPositionsPerModule && i < Positions.size(); ++i) {
        const DisplayPosition& p = Positions[i];
        text += CharacterText(p.Code);
        if (p.Colon) {
            text += ':';
        }
        if (p.Point) {
            text += '.';
        }
    }
    return text;
}

std::string FrameView::Text() const {
    if (Positions.empty()) {
        return DanglingMarker ? "(no positions, dangling marker)" : "(no positions)";
    }
    std::string text;
    for (std::size_t m = 0; m < ModuleCount(); ++m) {
        if (m > 0) {
            text += ' ';
        }
        text += '[' + ModuleText(m) + ']';
    }
    // For example, seven positions give two modules, the second holding one character, followed by
    // " (7 positions)".
    if (Positions.size() % kPositionsPerModule != 0) {
        text +=
            " (" + std::to_string(Positions.size()) + (Positions.size() == 1 ? " position)" : " positions)");
    }
    if (DanglingMarker) {
        text += " (dangling marker)";
    }
    return text;
}

} // namespace qrt::devsim
