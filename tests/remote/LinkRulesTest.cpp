// What the links make of received values, and the name rule of the remote-program choice.

#include "remote/LinkRules.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

// Pairs the raw value a link receives with the text the entry box must get.
struct TextCase {
    const char* received;
    const char* entry;
};

TEST(LinkRules, TextRemoteEntryIsCleanedAndCutToSixCharacters) {
    // Example: "A\tB\x01" becomes "A B", because the inner tab turns into a blank and the trailing
    // control is dropped. "ÄÖÜäöüß" keeps six characters, which is twelve bytes.
    const TextCase cases[] = {
        {"ABC\r\n", "ABC"},    {"ABCDEFGH", "ABCDEF"}, {"", ""},
        {"\r\n", ""},          {"A;B,C", "A B C"}, // the export line's separators never reach the entry box
        {"A\tB\x01", "A B"},                       // a control character inside is a blank, trailing ones go
        {"ÄÖÜäöüß", "ÄÖÜäöü"},                     // characters, not bytes
        {"  x  ", "  x  "},                        // blanks are text
    };
    // The quoted received text names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(TextRemoteEntry(c.received), c.entry) << '"' << c.received << '"';
}

TEST(LinkRules, StripTrailingControlsKeepsInnerOnes) {
    // The inner "\n" stays, and the trailing "\r\n\t\x1f" all go because each is below 32.
    EXPECT_EQ(StripTrailingControls("a\nb\r\n\t\x1f"), "a\nb");
    EXPECT_EQ(StripTrailingControls("\x7f"), "\x7f"); // DEL is not below 32
}

TEST(LinkRules, DisplayTextIsCutToFortyAndAnEmptyOneIsThirtyBlanks) {
    EXPECT_EQ(RemoteDisplayTextFor(std::string(50, 'x')), std::string(40, 'x'));
    EXPECT_EQ(RemoteDisplayTextFor(""), std::string(30, ' '));
    EXPECT_EQ(RemoteDisplayTextFor("Hallo"), "Hallo");
    // 45 two-byte characters, 90 bytes, must come out as 40 characters, 80 bytes: the limit counts
    // characters, not bytes.
    std::string umlauts;
    for (int i = 0; i < 45; ++i)
        umlauts += "ü";
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += "ü";
    EXPECT_EQ(RemoteDisplayTextFor(umlauts), forty);
}

TEST(LinkRules, RemoteTextRefreshesOnlyInNulFinLap) {
    // Only these three states are true; the six below are all false.
    for (auto s : {RunState::Nul, RunState::Fin, RunState::Lap})
        EXPECT_TRUE(RemoteTextRefreshesAt(s));
    for (auto s : {RunState::Run, RunState::Fre, RunState::Pre, RunState::Brk, RunState::Sfc, RunState::Err})
        EXPECT_FALSE(RemoteTextRefreshesAt(s));
}

struct DistanceCase {
    const char* received;
    std::int64_t centimetres;
};

TEST(LinkRules, DistanceIsTheLeadingNumberRoundedHalfToEven) {
    // Worked values: "2.5" gives 2 and "3.5" gives 4 because ties go to the even number; "2.51"
    // gives 3. Leading blanks and a sign are read, text after the number is ignored, no number
    // gives 0, and a value too big saturates at the int64 maximum.
    const DistanceCase cases[] = {
        {"12550", 12550},
        {"12.5", 12},
        {"2.5", 2},
        {"3.5", 4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.51", 3},
        {"2.4999", 2},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"-", 0},
        {"  42m", 42},
        {"+7", 7},
        {"-2.5", -2},
        {"-3.5", -4},
        {"10000\r\n", 10000},
        {"12,5", 12}, // "," is no decimal point
        {"5.", 5},
        {".7", 1},
        {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DistanceCentimetres(c.received), c.centimetres) << '"' << c.received << '"';
}

TEST(LinkRules, RemoteProgramNameIsTheFileNameInLowerCaseWithoutExe) {
    // The name is cut at the last "\\" or "/", and only a final ".exe" in any case is dropped. A
    // trailing separator leaves an empty name, and non-ASCII letters are lowered too, as "ÄRGER"
    // shows.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Programme\\Office\\EXCEL.EXE", "excel"},
        {"EXCEL.EXE", "excel"},
        {"/usr/local/bin/Auswertung", "auswertung"},
        {"tool.exe.bak", "tool.exe.bak"},
        {"Zeit.Exe", "zeit"},
        {"ÄRGER.EXE", "ärger"},
        {"C:\\dir.exe\\", ""},
    };
    for (const auto& [chosen, name] : cases)
        EXPECT_EQ(RemoteProgramName(chosen), name) << chosen;
}

} // namespace
} // namespace qrt
