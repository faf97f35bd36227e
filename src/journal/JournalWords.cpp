/*
 * Turns the journal's short codes into the German words the view shows. Each function looks its
 * code up in a fixed table through Lookup and returns any code it does not know unchanged. Phase
 * codes go through the run state parser and the status line's texts.
 */
#include "journal/JournalWords.h"

#include <utility>

#include "display/TimeDisplay.h"
#include "engine/RunState.h"

namespace qrt {

namespace {

using Words = std::pair<std::string_view, std::string_view>;

// Scans the table in order and returns the first match; an unknown code comes back as it is.
std::string Lookup(std::string_view code, std::initializer_list<Words> table) {
    for (const auto& [from, to] : table)
        if (from == code)
            return std::string(to);
    return std::string(code);
}

// This is the prefix of a refusal reason; the phase code that follows it is translated separately.
constexpr std::string_view kRefusedIn = "refused in state ";

} // namespace

std::string PhaseWords(std::string_view code) {
    if (const auto state = ParseRunState(code))
        return std::string(StatusTextFor(*state));
    return std::string(code);
}

std::string PhaseChangeWords(const JournalRecord& r) {
    if (r.StateBefore.empty() && r.StateAfter.empty())
        return {};
    // A record whose phase did not change shows that phase once, without an arrow.
    if (r.StateBefore == r.StateAfter)
        return PhaseWords(r.StateAfter);
    return PhaseWords(r.StateBefore) + " → " + PhaseWords(r.StateAfter);
}

std::string EventWords(std::string_view kind) {
    return Lookup(kind, {{"barrier", "Lichtschranke"},
                         {"demo barrier", "Lichtschranke (Demo)"},
                         {"button", "Taste am Gerät"},
                         {"role", "Funktion am Gerät"},
                         {"warning", "Warnung"},
                         {"alarm", "Alarm"},
                         {"command", "Befehl"},
                         {"state", "Phase"},
                         {"result", "Ergebnis"},
                         {"link lost", "Verbindung verloren"},
                         {"link found", "Verbindung hergestellt"},
                         {"dropped", "Einträge verloren"},
                         {"export", "Export-Datei"}});
}

std::string OutcomeWords(std::string_view outcome) {
    return Lookup(outcome, {{"taken", "angenommen"},
                            {"ignored", "ignoriert"},
                            {"written", "geschrieben"},
                            {"failed", "fehlgeschlagen"}});
}

std::string ReasonWords(std::string_view reason) {
    // For example, "refused in state fin" becomes "nicht möglich bei „" + PhaseWords("fin") + "“".
    if (reason.substr(0, kRefusedIn.size()) == kRefusedIn)
        return "nicht möglich bei „" + PhaseWords(reason.substr(kRefusedIn.size())) + "“";
    return Lookup(reason, {{"lock time", "Sperrzeit"},
                           {"overflow", "Überlauf: erst Reset"},
                           {"not armed", "keine Freigabe"},
                           {"no role", "Lichtschranke ohne Funktion"},
                           {"kept by operator", "Reset mit NEIN abgelehnt"},
                           {"question open", "eine Frage ist offen"},
                           {"unknown code", "unbekannter Code"}});
}

std::string DetailWords(const JournalRecord& r) {
    // A dropped line's detail is the count of lost records, so it leads the sentence.
    if (r.Event == "dropped")
        return r.Detail + " Einträge nicht geschrieben (Warteschlange voll)";
    // Only phase changes and link events have coded details; impulse and command names pass
    // through unchanged.
    if (r.Event != "state" && r.Event != "link lost" && r.Event != "link found")
        return r.Detail;
    return Lookup(r.Detail, {{"overflow", "Überlauf"},
                             {"set by the program", "vom Programm gesetzt"},
                             {"start", "Programmstart"},
                             {"split hold over", "Zwischenzeit-Anzeige abgelaufen"},
                             {"countdown over", "Countdown abgelaufen"},
                             {"no bytes from the device", "keine Daten vom Gerät"},
                             {"bytes from the device again", "wieder Daten vom Gerät"},
                             {"port lost", "Schnittstelle verloren"},
                             {"port reopened", "Schnittstelle wieder offen"}});
}

} // namespace qrt
