// The quick-help table: every tag has its texts, the tag of every operating element follows from
// its name, and a page is composed as the panel shows it.

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "help/QuickHelp.h"

namespace qrt {
namespace {

// The operating elements that have help, by the names the window gives them.
const std::vector<std::string> kElementsWithHelp = {
    "Command1",   "Command2",    "Command3",    "Command4_0", "Command4_1", "Command5",  "Command6_0",
    "Command6_1", "Command7_0",  "Command7_1",  "Command8",   "Command9",   "Command10", "Command11",
    "Command12",  "Command13",   "Command14",   "Command15",  "Command16",  "Command17", "Command21",
    "Command27",  "Command20_0", "Command20_1", "Command22",  "Command23",  "Command30", "Command31",
    "ComFunc",    "Check01",     "Check02",     "Check03",    "Check04",    "Check05",   "Check06",
    "Check07",    "Check08",     "Check09",     "Check10",    "Check11",    "Check12",   "Check13",
    "Check70",    "Check71",     "Check73",     "Check74",    "Check75",    "Check78",   "Check79",
    "CheckSD",    "CheckSP",     "Chksf201",    "Chksf202",   "Chksf203",   "Chksf204",  "Chksf301",
    "Option1_0",  "Option1_1",   "Label1_0",    "Label1_1",   "Label1_2",   "Label1_3",  "Label1_4",
    "Label1_5",   "Label1_6",    "Label1_7",    "Label1_8",   "Label1_10",  "Label1_11", "Label1_12",
    "Label1_13",  "Label1_14",   "Label1_15",   "Label1_16"};

// insert().second is false when a tag repeats, so the message names the tag that is doubled. Every
// page composed with an empty HelpContext must still have a function text, so no tag relies on
// context alone for its text.
TEST(QuickHelpTable, HoldsEachOfTheSeventyFourTagsOnceWithAFunctionText) {
    const auto table = HelpTable();
    ASSERT_EQ(table.size(), 74u);
    std::set<std::string_view> tags;
    for (const HelpEntry& e : table) {
        EXPECT_TRUE(tags.insert(e.Tag).second) << "twice: " << e.Tag;
        EXPECT_FALSE(e.Function.empty()) << e.Tag;
        EXPECT_FALSE(ComposeQuickHelp(e.Tag, HelpContext{}).Function.empty()) << e.Tag;
    }
}

// Each listed element's right-button tag must exist, and the set of tags reached must equal the
// set of table tags. This proves both that no table entry is unreachable and that no element
// points outside the table.
TEST(QuickHelpTable, EveryTagBelongsToAnElementAndEveryElementToATag) {
    std::set<std::string> reached;
    for (const std::string& name : kElementsWithHelp) {
        const std::string tag = HelpTagFor(name, HelpButton::Right);
        EXPECT_FALSE(tag.empty()) << name;
        reached.insert(tag);
    }
    // The 74 names give only 73 distinct right-button tags, because Command21 and Command27 share
    // "cmd-c". The left-button tag of Command13, "cmd13-1", is the 74th and matches the table size
    // checked above.
    reached.insert(HelpTagFor("Command13", HelpButton::Left));
    std::set<std::string> table;
    for (const HelpEntry& e : HelpTable())
        table.insert(std::string(e.Tag));
    EXPECT_EQ(reached, table);
}

// One element name and mouse button with the tag expected for them; an empty tag means the element
// has no help.
struct TagCase {
    const char* name;
    HelpButton button;
    const char* tag;
};

// The loop compares every own tag against every system tag, so a tag defined in both tables fails
// here. CheckWeb gets help from the right button only, and its page is composed like a system one.
TEST(QuickHelpTable, TheProgramsOwnElementsHaveTagsBesideTheSystems) {
    ASSERT_EQ(OwnHelpTable().size(), 3u); // "Anzeige im Netz", "MQTT..." and its status label
    EXPECT_EQ(HelpTagFor("CheckWeb", HelpButton::Right), "chkWeb");
    EXPECT_EQ(HelpTagFor("CheckWeb", HelpButton::Left), "");
    const auto page = ComposeQuickHelp("chkWeb", {});
    EXPECT_TRUE(page.Function.starts_with("Öffnet die Anzeige im Browser"));
    EXPECT_EQ(page.Usage, "Jederzeit, wirkt sofort");
    EXPECT_EQ(page.Miniature, HelpMiniature::CheckBox);
    for (const HelpEntry& own : OwnHelpTable())
        for (const HelpEntry& system : HelpTable())
            EXPECT_NE(own.Tag, system.Tag);
}

// Worked examples of the naming rule: "Command4_1" becomes "cmd04-1", "Chksf201" becomes "chk201",
// "Option1_1" becomes "opt01b" and "Label1_16" becomes "lbl16". The empty cases cover indexes kept
// out of the table, names missing their digits or with non-digits, an over-long number and the
// empty name.
TEST(QuickHelpTable, TagsFollowFromTheElementNames) {
    const TagCase cases[] = {
        {"Command1", HelpButton::Right, "cmd01"},
        {"Command4_0", HelpButton::Right, "cmd04-0"},
        {"Command4_1", HelpButton::Right, "cmd04-1"},
        {"Command20_1", HelpButton::Right, "cmd20-1"},
        {"Command13", HelpButton::Left, "cmd13-1"},
        {"Command13", HelpButton::Right, "cmd13-2"},
        {"Command21", HelpButton::Right, "cmd-c"},
        {"Command27", HelpButton::Right, "cmd-c"},
        {"ComFunc", HelpButton::Right, "cmdCF"},
        {"Check01", HelpButton::Right, "chk01"},
        {"CheckSD", HelpButton::Right, "chkSD"},
        {"CheckSP", HelpButton::Right, "chkSP"},
        {"Chksf201", HelpButton::Right, "chk201"},
        {"Chksf301", HelpButton::Right, "chk301"},
        {"Option1_0", HelpButton::Right, "opt01a"},
        {"Option1_1", HelpButton::Right, "opt01b"},
        {"Label1_0", HelpButton::Right, "lbl00"},
        {"Label1_16", HelpButton::Right, "lbl16"},
        // The program's own: the broker publisher's row.
        {"CmdMqtt", HelpButton::Right, "cmdMQ"},
        {"LblMqtt", HelpButton::Right, "lblMQ"},
        // No help: the left button elsewhere, elements without a tag, Label1 9 and 17 to 19.
        {"Command1", HelpButton::Left, ""},
        {"Command24", HelpButton::Right, ""},
        {"Command28", HelpButton::Right, ""},
        {"Command29", HelpButton::Right, ""},
        {"Command32", HelpButton::Right, ""},
        {"Check76", HelpButton::Right, ""},
        {"Check77", HelpButton::Right, ""},
        {"Option2_0", HelpButton::Right, ""},
        {"Label1_9", HelpButton::Right, ""},
        {"Label1_17", HelpButton::Right, ""},
        {"Label1_18", HelpButton::Right, ""},
        {"Label1_19", HelpButton::Right, ""},
        {"Text1", HelpButton::Right, ""},
        {"Command", HelpButton::Right, ""},
        {"Command4_", HelpButton::Right, ""},
        {"Command4_x", HelpButton::Right, ""},
        {"Label1_", HelpButton::Right, ""},
        {"Check1234", HelpButton::Right, ""},
        {"", HelpButton::Right, ""},
    };
    // The name is streamed into the message so that a failing case identifies itself.
    for (const TagCase& c : cases)
        EXPECT_EQ(HelpTagFor(c.name, c.button), c.tag) << c.name;
}

// The path given in HelpContext is appended directly after "in der Datei: ". The same tag keeps
// the usage line, the short function height and the button miniature.
TEST(QuickHelpPage, SaveAppendsTheExportPath) {
    const auto page =
        ComposeQuickHelp("cmd12", HelpContext{"/home/anna/Dokumente/QRT701/QRT701-05-03-2024-01.txt"});
    EXPECT_EQ(page.Function, "Speichert alle Messergebnisse und den Text im Eingabefeld in der Datei: "
                             "/home/anna/Dokumente/QRT701/QRT701-05-03-2024-01.txt");
    EXPECT_EQ(page.Usage, "Nach einem Lauf und eventuellen Eingaben im Textfeld");
    EXPECT_TRUE(page.UsageShown);
    EXPECT_EQ(page.FunctionHeight, kHelpFunctionHeightShort);
    EXPECT_EQ(page.Miniature, HelpMiniature::Button);
    EXPECT_FALSE(page.CloseButton);
}

// Texts come out byte for byte: cmd17 keeps its two trailing blanks, and chk02 keeps its "\r" line
// break rather than having it trimmed or turned into "\n".
TEST(QuickHelpPage, GivenTextsKeepTheirBlanksAndBreaks) {
    EXPECT_EQ(ComposeQuickHelp("cmd17", {}).Function,
              "Freigabe des importierten oder eingegebenen Texts zur Anzeige oder Speicherung.  ");
    EXPECT_EQ(ComposeQuickHelp("chk02", {}).Function,
              "Aktiviert oder deaktiviert die automatische Reset-Funktion.\r"
              "Die Zeit bis der Automatismus einsetzt, kann mit [Auto-Zeit] eingestellt werden.");
    EXPECT_EQ(ComposeQuickHelp("cmd-c", {}).Function, "Schliesst das Fenster.");
    EXPECT_EQ(ComposeQuickHelp("lbl05", {}).Usage, "NACH RÜCKSPRACHE MIT ARVEX ZEITMESSUNG");
}

// Both Command13 tags share one function text. Only the left-button page adds a close button,
// hides the usage and takes the full height.
TEST(QuickHelpPage, HelpOnHelpStaysWithACloseButtonFromTheLeftButton) {
    const auto left = ComposeQuickHelp("cmd13-1", {});
    EXPECT_TRUE(left.CloseButton);
    EXPECT_FALSE(left.UsageShown);
    EXPECT_EQ(left.FunctionHeight, kHelpFunctionHeightFull);
    const auto right = ComposeQuickHelp("cmd13-2", {});
    EXPECT_EQ(right.Function, left.Function);
    EXPECT_FALSE(right.CloseButton);
    EXPECT_EQ(right.Usage, "Jederzeit");
}

// The miniature is chosen per tag, not per prefix: lbl12 has none, lbl00 and lbl08 show a combo
// box, and lbl14 shows the role column.
TEST(QuickHelpPage, SourceBoxesShowNoMiniatureAndUseTheFullHeight) {
    const auto page = ComposeQuickHelp("lbl12", {});
    EXPECT_EQ(page.Miniature, HelpMiniature::None);
    EXPECT_FALSE(page.UsageShown);
    EXPECT_EQ(page.FunctionHeight, kHelpFunctionHeightFull);
    EXPECT_EQ(ComposeQuickHelp("lbl00", {}).Miniature, HelpMiniature::ComboBox);
    EXPECT_EQ(ComposeQuickHelp("lbl08", {}).Miniature, HelpMiniature::ComboBox);
    EXPECT_EQ(ComposeQuickHelp("lbl14", {}).Miniature, HelpMiniature::RoleColumn);
    EXPECT_EQ(ComposeQuickHelp("opt01b", {}).Miniature, HelpMiniature::Option);
    EXPECT_EQ(ComposeQuickHelp("chk301", {}).Miniature, HelpMiniature::CheckBox);
}

// BarrierRole is given as {start, stop, split}, as the expected lines show, together with the last
// line of the page that this role set should produce.
struct RoleCase {
    BarrierRole role;
    const char* line;
};

// With both start and split set, the split line wins, because the role rules are applied in order
// and a later match replaces an earlier one. Start and stop together have their own combined line.
TEST(QuickHelpPage, BarrierLabelsComposeTheCurrentRoleInRuleOrder) {
    const RoleCase cases[] = {
        {{false, false, false}, "Zur Zeit ist die Lichtschranke nicht konfiguriert."},
        {{true, false, false}, "Zur Zeit ist Lichtschranke 'B' als Start-Lichtschranke konfiguriert."},
        {{false, true, false}, "Zur Zeit ist Lichtschranke 'B' als Stopp-Lichtschranke konfiguriert."},
        {{false, false, true}, "Zur Zeit ist Lichtschranke 'B' als Zwischenzeit-Lichtschranke konfiguriert."},
        {{true, true, false},
         "Zur Zeit ist Lichtschranke 'B' als Start- und Stopp-Lichtschranke konfiguriert."},
        // Start with split: the split comes later in the order and replaces the start.
        {{true, false, true}, "Zur Zeit ist Lichtschranke 'B' als Zwischenzeit-Lichtschranke konfiguriert."},
    };
    for (const RoleCase& c : cases) {
        HelpContext context;
        // Roles[1] is the barrier that lbl15 describes as 'B'.
        context.Roles[1] = c.role;
        const auto page = ComposeQuickHelp("lbl15", context);
        // The page is the fixed function text, then "\r", then the line for the current role.
        EXPECT_EQ(
            page.Function,
            "Konfiguriert Lichtschranke 'B' als Start,- Re-Start,- Stopp,- Start und Stopp oder Zwischen- "
            "zeit-Lichtschranke, durch Klick auf die Funktion.\r"
            "Die Umschaltung kann auch während des Laufs erfolgen.\r" +
                std::string(c.line));
        EXPECT_FALSE(page.UsageShown);
    }
    // lbl16 reads Roles[2] and names that barrier 'C'.
    HelpContext context;
    context.Roles[2] = BarrierRole{false, false, true};
    EXPECT_TRUE(ComposeQuickHelp("lbl16", context)
                    .Function.ends_with("'C' als Zwischenzeit-Lichtschranke konfiguriert."));
}

// "off" asks for the panel to be hidden. An unknown tag does not hide it; it gives an empty page
// with no miniature.
TEST(QuickHelpPage, OffHidesAndAnUnknownTagIsEmpty) {
    EXPECT_TRUE(ComposeQuickHelp("off", {}).Hide);
    const auto unknown = ComposeQuickHelp("cmd99", {});
    EXPECT_FALSE(unknown.Hide);
    EXPECT_TRUE(unknown.Function.empty());
    EXPECT_TRUE(unknown.Usage.empty());
    EXPECT_EQ(unknown.Miniature, HelpMiniature::None);
}

// The first width minus the second, halved, gives 250 for 1500 and 1000. An equal or wider
// miniature gives 0 instead of a negative offset: (1500 - 1800) / 2 would be -150.
TEST(QuickHelpPage, MiniaturesAreCentredOrStartAtTheLeftEdge) {
    EXPECT_EQ(MiniatureLeft(1500, 1000), 250);
    EXPECT_EQ(MiniatureLeft(1500, 1500), 0);
    EXPECT_EQ(MiniatureLeft(1500, 1800), 0);
}

} // namespace
} // namespace qrt
