#include "app/Usage.h"

namespace qrt {

InfoAsked AskedForInfo(int argc, const char* const* argv) {
    InfoAsked asked = InfoAsked::None;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        const std::string_view arg(argv[i]);
        if (arg == "--help" || arg == "-h")
            return InfoAsked::Help;
        if (arg == "--version")
            asked = InfoAsked::Version;
    }
    return asked;
}

std::string ProgramUsage(UsageOf program, std::string_view version) {
    const bool console = program == UsageOf::Console;
    const std::string name = console ? "qrt701-console" : "qrt701";
    std::string text = name + " " + std::string(version) + ": the QRT701 light-barrier timing program";
    text += console ? " without a window.\nIt writes what the displays show to standard output, one line per "
                      "change, and\n"
                      "takes the operator's commands on standard input.\n"
                    : ".\nA timing device on a serial port keeps the time; the window shows, exports and\n"
                      "publishes the runs.\n";
    text += "\nUsage: " + name + " [TOKENS...]\n       " + name + " --help | --version\n";
    text += "\nTokens, anywhere in the command line:\n"
            "  +cNN          the device on COM NN only (01..16); +c00 searches COM1..COM16\n"
            "  +d            demo mode at the start\n"
            "  cdNN          row NN of the countdown list (\"CD-Zeit:\")\n"
            "  dcN           row N of the display modules list (\"Displays:\")\n"
            "  -w            no questions before a reset or a save without a text\n"
            "  -e            \"X\" ends without asking whether to save the configuration\n"
            "  -b            no \"Stopp\" button\n"
            "  +l            the space bar starts and stops the run\n"
            "  -s -f +v      instant window moves, start folded, always on top\n"
            "  +xNNNNNN +yNNNNNN   window position in twips\n"
            "  spN szN       speed (1..4: its mode) and points add-ons on (N >= 1) or off (0)\n"
            "  t=APPTOPICITEM  d=...  s=...\n"
            "                text, display and distance remote links: application, then topic\n"
            "                and item of six characters each; \"*\" ends the value\n";
    if (console) {
        text += "\nCommands on standard input:\n"
                "  freigabe start stopp zstopp reset break cont   the run buttons\n"
                "  text NAME, ok   the name text (six characters) and its \"Ok\"\n"
                "  save            the result into the export file\n"
                "  pkt+ pkt-       points\n"
                "  geraete         the serial devices and their COM numbers\n"
                "  demo, ls a|b|c  demo mode and its simulated light barriers\n"
                "  help, quit\n"
                "At a terminal a question waits for \"ja\" or \"nein\" (with \"!\": do not ask again).\n";
    }
    text += "\nEnvironment:\n"
            "  QRT701_COM<n>=PATH   the device path of COM n (n = 1..16), e.g. a simulator's pty\n"
            "  QRT701_SOUND_DIR     the folder of the event sounds\n"
            "  XDG_CONFIG_HOME      the folder above the settings (else ~/.config)\n"
            "  XDG_RUNTIME_DIR      the folder above the link sockets (qrt7-link/<application>)\n";
    if (console)
        text += "  QT_QPA_PLATFORM      Qt's platform; \"offscreen\" without a display\n";
    text += "\nFiles:\n"
            "  $XDG_CONFIG_HOME/QRT701/QRT701.ini   the settings, group [Settings]\n"
            "  <documents>/QRT701/QRT701-dd-mm-yyyy-01.txt   the export file (CP1252, CR LF)\n"
            "  <export folder>/QRT701-journal-yyyy-mm-dd.csv   the impulse journal\n"
            "                                      (Journal=0 in [Settings] switches it off)\n";
    text +=
        console
            ? "\nSIGTERM or Ctrl-C end the program with the ports closed and nothing saved; a second one\n"
              "ends it at once.\n"
            : "\n\"X\" ends the program, asking whether to save the configuration; SIGTERM or Ctrl-C end\n"
              "it with the ports closed and nothing saved, a second one at once.\n";
    return text;
}

} // namespace qrt
