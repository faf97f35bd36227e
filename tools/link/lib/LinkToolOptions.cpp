/*
 * Turns the qrt7-link command line into a command plus application, topic and item names, and
 * supplies the help text and the escaping used to print values. ParseOptions checks only the
 * command word and the count of names that follow; the names are kept as given. Errors come back
 * with Ok false and a text for standard error.
 */
#include "lib/LinkToolOptions.h"

#include <cstdio>

namespace qrt::linktool {

std::string HelpText() {
    return "qrt7-link: a partner for the local link protocol of QRT701\n"
           "\n"
           "usage:\n"
           "  qrt7-link serve APP TOPIC ITEM     serve ITEM under TOPIC as application APP; every line\n"
           "                                     on standard input becomes the item's new value and\n"
           "                                     goes to advised partners (serves on after the input\n"
           "                                     ends, until SIGINT or SIGTERM)\n"
           "  qrt7-link watch APP TOPIC ITEM...  advise the items and print every update as\n"
           "                                     \"<local time> <item> <value>\" (control characters\n"
           "                                     escaped), until the partner closes the link\n"
           "  qrt7-link get APP TOPIC ITEM       print the item's current value once\n"
           "  qrt7-link --help                   this text\n"
           "\n"
           "The socket of APP is $XDG_RUNTIME_DIR/qrt7-link/<app in lower case> (a folder only the\n"
           "user can enter). The program itself serves topic \"source\" with items trans0..trans14\n"
           "as application \"qrt701\", for example:  qrt7-link watch qrt701 source trans13 trans14\n"
           "\n"
           "exit status: 0 done, 1 usage, 2 no partner or an error reply, 3 the partner closed the\n"
           "link, 4 the name cannot be served (for example another program serves it)\n";
}

// Example: {"watch","qrt701","source","trans13","trans14"} gives Watch, App qrt701, Topic source
// and two items. {"get","a","b"} fails, because only two names follow.
ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    if (args.empty())
        return {false, "a command is missing (serve, watch, get or --help)", {}};
    const std::string_view command = args[0];
    // Help is recognised only as the first word, and anything after it is ignored.
    if (command == "--help" || command == "-h" || command == "help") {
        parsed.Ok = true;
        parsed.Values.Cmd = Command::Help;
        return parsed;
    }
    Options& o = parsed.Values;
    if (command == "serve")
        o.Cmd = Command::Serve;
    else if (command == "watch")
        o.Cmd = Command::Watch;
    else if (command == "get")
        o.Cmd = Command::Get;
    else
        return {false, "unknown command: " + std::string(command) + " (see --help)", {}};

    // Counts the words after the command. Serve and get need exactly three; watch needs three or
    // more.
    const std::size_t names = args.size() - 1;
    const bool oneItem = o.Cmd != Command::Watch;
    if (names < 3 || (oneItem && names != 3))
        return {false,
                std::string(command) + " needs APP TOPIC " + (oneItem ? "ITEM" : "ITEM...") + " (see --help)",
                {}};
    o.App = std::string(args[1]);
    o.Topic = std::string(args[2]);
    for (std::size_t i = 3; i < args.size(); ++i)
        o.Items.emplace_back(args[i]);
    parsed.Ok = true;
    return parsed;
}

// Example: "a<TAB>b" followed by byte 0x01 becomes a\tb\x01. Bytes 128..255 pass unchanged, so
// UTF-8 text stays readable. DEL (127) is escaped like the control characters.
std::string EscapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (u < 32 || u == 127) {
            // Five bytes hold the four characters of \xNN plus the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else
            out += c;
    }
    return out;
}

} // namespace qrt::linktool
