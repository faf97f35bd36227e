// The help table and the rules that turn a control's name into its tag and a tag into a page.
// The texts are the program's own; they explain the element and say when it can be used.

#include "help/QuickHelp.h"

#include <algorithm>
#include <charconv>

namespace qrt {

namespace {

// Rows give the tag, the function text and the usage text. An empty usage text hides the usage
// area of the page (see ComposeQuickHelp), and '\r' inside a text breaks the line. The declared
// size must match the number of rows: more rows fail to compile, and fewer rows leave
// default-initialised rows at the end. Lookup is a linear search for the exact tag, so if a tag
// appeared twice the first row would win.
constexpr std::array<HelpEntry, 74> kHelpTable = {{
    {"cmd01",
     "Beendet den Lauf und setzt die Zeitmessung in die Grundstellung zurück. Ein nicht gespeichertes "
     "Ergebnis wird vorher abgefragt.",
     "Nach einem Lauf oder zum Abbruch eines Laufs"},
    {"cmd02",
     "Gibt die Zeitmessung für den nächsten Lauf frei. Ist eine Count-Down-Zeit eingestellt, beginnt der "
     "Countdown.",
     "In Grundstellung (nach Reset)"},
    {"cmd03", "Blendet den Konfigurationsbereich mit den Einstellungen ein oder aus.", "Jederzeit"},
    {"cmd04-0", "Unterbricht die laufende Zeitmessung oder den Countdown. Mit [Cont.] wird fortgesetzt.",
     "Während des Laufs oder des Countdowns"},
    {"cmd04-1", "Setzt die mit [Break] unterbrochene Zeitmessung oder den unterbrochenen Countdown fort.",
     "Nach [Break]"},
    {"cmd05",
     "Wählt Ordner und Dateiname der Export-Datei aus, in die mit [Save] alle Ergebnisse gespeichert "
     "werden. ",
     "Während Grundstellung (Z.B. vor jedem Durchgang)"},
    {"cmd06-0", "Erhöht die Punkte des Laufs um die bei [Punkte] eingestellte Schrittweite.",
     "Während [Break] oder nach Ende des Laufs"},
    {"cmd06-1", "Vermindert die Punkte des Laufs um die bei [Punkte] eingestellte Schrittweite.",
     "Während [Break] oder nach Ende des Laufs"},
    {"cmd07-0",
     "Ordnet dem ausgewählten Ereignis den ausgewählten Klang mit der eingestellten Lautstärke zu.",
     "Nach Auswahl von Ereignis, Klang und Lautstärke"},
    {"cmd07-1", "Löscht die Zuordnung von Ereignis und Klang.", ""},
    {"cmd08",
     "Beendet die Zeitmessung manuell mit der aktuellen Zeit als Endzeit. Während des Countdowns wird der "
     "Lauf abgebrochen.",
     "Während des Laufs (abschaltbar mit [Stopp-Taste])"},
    {"cmd09",
     "Verkleinert das Programm-Fenster in die Taskleiste. Die Zeitmessung läuft weiter, die Zeit erscheint "
     "im Titel.",
     "Nach Verbindung mit der Hardware oder im Demo-Modus"},
    {"cmd10",
     "Beendet das Programm. Vorher wird gefragt, ob die aktuelle Konfiguration gespeichert werden soll.",
     "Jederzeit"},
    {"cmd11",
     "Beendet die Zeitmessung manuell mit dem Wert der letzten Zwischenzeit als Endzeit. Hat es keine "
     "Zwischenzeit gegeben, ist das Messergebnis '0.00' ",
     "Während des Laufs"},
    {"cmd12", "Speichert alle Messergebnisse und den Text im Eingabefeld in der Datei: ",
     "Nach einem Lauf und eventuellen Eingaben im Textfeld"},
    {"cmd13-1",
     "Für jedes Bedienungselement erhalten Sie eine Schnell-Hilfe, solange Sie mit der rechten Maus-Taste "
     "auf den Titel des Elements klicken.",
     ""},
    {"cmd13-2",
     "Für jedes Bedienungselement erhalten Sie eine Schnell-Hilfe, solange Sie mit der rechten Maus-Taste "
     "auf den Titel des Elements klicken.",
     "Jederzeit"},
    {"cmd14",
     "Startet die Zeitmessung manuell. Bei aktiviertem [RE-Start] startet eine laufende Zeit wieder bei "
     "'0.00'.",
     "Nach [Freigabe] oder während des Countdowns"},
    {"cmd15",
     "Zeigt die Schaltflächen, mit denen im Demo-Modus das Durchqueren der Lichtschranken simuliert wird.",
     "Im Demo-Modus"},
    {"cmd16", "Blättert zum nächsten Hinweis.", "Im Demo-Modus"},
    {"cmd17", "Freigabe des importierten oder eingegebenen Texts zur Anzeige oder Speicherung.  ",
     "Nach Import oder Eingabe des Texts."},
    {"cmd-c", "Schliesst das Fenster.", "Jederzeit"},
    {"cmd20-0", "Erhöht die Helligkeit der Freigabe-Leuchte an der Hardware.",
     "In Grundstellung (nach Reset)"},
    {"cmd20-1", "Vermindert die Helligkeit der Freigabe-Leuchte an der Hardware.",
     "In Grundstellung (nach Reset)"},
    {"cmd22",
     "Wechselt zwischen den Hinweisen zur Bedienung und den Hinweisen zu den Großanzeigen (LCD-Displays) mit "
     "ihrer Vorschau.",
     "Im Demo-Modus"},
    {"cmd23", "Löscht den Eingabe-Text. Freigegebener Text bleibt weiterhin aktiv.", ""},
    {"cmd30",
     "Öffnet die Anzeige-Einstellungen des Systems, um den zweiten Monitor als Erweiterung des Desktops "
     "einzurichten.",
     "Jederzeit"},
    {"cmd31",
     "Wählt das Programm aus, welches die Eingabezeile (Textzeilen-Remote) oder den Inhalt der Großanzeige "
     "(Display-Remote) 'fernlenkt'.",
     "Im 'Erweitert'-Modus"},
    {"cmdCF",
     "Aktiviert oder deaktiviert das ausgewählte Software-Modul. Seine Bedienungselemente werden sofort ein- "
     "oder ausgeblendet.",
     "Nach Auswahl eines Moduls in der Liste"},
    {"chk01", "Hält das Programm-Fenster immer im Vordergrund, auch wenn ein anderes Programm aktiv ist.",
     "Jederzeit"},
    {"chk02",
     "Aktiviert oder deaktiviert die automatische Reset-Funktion.\rDie Zeit bis der Automatismus einsetzt, "
     "kann mit [Auto-Zeit] eingestellt werden.",
     "Jederzeit"},
    {"chk03",
     "Aktiviert oder deaktiviert die automatische Freigabe-Funktion.\rDie Zeit bis der Automatismus "
     "einsetzt, kann mit [Auto-Zeit] eingestellt werden.",
     "Jederzeit"},
    {"chk04", "Zeigt die Zeit in Minuten, Sekunden und 1/100stel Sekunden an (bis 99:59.99).", "Jederzeit"},
    {"chk05", "Zeigt die Zeit in Sekunden und 1/100stel Sekunden an (bis 9999.99).", "Jederzeit"},
    {"chk06",
     "Mit aktivierter Autosave-Funktion werden die Ergebnisse mit Ende eines Laufs automatisch in die "
     "angegebene Datei gespeichert. Diese Funktion ist besonders sinnvoll, wenn keine Punkte NACH einem Lauf "
     "verteilt werden müssen und der Eingabetext VOR Ende des Laufs bestätigt wird.",
     ""},
    {"chk07",
     "Mit aktivierter Re-Start-Funktion startet jede weitere Auslösung der Start-Lichtschranke die laufende "
     "Zeit neu bei '0.00'. Nicht möglich, solange eine Lichtschranke zugleich Start und Stopp oder "
     "Zwischenzeit ist.",
     "Jederzeit"},
    {"chk08",
     "Aktiviert oder deaktiviert die Wiedergabe von programmierten Klängen. Somit kann die Wiedergabe "
     "abgeschaltet werden, ohne die Programmierung löschen zu müssen.",
     ""},
    {"chk09", "Aktiviert oder deaktiviert die Aufnahme des Eingabetextes in die Windows-Clipboard-Funktion.",
     "Im 'Erweitert'-Modus"},
    {"chk10",
     "Aktiviert oder deaktiviert die Aufnahme von Zwi- schenzeiten in die Windows-Clipboard-Funktion. Die "
     "Anzahl der Zwischenzeiten ist einstellbar. Nicht erzielte Zwischenzeiten werden als '0' ausgegeben. "
     "Das Ausgabe erfolgt in 1/100stel Sekunden.",
     "Im 'Erweitert'-Modus"},
    {"chk11", "Aktiviert oder deaktiviert die Aufnahme der Endzeit in die Windows-Clipboard-Funktion.",
     "Im 'Erweitert'-Modus"},
    {"chk12",
     "Aktiviert oder deaktiviert die Aufnahme der Geschwindigkeit in die Windows-Clipboard-Funktion. Die "
     "Ausgabe erfolgt ohne Dezimalpunkt als Messwert x 100 in der gewählten Einheit.",
     "Im 'Erweitert'-Modus, solange das Speedmeter aktiviert ist"},
    {"chk13",
     "Aktiviert oder deaktiviert die Aufnahme der Punkte in die Windows-Clipboard-Funktion. Die Ausgabe "
     "erfolgt in 1/100 Punkten. Somit ergeben 12 Punkte eine Ausgabe von 1200.",
     "Im 'Erweitert'-Modus, solange die Punkte aktiviert sind"},
    {"chk70", "Öffnet oder schliesst die Oberfläche zum Zuordnen von Klängen zu Ereignissen.", "Nach Reset"},
    {"chk71",
     "Öffnet oder schliesst die Oberfläche mit den erweiterten Einstellungen: Clipboard-Inhalt, Warnungen, "
     "Lichtschranken-Zeiten, Remote-Programm und Displays.",
     "Nach Reset"},
    {"chk73",
     "Mit dieser Funktion kann die Textzeile von einem Remote-Programm (z.b. Excel) gesteuert werden. "
     "Besonders in Verbindung mit LCD-Displays läßt sich so eine professionelle Zuschauerinformation "
     "realisieren.",
     "Jederzeit"},
    {"chk74",
     "Abgeschaltete Speicher- und Reset-Warnungen können mit dieser Funktion wieder reaktiviert werden.",
     "Nach Reset"},
    {"chk75",
     "Ab dem zweiten Display können dem Zuschauer automatisch professionelle Zusatzinformationen gegeben "
     "werden, die aus einem Remote-Programm (z.b. Excel) stammen. Vor dem Lauf z.b. die bisherige Bestzeit "
     "(Time-to-beat) und/oder nach dem Lauf die akt. Platzierung. Im 'Exp-Modus' können bis zu vier Displays "
     "komplett extern automatisch gesteuert werden.",
     ""},
    {"chk78", "Zeigt die Zeit auf dem zweiten Monitor mit fünf großen Ziffern an.", "Jederzeit"},
    {"chk79", "Zeigt die Zeit auf dem zweiten Monitor mit sechs Ziffern an.", "Jederzeit"},
    {"chkSD",
     "Öffnet oder schliesst die Liste der Software-Module, in der Zusatzfunktionen wie Speedmeter und Punkte "
     "aktiviert oder deaktiviert werden.",
     "Nach Reset"},
    {"chkSP",
     "Startet den Demo-Modus: Das Programm arbeitet ohne Hardware mit ungenauer Zeitbasis, die "
     "Lichtschranken werden per Mausklick simuliert.",
     "Solange keine Hardware verbunden ist"},
    {"chk201",
     "Berechnet die Geschwindigkeit aus der eingestellten Distanz und der Zeit von Start bis Stopp.",
     "Jederzeit. Wirkung mit Ende des Laufs"},
    {"chk202",
     "Berechnet die Geschwindigkeit aus der eingestellten Distanz und der Zeit von der letzten Zwischenzeit "
     "bis Stopp.",
     "Jederzeit. Wirkung mit Ende des Laufs"},
    {"chk203", "Gibt die Geschwindigkeit in Meter pro Sekunde statt in km/h aus.", "Jederzeit"},
    {"chk204", "Zeigt die Geschwindigkeit zusätzlich auf dem zweiten Monitor an.", "Jederzeit"},
    {"chk301", "Zeigt die Punkte zusätzlich auf dem zweiten Monitor an.", "Jederzeit"},
    {"opt01a", "Der zweite Monitor steht links neben dem Haupt-Monitor.", "Jederzeit"},
    {"opt01b", "Der zweite Monitor steht rechts neben dem Haupt-Monitor.", "Jederzeit"},
    {"lbl00",
     "Einstellung der Count-Down-Zeit. Während des Countdowns startet die Zeitmessung mit Betätigung einer "
     "Startlichtschranke oder mit Erreichen des Zählerstands '0.00'. Der Countdown kann mit [Break] "
     "unterbrochen, oder mit [Reset] abgebrochen werden.",
     "Einstellung jederzeit. Wirkung nach 'Reset'"},
    {"lbl01", "Einstellung der Zeit, nach der [Auto Reset] oder [Auto Freig.] automatisch einsetzt.",
     "Jederzeit"},
    {"lbl02",
     "Einstellung der Sperrzeit einer Lichtschranke, die zugleich Start und Stopp oder Zwischenzeit ist. "
     "Innerhalb dieser Zeit nach dem Start wird sie nicht als Stopp oder Zwischenzeit gewertet.",
     "Jederzeit"},
    {"lbl03",
     "Einstellung der Messstrecke in km und m, aus der mit der gemessenen Zeit die Geschwindigkeit berechnet "
     "wird.",
     "Jederzeit"},
    {"lbl04", "Einstellung der Schrittweite, um die [Pkt. +] und [Pkt. -] die Punkte eines Laufs verändern.",
     "Jederzeit"},
    {"lbl05", "Einstellung der Zeit, die eine Lichtschranke verdunkelt sein muß, bis sie 'auslöst'.",
     "NACH RÜCKSPRACHE MIT ARVEX ZEITMESSUNG"},
    {"lbl06",
     "Einstellung der Zeit, die eine Lichtschranke nicht unterbrochen sein darf, bevor sie wieder auslösen "
     "kann.",
     "NACH RÜCKSPRACHE MIT ARVEX ZEITMESSUNG"},
    {"lbl07",
     "Einstellung der Zeit, die eine Zwischenzeit auf den Anzeigen stehen bleibt. Bei 'konst.' bleibt sie "
     "bis zum nächsten Ereignis stehen.",
     "Im 'Erweitert'-Modus"},
    {"lbl08",
     "Einstellung der Anzahl der Zwischenzeiten, die bei der Ausgabe des Clipboards (z.b.in Excel) "
     "erscheinen sollen.",
     "Im 'Erweitert'-Modus"},
    {"lbl10",
     "Angabe zur Quelle des Eingabe-Text-Remote-Programms. Bei Excel z.b. ist hier der Name des "
     "Tabellenblatts einzugeben. Bei Auswertprogrammen von Arvex Zeitmessung der Eintrag 'source'.",
     ""},
    {"lbl11",
     "Angabe zur Quelle des Eingabe-Text-Remote-Programms. Bei Excel z.b. ist hier der Name der "
     "Tabellenzelle (z.b. 'z1s1 für Zelle A1) einzugeben. Bei Auswertprogrammen von Arvex Zeitmessung der "
     "Eintrag 'trans0'.",
     ""},
    {"lbl12",
     "Angabe zur Quelle des Display-Remote-Programms. Bei Excel z.b. ist hier der Name des Tabellenblatts "
     "einzugeben. Bei Auswertprogrammen von Arvex Zeitmessung der Eintrag 'source'.",
     ""},
    {"lbl13",
     "Angabe zur Quelle des Display-Remote-Programms. Bei Excel z.b. ist hier der Name der Tabellenzelle "
     "(z.b. 'z1s2 für Zelle B1) einzugeben. Bei Auswertprogrammen von Arvex Zeitmessung der Eintrag 'trans' "
     "gefolgt von einer vom Auswertprogramm abhängigen Funktionsnummer.",
     ""},
    {"lbl14",
     "Konfiguriert Lichtschranke 'A' als Start,- Re-Start,- Stopp,- Start und Stopp oder Zwischen- "
     "zeit-Lichtschranke, durch Klick auf die Funktion.\rDie Umschaltung kann auch während des Laufs "
     "erfolgen.",
     ""},
    {"lbl15",
     "Konfiguriert Lichtschranke 'B' als Start,- Re-Start,- Stopp,- Start und Stopp oder Zwischen- "
     "zeit-Lichtschranke, durch Klick auf die Funktion.\rDie Umschaltung kann auch während des Laufs "
     "erfolgen.",
     ""},
    {"lbl16",
     "Konfiguriert Lichtschranke 'C' als Start,- Re-Start,- Stopp,- Start und Stopp oder Zwischen- "
     "zeit-Lichtschranke, durch Klick auf die Funktion.\rDie Umschaltung kann auch während des Laufs "
     "erfolgen.",
     ""},
}};

// The program's own controls beyond the system's table.
constexpr std::array<HelpEntry, 3> kOwnHelpTable = {{
    // The broker publisher's row in PicB: "MQTT..." and its status label.
    {"cmdMQ",
     "Öffnet die Einstellungen für den MQTT-Broker (Rechner, Port, Station, Benutzer, Passwortdatei, "
     "CA-Datei für TLS). Mit einem Broker werden Anzeige und gespeicherte Ergebnisse dorthin "
     "veröffentlicht; ohne Rechnernamen ist die Veröffentlichung aus.",
     "In Grundstellung, bei geöffnetem Erweitert-Bereich"},
    {"lblMQ",
     "Zeigt die Verbindung zum MQTT-Broker: verbunden, getrennt mit der Zahl der wartenden Ergebnisse, "
     "oder warum keine Verbindung besteht (Passwort, Zertifikat, Rechner nicht erreichbar). Wartende "
     "Ergebnisse werden gesendet, sobald der Broker wieder erreichbar ist, auch nach einem Neustart.",
     ""},
    {"chkWeb",
     "Öffnet die Anzeige im Browser für Handys, Tablets und Fernseher im lokalen Netz; jeder Aufruf braucht "
     "dann den Zugangscode in der Adresse. Adresse und QR-Code zeigt das Fenster 'Anzeige im Browser'. Ohne "
     "Haken ist die Anzeige nur auf diesem Computer erreichbar.",
     "Jederzeit, wirkt sofort"},
}};

// Returns a pointer into the given table, or null when no row has exactly this tag. The tables are
// constexpr namespace-scope arrays, so the pointer stays valid for the whole run of the program.
const HelpEntry* FindIn(std::span<const HelpEntry> table, std::string_view tag) {
    const auto it = std::find_if(table.begin(), table.end(), [tag](const HelpEntry& e) { return e.Tag == tag; });
    return it == table.end() ? nullptr : &*it;
}

// The system table is searched first, so a tag present in both tables resolves to the system row;
// the program's own table is only a fallback.
const HelpEntry* FindEntry(std::string_view tag) {
    const HelpEntry* entry = FindIn(kHelpTable, tag);
    return entry != nullptr ? entry : FindIn(kOwnHelpTable, tag);
}

// The decimal number of `text` when it is all digits (at most three), else -1.
int SmallNumber(std::string_view text) {
    // Rejects empty text, more than three characters and any non-digit, including a sign, so
    // from_chars only ever sees 0..999 and cannot fail or overflow an int.
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    int value = 0;
    // The result of from_chars is not checked because the test above guarantees a full parse: "09"
    // gives 9 and "4" gives 4.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Only values 0..9 are padded: 4 gives "04", 12 gives "12" and 123 gives "123". Callers pass only
// results of SmallNumber that they have checked to be non-negative.
std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    if (value < 10)
        digits.insert(digits.begin(), '0');
    return digits;
}

// "Command4_0" -> "cmd04-0", "Check09" -> "chk09", ... before the table decides whether it exists.
std::string CandidateTag(std::string_view name) {
    // Names that do not follow the prefix-plus-number pattern are matched exactly before the
    // prefix rules. The order matters: "CheckSD" and "CheckSP" start with "Check", which would
    // give no tag because "SD" is not a number, and "Command21" would become "cmd21", which has no
    // row.
    if (name == "Command21" || name == "Command27")
        return "cmd-c";
    if (name == "ComFunc")
        return "cmdCF";
    if (name == "CheckSD")
        return "chkSD";
    if (name == "CheckSP")
        return "chkSP";
    if (name == "CmdMqtt")
        return "cmdMQ";
    if (name == "LblMqtt")
        return "lblMQ";
    if (name == "CheckWeb")
        return "chkWeb";
    if (name == "Option1_0")
        return "opt01a";
    if (name == "Option1_1")
        return "opt01b";
    constexpr std::string_view kCommand = "Command";
    constexpr std::string_view kCheck = "Check";
    constexpr std::string_view kChksf = "Chksf";
    constexpr std::string_view kLabel1 = "Label1_";
    // "Chksf" does not start with "Check", so its place relative to that rule does not matter. Its
    // numbers are not padded: "Chksf201" gives "chk201", matching the three-digit rows.
    if (name.starts_with(kChksf)) {
        const int n = SmallNumber(name.substr(kChksf.size()));
        return n >= 0 ? "chk" + std::to_string(n) : std::string();
    }
    // Label numbers are accepted only from 0 to 16 and are padded: "Label1_3" gives "lbl03", while
    // "Label1_17" gives an empty tag.
    if (name.starts_with(kLabel1)) {
        const int n = SmallNumber(name.substr(kLabel1.size()));
        return n >= 0 && n <= 16 ? "lbl" + TwoDigits(n) : std::string();
    }
    // "Check9" gives "chk09"; two- and three-digit numbers stay as they are, so "Check12" gives
    // "chk12".
    if (name.starts_with(kCheck)) {
        const int n = SmallNumber(name.substr(kCheck.size()));
        return n >= 0 ? "chk" + TwoDigits(n) : std::string();
    }
    if (name.starts_with(kCommand)) {
        std::string_view rest = name.substr(kCommand.size());
        // The part before an underscore is the command number and the part after it is the index.
        // Without an underscore, find returns npos, and substr(0, npos) takes the whole rest:
        // "Command12" gives "cmd12" and "Command4_0" gives "cmd04-0".
        const auto underscore = rest.find('_');
        const int n = SmallNumber(rest.substr(0, underscore));
        if (n < 0)
            return {};
        std::string tag = "cmd";
        tag += TwoDigits(n);
        if (underscore != std::string_view::npos) {
            // An empty or non-numeric index, as in "Command4_" or "Command4_x", makes the whole
            // name yield no tag rather than a tag without its index.
            const int index = SmallNumber(rest.substr(underscore + 1));
            if (index < 0)
                return {};
            tag += '-';
            tag += std::to_string(index);
        }
        return tag;
    }
    // An empty tag tells HelpTagFor that the control has no help.
    return {};
}

// Picks the picture shown with the page from the tag's prefix alone and, for labels, from their
// number as well. Buttons, check boxes and options each get their own picture. "lbl00" to "lbl08"
// get a combo box and "lbl14" to "lbl16" the role column. The remaining labels, and any tag with
// another prefix, get none.
HelpMiniature MiniatureFor(std::string_view tag) {
    if (tag.starts_with("cmd"))
        return HelpMiniature::Button;
    if (tag.starts_with("chk"))
        return HelpMiniature::CheckBox;
    if (tag.starts_with("opt"))
        return HelpMiniature::Option;
    if (tag.starts_with("lbl")) {
        // substr(3) drops the "lbl" prefix: "lbl05" becomes "05", which parses to 5.
        const int n = SmallNumber(tag.substr(3));
        if (n >= 0 && n <= 8)
            return HelpMiniature::ComboBox;
        if (n >= 14 && n <= 16)
            return HelpMiniature::RoleColumn;
    }
    return HelpMiniature::None;
}

} // namespace

// Both tables are exposed as read-only spans over the static arrays. The program's own rows appear
// only in OwnHelpTable(), not here.
std::span<const HelpEntry> HelpTable() {
    return kHelpTable;
}

std::span<const HelpEntry> OwnHelpTable() {
    return kOwnHelpTable;
}

// Command13 is the only control with help on both mouse buttons: the left button gives "cmd13-1"
// and the right button "cmd13-2". Every other control has help only on the right button.
std::string HelpTagFor(std::string_view controlName, HelpButton button) {
    if (controlName == "Command13")
        return button == HelpButton::Left ? "cmd13-1" : "cmd13-2";
    if (button != HelpButton::Right)
        return {};
    // A candidate is returned only when a table row exists for it. For example, "Command21" gives
    // "cmd-c", which is found, while "Command19" gives "cmd19", which has no row, so the result is
    // empty. Callers can therefore treat an empty result as meaning no help.
    std::string tag = CandidateTag(controlName);
    return !tag.empty() && FindEntry(tag) != nullptr ? tag : std::string();
}

std::string CurrentRoleText(int barrier, const BarrierRole& role) {
    // The barrier index is clamped for the letter only, so 0 names 'A', 2 names 'C', and any value
    // outside 0..2 names the nearer end.
    const char letter = static_cast<char>('A' + std::clamp(barrier, 0, 2));
    const std::string ls = std::string("Zur Zeit ist Lichtschranke '") + letter + "' als ";
    std::string text = "Zur Zeit ist die Lichtschranke nicht konfiguriert.";
    // Each later check overwrites the text set by an earlier one, so priority rises down the list.
    // Split beats start or stop alone, and start together with stop beats everything, even when
    // split is also set. When no flag is set, the sentence for an unconfigured barrier remains.
    if (role.Start)
        text = ls + "Start-Lichtschranke konfiguriert.";
    if (role.Stop)
        text = ls + "Stopp-Lichtschranke konfiguriert.";
    if (role.Split)
        text = ls + "Zwischenzeit-Lichtschranke konfiguriert.";
    if (role.Start && role.Stop)
        text = ls + "Start- und Stopp-Lichtschranke konfiguriert.";
    return text;
}

QuickHelpPage ComposeQuickHelp(std::string_view tag, const HelpContext& context) {
    QuickHelpPage page;
    // kHelpOff is checked before the lookup, so a request to hide the page works even though no
    // table row exists for it.
    if (tag == kHelpOff) {
        page.Hide = true;
        return page;
    }
    const HelpEntry* entry = FindEntry(tag);
    // An unknown tag returns the default-constructed page with no texts filled in.
    if (entry == nullptr)
        return page;
    page.Function = entry->Function;
    page.Usage = entry->Usage;
    page.Miniature = MiniatureFor(tag);
    // Only the left-button page of Command13 offers a close button.
    page.CloseButton = tag == "cmd13-1";
    // The table's text for cmd12 ends with a colon and a blank, so the export path from the
    // context follows directly after it.
    if (tag == "cmd12")
        page.Function += context.ExportPath;
    if (tag == "lbl14" || tag == "lbl15" || tag == "lbl16") {
        // The tag's last character picks the barrier: '4' gives 0 (A), '5' gives 1 (B) and '6'
        // gives 2 (C). The same index selects the barrier's entry in context.Roles. The '\r' puts
        // the role sentence on its own line, as in the table's own texts.
        const int barrier = tag.back() - '4';
        page.Function += '\r';
        page.Function += CurrentRoleText(barrier, context.Roles[static_cast<std::size_t>(barrier)]);
    }
    // The usage area is shown only when the entry has usage text. In that case the function text
    // gets the short height; otherwise it takes the full height.
    page.UsageShown = !page.Usage.empty();
    page.FunctionHeight = page.UsageShown ? kHelpFunctionHeightShort : kHelpFunctionHeightFull;
    return page;
}

} // namespace qrt
