/*
 * Answers the help and version requests before the program starts. AskedForInfo scans the
 * arguments, ProgramUsage builds the German usage text for either the window or the console
 * program, and AnswerInfo prints the matching text on standard output. When AnswerInfo returns
 * true the caller is expected to end instead of starting. The text is joined from fixed pieces,
 * with extra sections added only for the console.
 */
#include "app/Usage.h"

#include <cstdio>

namespace qrt {

// Scanning starts at index 1, so the program's own name in argv[0] never counts.
InfoAsked AskedForInfo(int argc, const char* const* argv) {
    InfoAsked asked = InfoAsked::None;
    for (int i = 1; i < argc; ++i) {
        // Null entries are skipped rather than turned into a string_view.
        if (argv[i] == nullptr)
            continue;
        const std::string_view arg(argv[i]);
        // Help returns at once, so it wins over "--version" in any order. For example, both
        // "--version -h" and "-h --version" give Help.
        if (arg == "--help" || arg == "-h")
            return InfoAsked::Help;
        // Version is only remembered, so a later help argument can still override it. Only whole
        // arguments match, so "--help=x" or "--versions" count as nothing.
        if (arg == "--version")
            asked = InfoAsked::Version;
    }
    // None when neither request appears, including when argc is 1 or less.
    return asked;
}

std::string ProgramUsage(UsageOf program, std::string_view version) {
    // This one flag picks the program name, the description, the console's command section, the Qt
    // platform line and the closing paragraph.
    const bool console = program == UsageOf::Console;
    const std::string name = console ? "qrt701-console" : "qrt701";
    // The version is inserted as given. It is converted to std::string so it can be joined with
    // operator+.
    std::string text = name + " " + std::string(version) + ": das QRT701-Zeitmessprogramm für Lichtschranken";
    text += console ? " ohne Fenster.\nEs schreibt, was die Anzeigen zeigen, zeilenweise auf die Standardausgabe und\n"
                      "nimmt die Befehle des Bedieners von der Standardeingabe.\n"
                    : ".\nEin Zeitmessgerät an einer seriellen Schnittstelle hält die Zeit; das Fenster zeigt,\n"
                      "speichert und veröffentlicht die Läufe.\n";
    text += "\nAufruf: " + name + " [ANGABEN...]\n        " + name + " --help | --version\n";
    text += "\nAngaben, an beliebiger Stelle der Befehlszeile:\n"
            "  +cNN          das Gerät nur an COM NN (01..16); +c00 sucht COM1..COM16\n"
            "  +d            Demo-Modus beim Start\n"
            "  cdNN          Zeile NN der Liste \"CD-Zeit:\"\n"
            "  dcN           Zeile N der Liste \"Displays:\"\n"
            "  -w            keine Fragen vor einem Reset oder einem Speichern ohne Text\n"
            "  -e            \"X\" beendet, ohne nach dem Speichern der Konfiguration zu fragen\n"
            "  -b            keine Taste \"Stopp\"\n"
            "  +l            die Leertaste startet und stoppt den Lauf\n"
            "  -s -f +v      Fenster ohne Gleiten, gefaltet beginnen, immer im Vordergrund\n"
            "  +xNNNNNN +yNNNNNN   Fensterposition in Twips\n"
            "  spN szN       Geschwindigkeit (1..4: ihr Modus) und Punkte ein (N >= 1) oder aus (0)\n"
            "  t=APPTOPICITEM  d=...  s=...\n"
            "                Text-, Display- und Strecken-Remote: Anwendung, dann Thema und Element\n"
            "                zu je sechs Zeichen; \"*\" beendet den Wert\n"
            "Eigene Angaben des Programms:\n"
            "  --http=PORT   Port der Anzeige im Browser (Vorgabe 7010; 0 schaltet sie aus)\n"
            "  --lan[=ADRESSE]   die Anzeige im Browser im lokalen Netz, mit Zugangscode\n"
            "  --mqtt=RECHNER[:PORT]   Ergebnisse an diesen MQTT-Broker (Vorgabe Port 1883)\n";
    // The stdin commands exist only for the console, so the window's text leaves this section out.
    if (console) {
        text += "\nBefehle auf der Standardeingabe:\n"
                "  freigabe start stopp zstopp reset break cont   die Lauftasten\n"
                "  text NAME, ok   der Eingabetext (sechs Zeichen) und sein \"Ok\"\n"
                "  save            das Ergebnis in die Export-Datei\n"
                "  pkt+ pkt-       Punkte\n"
                "  geraete         die seriellen Geräte und ihre COM-Nummern\n"
                "  demo, ls a|b|c  Demo-Modus und seine simulierten Lichtschranken\n"
                "  help, quit\n"
                "Am Terminal wartet eine Frage auf \"ja\" oder \"nein\" (mit \"!\": nicht wieder fragen).\n";
    }
    text += "\nUmgebung:\n"
            "  QRT701_COM<n>=PFAD   der Gerätepfad von COM n (n = 1..16), z. B. das pty eines Simulators\n"
            "  QRT701_SOUND_DIR     der Ordner der Klänge\n"
            "  XDG_CONFIG_HOME      der Ordner über den Einstellungen (sonst ~/.config)\n"
            "  XDG_RUNTIME_DIR      der Ordner über den Link-Sockets (qrt7-link/<Anwendung>)\n";
    // The platform variable is listed only for the console program.
    if (console)
        text += "  QT_QPA_PLATFORM      Qts Plattform; \"offscreen\" ohne Bildschirm\n";
    text += "\nDateien:\n"
            "  $XDG_CONFIG_HOME/QRT701/QRT701.ini   die Einstellungen, Gruppe [Settings]\n"
            "  <Dokumente>/QRT701/QRT701-dd-mm-yyyy-01.txt   die Export-Datei (CP1252, CR LF)\n"
            "  <Export-Ordner>/QRT701-journal-yyyy-mm-dd.csv   das Impuls-Journal\n"
            "                                      (Journal=0 in [Settings] schaltet es aus)\n";
    // The two closing paragraphs differ: only the window's "X" asks whether to save the
    // configuration before ending.
    text +=
        console
            ? "\nSIGTERM oder Strg-C beenden das Programm mit geschlossenen Schnittstellen, ohne zu\n"
              "speichern; ein zweites Mal sofort.\n"
            : "\n\"X\" beendet das Programm mit der Frage, ob die Konfiguration gespeichert wird; SIGTERM\n"
              "oder Strg-C beenden es mit geschlossenen Schnittstellen, ohne zu speichern, ein zweites\n"
              "Mal sofort.\n";
    return text;
}

// The help text and the version line go to stdout. Nothing is printed when neither is asked for.
bool AnswerInfo(int argc, const char* const* argv, UsageOf program, std::string_view version) {
    switch (AskedForInfo(argc, argv)) {
    case InfoAsked::Help:
        std::fputs(ProgramUsage(program, version).c_str(), stdout);
        return true;
    case InfoAsked::Version:
        // "%.*s" with the size prints the view without needing a terminating null. The name is
        // picked by testing for Window, which gives the same result as the console test above
        // because UsageOf has only two values.
        std::printf("%s %.*s\n", program == UsageOf::Window ? "qrt701" : "qrt701-console",
                    static_cast<int>(version.size()), version.data());
        return true;
    case InfoAsked::None:
        break;
    }
    // False tells the caller to go on with the normal start.
    return false;
}

} // namespace qrt
