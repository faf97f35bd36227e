/*
 * Turns the run state into the bytes sent to LED display modules, and back into preview texts.
 * ChooseModuleContents picks one content code per display from the display count, run state,
 * confirmed text, speed and finish cycle. EncodeModuleTexts prepares the texts, and
 * SendDisplayModules writes a code's bytes into a ModuleContent, which records overflow.
 * BuildModuleContent does all displays at once. WrapModuleFrame frames the content for a port, and
 * PreviewModules decodes content into label texts. Point and colon markers go before the character
 * whose sign they light and take no position of their own.
 */
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "display/ModuleContent.h"
#include "display/ModulePreview.h"
#include "protocol/Cp1252.h"

namespace qrt {
namespace {

using Bytes = std::vector<int>;

// Neither marker counts as a position: in " 1:23.4s" the colon marker precedes the 1 and the point
// marker precedes the 3.
constexpr int P = 239; // point marker
constexpr int C = 159; // colon marker

// Widens raw bytes to ints so they compare against the Bytes expectations.
Bytes ToInts(std::span<const std::uint8_t> bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

// ASCII text as byte values, for readable expectations.
Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class ModuleFrames : public ::testing::Test {
protected:
    RunContext ctx;
    ModuleSettings settings;
    Cp1252Codec codec;

    // Every test starts from the waiting state unless it sets another.
    void SetUp() override { ctx.RunState = RunState::Nul; }

    void Confirm(const std::string& text) {
        ctx.ConfirmedText = text;
        ctx.TextConfirmed = true;
    }

    // Sends a single content code into a fresh ModuleContent, using texts encoded from the current
    // context and settings, and fails if the bytes overflowed.
    Bytes One(int code) {
        ModuleContent out;
        SendDisplayModules(out, code, ctx, EncodeModuleTexts(ctx, settings, codec));
        EXPECT_FALSE(out.Overflowed());
        return ToInts(out.Bytes());
    }

    Bytes Content() {
        const ModuleContent content = BuildModuleContent(ctx, settings, codec);
        EXPECT_FALSE(content.Overflowed());
        return ToInts(content.Bytes());
    }

    // Decodes the bytes the way the preview does and returns one label; label must be a valid
    // index into Label5.
    std::string Preview(const Bytes& content, int label = 0) {
        std::vector<std::uint8_t> raw(content.begin(), content.end());
        return std::string(PreviewModules(raw, codec).Label5[static_cast<std::size_t>(label)].Text());
    }

    std::vector<int> Codes() {
        const ModuleChoice choice = ChooseModuleContents(ctx, settings);
        // Only the first Count entries of Codes are in use; the rest are left out.
        return {choice.Codes.begin(), choice.Codes.begin() + choice.Count};
    }
};

TEST_F(ModuleFrames, OneDisplayWaitingWithoutTextSendsReadyOnDevicePort) {
    settings.DisplayCount = 1;
    const wire::Frame frame = WrapModuleFrame(0, BuildModuleContent(ctx, settings, codec));
    // On port 0 the content is led by the point marker byte and sits between 2 and 3. One waiting
    // display without text shows the ready code: three blanks, then 0 with its point, then 00.
    EXPECT_EQ(ToInts(frame.Bytes()), (Bytes{239, 2, 32, 32, 32, 239, 48, 48, 48, 3}));
}

TEST_F(ModuleFrames, SeparateDisplayPortFrameHasNoLeadByte) {
    settings.DisplayCount = 1;
    const wire::Frame frame = WrapModuleFrame(1, BuildModuleContent(ctx, settings, codec));
    EXPECT_EQ(ToInts(frame.Bytes()), (Bytes{2, 32, 32, 32, 239, 48, 48, 48, 3}));
}

// Counts 0, 5 and -1 give no content at all, so only the bracketing bytes remain.
TEST_F(ModuleFrames, NoDisplaysOrUnknownCountGiveAnEmptyFrame) {
    for (int count : {0, 5, -1}) {
        settings.DisplayCount = count;
        EXPECT_EQ(ToInts(WrapModuleFrame(0, BuildModuleContent(ctx, settings, codec)).Bytes()),
                  (Bytes{239, 2, 3}))
            << count;
        EXPECT_EQ(ToInts(WrapModuleFrame(1, BuildModuleContent(ctx, settings, codec)).Bytes()),
                  (Bytes{2, 3}));
    }
}

struct CodeCase {
    const char* name;
    int code;
    // 0 shows minutes and seconds, 1 shows seconds only.
    int timeFormat;
    // In hundredths of a second: 8345 is 83.45 s, shown as 1:23.4 while running and truncated to
    // tenths.
    std::int32_t runTime;
    std::int32_t speed;
    Bytes bytes;
    // What the preview must read back from the bytes, signs included.
    const char* preview;
};

class ContentCodes : public ModuleFrames, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(ContentCodes, SendsGoldenBytes) {
    const CodeCase& c = GetParam();
    ctx.TimeFormat = c.timeFormat;
    ctx.RunTime = c.runTime;
    ctx.Speed = c.speed;
    const Bytes bytes = One(c.code);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(Preview(bytes), c.preview);
}

// Results below 6000 (one minute) read as seconds.hundredths with an s. From 6000 on they read
// mm:ss.hh without the s: 12345 becomes 02:03.45. In the seconds format the s drops from 100000
// on. Speed is also in hundredths, and only its last five digits are shown: 123456 gives v:234.56.
// A negative running time shows as zero, and an unknown code still fills six blanks.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, ContentCodes,
    ::testing::Values(
        CodeCase{"Blank", 0, 0, 0, 0, Text("      "), "      "},
        CodeCase{"Ready", 2, 0, 0, 0, {32, 32, 32, P, '0', '0', '0'}, "   0.00"},
        CodeCase{"Countdown", 3, 0, 1234, 0, {'-', 32, '1', P, '2', '3', 's'}, "- 12.3s"},
        CodeCase{"CountdownBelowTen", 3, 0, 567, 0, {'-', 32, 32, P, '5', '6', 's'}, "-  5.6s"},
        CodeCase{"Break", 4, 0, 0, 0, Text("Break "), "Break "},
        CodeCase{"RunningMinutes", 5, 0, 8345, 0, {32, C, '1', '2', P, '3', '4', 's'}, " 1:23.4s"},
        CodeCase{"RunningSeconds", 5, 1, 8345, 0, {32, 32, '8', P, '3', '4', 's'}, "  83.4s"},
        CodeCase{"RunningFiveSeconds", 5, 0, 500, 0, {32, 32, 32, P, '5', '0', 's'}, "   5.0s"},
        CodeCase{"RunningTenMinutes", 5, 0, 60000, 0, {'1', C, '0', '0', P, '0', '0', 's'}, "10:00.0s"},
        CodeCase{"RunningLongestMinutes", 5, 0, 599990, 0, {'9', C, '9', '5', P, '9', '9', 's'}, "99:59.9s"},
        CodeCase{"RunningLongestSeconds", 5, 1, 999990, 0, {'9', '9', '9', P, '9', '9', 's'}, "9999.9s"},
        CodeCase{"RunningNegativeShowsZero", 5, 0, -7, 0, {32, 32, 32, P, '0', '0', 's'}, "   0.0s"},
        CodeCase{"ResultShort", 6, 0, 1234, 0, {32, '1', P, '2', '3', '4', 's'}, " 12.34s"},
        CodeCase{"ResultShortSingleSecond", 6, 0, 567, 0, {32, 32, P, '5', '6', '7', 's'}, "  5.67s"},
        CodeCase{"ResultLastShortMinutes", 6, 0, 5999, 0, {32, '5', P, '9', '9', '9', 's'}, " 59.99s"},
        CodeCase{"ResultFirstLongMinutes", 6, 0, 6000, 0, {'0', C, '1', '0', P, '0', '0', '0'}, "01:00.00"},
        CodeCase{"ResultLongMinutes", 6, 0, 12345, 0, {'0', C, '2', '0', P, '3', '4', '5'}, "02:03.45"},
        CodeCase{"ResultShortSeconds", 6, 1, 12345, 0, {'1', '2', P, '3', '4', '5', 's'}, "123.45s"},
        CodeCase{"ResultLastShortSeconds", 6, 1, 99999, 0, {'9', '9', P, '9', '9', '9', 's'}, "999.99s"},
        CodeCase{"ResultLongSeconds", 6, 1, 123456, 0, {'1', '2', '3', P, '4', '5', '6'}, "1234.56"},
        CodeCase{"ResultZero", 6, 0, 0, 0, {32, 32, P, '0', '0', '0', 's'}, "  0.00s"},
        CodeCase{"Speed", 8, 0, 0, 3600, {C, 'v', 32, '3', P, '6', '0', '0'}, "v: 36.00"},
        CodeCase{"SpeedSmall", 8, 0, 0, 500, {C, 'v', 32, 32, P, '5', '0', '0'}, "v:  5.00"},
        CodeCase{"SpeedThousandsDropped", 8, 0, 0, 123456, {C, 'v', '2', '3', P, '4', '5', '6'}, "v:234.56"},
        CodeCase{"UnknownCodeKeepsPositions", 12, 0, 0, 0, Text("      "), "      "}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ModuleFrames, ConfirmedTextIsSentPlainOnlyWhenConfirmed) {
    ctx.ConfirmedText = "A.B:CD";
    // Until the text is confirmed, code 1 sends six blanks. Once confirmed, dots and colons in it
    // go out as plain letters, not markers. The text is padded or cut to six positions.
    EXPECT_EQ(One(kContentConfirmedText), Text("      "));
    ctx.TextConfirmed = true;
    EXPECT_EQ(One(kContentConfirmedText), Text("A.B:CD"));
    Confirm("AN");
    EXPECT_EQ(One(kContentConfirmedText), Text("AN    "));
    Confirm("ABCDEFGH");
    EXPECT_EQ(One(kContentConfirmedText), Text("ABCDEF"));
}

TEST_F(ModuleFrames, ConfirmedTextLeavesAsWindowsAnsiBytes) {
    // Each letter becomes one Windows-1252 byte, so "Müßig" fills five positions and a blank.
    Confirm("Müßig");
    EXPECT_EQ(One(kContentConfirmedText), (Bytes{'M', 0xFC, 0xDF, 'i', 'g', 32}));
    Confirm("5€ Öl");
    EXPECT_EQ(One(kContentConfirmedText), (Bytes{'5', 0x80, 32, 0xD6, 'l', 32}));
}

TEST_F(ModuleFrames, TextCharactersCodedLikeMarkersOrControlsCannotShiftPositions) {
    // Characters whose byte would read as a marker, and control characters, must not take extra
    // positions or shift others: ï goes out as i, the control as a blank.
    Confirm("Anaïs\x03");
    EXPECT_EQ(One(kContentConfirmedText), (Bytes{'A', 'n', 'a', 'i', 's', 32}));
    Confirm("\xC5\xB8\x02x\t");
    EXPECT_EQ(One(kContentConfirmedText), (Bytes{'Y', 32, 'x', 32, 32, 32}));
}

TEST_F(ModuleFrames, UnencodableAndMalformedTextBecomesQuestionMarks) {
    // The unencodable character and each malformed byte each become one question mark.
    Confirm("中\xFF\xC3z");
    EXPECT_EQ(One(kContentConfirmedText), (Bytes{'?', '?', '?', 'z', 32, 32}));
}

TEST_F(ModuleFrames, RemoteTextSignsLightTheCharacterBefore) {
    // Unlike confirmed text, remote text turns a colon or point into a marker before the character
    // it follows.
    settings.RemoteDisplayText = "AB:CD.EF";
    EXPECT_EQ(One(kContentRemoteText), (Bytes{'A', C, 'B', 'C', P, 'D', 'E', 'F'}));
    EXPECT_EQ(Preview(One(kContentRemoteText)), "AB:CD.EF");
}

struct RemoteCase {
    const char* text;
    Bytes bytes;
};

class RemoteTexts : public ModuleFrames, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteTexts, FillSixPositions) {
    settings.RemoteDisplayText = GetParam().text;
    EXPECT_EQ(One(kContentRemoteText), GetParam().bytes);
}

// A leading point has no character to light and is dropped. Text beyond six positions is cut, but
// a point right after the sixth character still lights it. An empty text gives six blanks.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteTexts,
                         ::testing::Values(RemoteCase{"12.34", {'1', P, '2', '3', '4', 32, 32}},
                                           RemoteCase{".12", {'1', '2', 32, 32, 32, 32}},
                                           RemoteCase{"", Text("      ")},
                                           RemoteCase{"ABCDEFGHIJ", Text("ABCDEF")},
                                           RemoteCase{"ABCDEF.G", {'A', 'B', 'C', 'D', 'E', P, 'F'}},
                                           RemoteCase{"A..B", {P, 'A', P, 'B', 32, 32, 32, 32}},
                                           RemoteCase{"Zürich", {'Z', 0xFC, 'r', 'i', 'c', 'h'}}));

// With the expansion count, the word REMOTE inside the remote text is replaced by the running time
// bytes.
TEST_F(ModuleFrames, ExpReplacesRemoteWithRunningTime) {
    settings.DisplayCount = kExpDisplayCount;
    settings.RemoteDisplayText = "Zeit REMOTE";
    ctx.RunState = RunState::Run;
    ctx.RunTime = 8345;
    EXPECT_EQ(Content(), Concat({Text("Zeit "), {32, C, '1', '2', P, '3', '4', 's'}}));
}

TEST_F(ModuleFrames, ExpSendsSecondRemoteDirectlyBehindAsLetters) {
    settings.DisplayCount = kExpDisplayCount;
    // The first REMOTE becomes the time. The second stays letters, and its trailing point lights
    // the E.
    settings.RemoteDisplayText = "REMOTEREMOTE.";
    ctx.RunTime = 500;
    EXPECT_EQ(Content(), Concat({{32, 32, 32, P, '5', '0', 's'}, Text("REMOT"), {P, 'E'}}));
}

TEST_F(ModuleFrames, ExpStopsAfterThirtyTextPositionsAndAppendsNothing) {
    settings.DisplayCount = kExpDisplayCount;
    settings.RemoteDisplayText = std::string(35, 'A');
    // Expansion content stops at 30 positions and, unlike single displays, pads nothing.
    EXPECT_EQ(Content(), Text(std::string(30, 'A')));
    settings.RemoteDisplayText = "AB";
    EXPECT_EQ(Content(), Text("AB"));
}

TEST_F(ModuleFrames, ExpTextIsCutToFortyCharacters) {
    settings.DisplayCount = kExpDisplayCount;
    // The text is first cut to 40 characters, 38 points plus AB. The leading point has nothing to
    // light, leaving 37 point markers.
    settings.RemoteDisplayText = std::string(38, '.') + "ABCD";
    EXPECT_EQ(Content(), Concat({Bytes(37, P), Text("AB")}));
}

TEST_F(ModuleFrames, WorstCaseTextsStayInsideTheFrame) {
    ctx.RunTime = 599990;
    ctx.Speed = 123456;
    settings.RemoteDisplayActive = true;
    // Running: text, time, remote. Finish without text: speed, result time, remote (the longest).
    for (const auto& [state, text, cycle] :
         {std::tuple{RunState::Run, true, 0}, {RunState::Fin, false, 0}, {RunState::Fin, false, 20}}) {
        ctx.RunState = state;
        ctx.TextConfirmed = text;
        ctx.ConfirmedText = "ABCDEF";
        ctx.FinishCycle = cycle;
        // These remotes give the most markers per character, or the most REMOTE expansions, within
        // 40 characters.
        for (const std::string& remote :
             {std::string(40, '.'), std::string("REMOTE x REMOTE x REMOTE x REMOTE x RE"),
              std::string("A:A:A:A:A:A:A:A:A:A:A:A:A:A:A:A:A:A:A:A:"), std::string(39, ':') + "A"}) {
            for (int count : {2, 3, kExpDisplayCount}) {
                settings.DisplayCount = count;
                settings.RemoteDisplayText = remote;
                EXPECT_FALSE(BuildModuleContent(ctx, settings, codec).Overflowed())
                    << remote << " " << count << " " << RunStateCode(state);
            }
        }
    }
}

TEST_F(ModuleFrames, TwoDisplaysRunningShowBlankTextAndRunningTime) {
    settings.DisplayCount = 2;
    ctx.RunState = RunState::Run;
    ctx.RunTime = 8345;
    const Bytes content = Content();
    // Code 1 comes first even without a confirmed text, so the first display is blank while the
    // second shows the running time.
    EXPECT_EQ(content, Concat({Text("      "), {32, C, '1', '2', P, '3', '4', 's'}}));
    std::vector<std::uint8_t> raw(content.begin(), content.end());
    const ModulePreview preview = PreviewModules(raw, codec);
    EXPECT_EQ(preview.Groups, 2);
    EXPECT_EQ(preview.Label5[0].Text(), "      ");
    EXPECT_EQ(preview.Label5[1].Text(), " 1:23.4s");
    // Only as many labels are filled as there are display groups.
    EXPECT_EQ(preview.Label5[2].Text(), "");
}

struct PhaseCase {
    int displays;
    RunState state;
    bool text;
    bool remote;
    std::vector<int> codes;
};

class PhaseTables : public ModuleFrames, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(PhaseTables, ChooseContentPerDisplay) {
    const PhaseCase& c = GetParam();
    settings.DisplayCount = c.displays;
    settings.RemoteDisplayActive = c.remote;
    ctx.RunState = c.state;
    ctx.TextConfirmed = c.text;
    EXPECT_EQ(Codes(), c.codes) << c.displays << " " << RunStateCode(c.state);
}

using S = RunState;
// One display shows the state's own code, and a waiting display with a confirmed text shows the
// text (1). Two displays put the text first, and the remote (7) replaces ready only while waiting.
// A third display always gets the remote, and four displays take the single code 9. The search,
// error, overflow and similar states blank every display.
INSTANTIATE_TEST_SUITE_P(
    Tables, PhaseTables,
    ::testing::Values(
        PhaseCase{1, S::Nul, false, false, {2}}, PhaseCase{1, S::Nul, true, false, {1}},
        PhaseCase{1, S::Fre, true, false, {2}}, PhaseCase{1, S::Pre, false, false, {3}},
        PhaseCase{1, S::Brk, false, false, {4}}, PhaseCase{1, S::Brd, false, false, {4}},
        PhaseCase{1, S::Run, true, true, {5}}, PhaseCase{1, S::Lap, false, false, {6}},
        PhaseCase{1, S::Fin, true, true, {6}}, PhaseCase{1, S::Sfc, true, false, {0}},
        PhaseCase{1, S::Noc, false, false, {0}}, PhaseCase{1, S::Err, false, false, {0}},
        PhaseCase{1, S::Ovl, false, false, {0}}, PhaseCase{2, S::Nul, false, false, {1, 2}},
        PhaseCase{2, S::Nul, true, true, {1, 7}}, PhaseCase{2, S::Fre, false, true, {1, 2}},
        PhaseCase{2, S::Pre, false, false, {1, 3}}, PhaseCase{2, S::Brk, false, false, {1, 4}},
        PhaseCase{2, S::Brd, false, false, {1, 4}}, PhaseCase{2, S::Run, false, false, {1, 5}},
        PhaseCase{2, S::Lap, false, true, {1, 6}}, PhaseCase{2, S::Err, true, true, {0, 0}},
        PhaseCase{2, S::Sfc, false, false, {0, 0}}, PhaseCase{3, S::Nul, false, false, {1, 2, 7}},
        PhaseCase{3, S::Fre, false, false, {1, 2, 7}}, PhaseCase{3, S::Pre, false, false, {1, 3, 7}},
        PhaseCase{3, S::Brk, false, false, {1, 4, 7}}, PhaseCase{3, S::Brd, false, false, {1, 4, 7}},
        PhaseCase{3, S::Run, false, false, {1, 5, 7}}, PhaseCase{3, S::Lap, false, false, {1, 6, 7}},
        PhaseCase{3, S::Ovl, true, true, {0, 0, 0}}, PhaseCase{3, S::Noc, false, false, {0, 0, 0}},
        PhaseCase{4, S::Sfc, false, false, {9}}, PhaseCase{4, S::Run, true, true, {9}},
        PhaseCase{0, S::Run, true, true, {}}));

struct FinishCase {
    int displays;
    bool text;
    bool speed;
    bool remote;
    std::vector<int> first;
    std::vector<int> second;
};

class FinishTables : public ModuleFrames, public ::testing::WithParamInterface<FinishCase> {};

// Cycles 0 to 19 show the first table and 20 to 39 the second, so the view changes each 20 cycles.
TEST_P(FinishTables, AlternateEveryTwoSeconds) {
    const FinishCase& c = GetParam();
    settings.DisplayCount = c.displays;
    settings.RemoteDisplayActive = c.remote;
    ctx.RunState = RunState::Fin;
    ctx.TextConfirmed = c.text;
    ctx.Speed = c.speed ? 3600 : 0;
    for (int cycle : {0, 10, 19}) {
        ctx.FinishCycle = cycle;
        EXPECT_EQ(Codes(), c.first) << "cycle " << cycle;
    }
    for (int cycle : {20, 30, 39}) {
        ctx.FinishCycle = cycle;
        EXPECT_EQ(Codes(), c.second) << "cycle " << cycle;
    }
}

// A speed of 0 counts as no speed. With two displays and everything on, text and result time give
// way to speed and remote. With three, the result time stays in the middle, and the remote
// alternates with speed or is replaced by it.
INSTANTIATE_TEST_SUITE_P(Tables, FinishTables,
                         ::testing::Values(FinishCase{2, true, true, true, {1, 6}, {8, 7}},
                                           FinishCase{2, true, false, false, {1, 6}, {1, 6}},
                                           FinishCase{2, false, true, false, {8, 6}, {8, 6}},
                                           FinishCase{2, false, false, false, {0, 6}, {1, 6}},
                                           FinishCase{3, true, true, true, {1, 6, 7}, {1, 6, 8}},
                                           FinishCase{3, true, true, false, {1, 6, 8}, {1, 6, 8}},
                                           FinishCase{3, false, true, true, {8, 6, 7}, {8, 6, 7}},
                                           FinishCase{3, false, false, false, {0, 6, 0}, {0, 6, 0}},
                                           FinishCase{3, true, false, true, {1, 6, 7}, {1, 6, 7}}));

TEST_F(ModuleFrames, ThreeDisplaysAtFinishShowTextTimeAndRemoteThenSpeed) {
    settings.DisplayCount = 3;
    settings.RemoteDisplayActive = true;
    settings.RemoteDisplayText = "GO";
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 1234;
    ctx.Speed = 3600;
    Confirm("ANNA  ");
    const Bytes time = {32, '1', P, '2', '3', '4', 's'};
    ctx.FinishCycle = 0;
    // The remote text is padded to six positions like other texts.
    EXPECT_EQ(Content(), Concat({Text("ANNA  "), time, Text("GO    ")}));
    ctx.FinishCycle = 20;
    EXPECT_EQ(Content(), Concat({Text("ANNA  "), time, {C, 'v', 32, '3', P, '6', '0', '0'}}));
}

// Codes 0 and 1 both render six blanks here, so the two finish phases look alike.
TEST_F(ModuleFrames, TwoDisplaysAtFinishWithoutTextOrSpeedStayBlank) {
    settings.DisplayCount = 2;
    ctx.RunState = RunState::Fin;
    ctx.RunTime = 1234;
    for (int cycle : {0, 20}) {
        ctx.FinishCycle = cycle;
        EXPECT_EQ(Content(), Concat({Text("      "), {32, '1', P, '2', '3', '4', 's'}}));
    }
}

TEST_F(ModuleFrames, PreviewFillsExpGroupsAndDropsTheUnfinishedOne) {
    settings.DisplayCount = kExpDisplayCount;
    // 29 characters fill four groups of six; the fifth, with only five characters, gets no label.
    settings.RemoteDisplayText = "ABCDEFGHIJKLMNOPQRSTUVWXYZäöü";
    const Bytes content = Content();
    std::vector<std::uint8_t> raw(content.begin(), content.end());
    const ModulePreview preview = PreviewModules(raw, codec);
    EXPECT_EQ(preview.Groups, 4);
    EXPECT_EQ(preview.Label5[0].Text(), "ABCDEF");
    EXPECT_EQ(preview.Label5[3].Text(), "STUVWX");
    EXPECT_EQ(preview.Label5[4].Text(), "");
}

TEST_F(ModuleFrames, PreviewShowsAnsiCharactersAsUtf8AndKeepsTheLastSign) {
    const std::vector<std::uint8_t> raw = {0xC4, P, C, 'b', 0x80, 'x', 'y', 'z', C};
    const ModulePreview preview = PreviewModules(raw, codec);
    EXPECT_EQ(preview.Groups, 1);
    // Of the point and colon markers before b, only the later colon shows. Windows-1252 bytes come
    // back as their UTF-8 letters.
    EXPECT_EQ(preview.Label5[0].Text(), "Äb:€xyz");
}

TEST_F(ModuleFrames, PreviewStopsAfterSixLabels) {
    const std::vector<std::uint8_t> raw(50, 'A');
    const ModulePreview preview = PreviewModules(raw, codec);
    // 50 positions would fill eight groups, but the preview keeps at most six.
    EXPECT_EQ(preview.Groups, 6);
    EXPECT_EQ(preview.Label5[5].Text(), "AAAAAA");
}

TEST(Cp1252CodecTest, RoundTripsEveryLatinCharacter) {
    Cp1252Codec codec;
    // The round trip needs iconv; without it the test stops here.
    ASSERT_TRUE(codec.HasIconv());
    std::vector<std::uint8_t> all;
    for (int b = 0xA0; b <= 0xFF; ++b)
        all.push_back(static_cast<std::uint8_t>(b));
    const std::string utf8 = codec.DecodeToString(all);
    EXPECT_EQ(codec.EncodeToString(utf8), std::string(all.begin(), all.end()));
}

TEST(Cp1252CodecTest, EncodeStopsWhenTheOutputIsFull) {
    Cp1252Codec codec;
    std::array<std::uint8_t, 3> out{};
    // Encode writes only as many bytes as the output holds and returns that count. Encoding an
    // empty text writes nothing.
    EXPECT_EQ(codec.Encode("äöüß", out), 3U);
    EXPECT_EQ(out, (std::array<std::uint8_t, 3>{0xE4, 0xF6, 0xFC}));
    EXPECT_EQ(codec.Encode("", out), 0U);
}

TEST(Cp1252CodecTest, UndefinedAnsiBytesDecodeAsReplacement) {
    Cp1252Codec codec;
    // 0x81 and 0x9D have no Windows-1252 character and each decode as a question mark.
    EXPECT_EQ(codec.DecodeToString(std::vector<std::uint8_t>{'a', 0x81, 0x9D, 'b'}), "a??b");
}

} // namespace
} // namespace qrt
