/*
 * Turns an MqttStatus into the German texts for the operator. StatusText builds the long line from
 * a per-phase core, the waiting count and the store warning; ShortStatusText builds the compact
 * label. NeedsOperator picks the phases shown in the warning colour. All three are plain functions
 * of their argument and keep no state.
 */
#include "mqtt/MqttStatus.h"

namespace qrt::mqtt {

namespace {

// Singular and plural differ, and zero adds nothing.
std::string Waiting(std::size_t n) {
    if (n == 0)
        return {};
    if (n == 1)
        return " (1 Ergebnis wartet)";
    return " (" + std::to_string(n) + " Ergebnisse warten)";
}

std::string Core(const MqttStatus& s) {
    switch (s.Phase) {
    case LinkPhase::Off:
        return "MQTT: aus";
    case LinkPhase::Connecting:
        return "MQTT: verbinde mit " + s.Detail;
    case LinkPhase::Connected:
        return "MQTT: verbunden";
    case LinkPhase::Disconnected:
        return "MQTT: getrennt";
    case LinkPhase::NoAnswer:
        return "MQTT: keine Antwort vom Broker " + s.Detail;
    case LinkPhase::UnknownHost:
        return "MQTT: Rechner " + s.Detail + " unbekannt";
    case LinkPhase::Unreachable:
        return "MQTT: Broker " + s.Detail + " nicht erreichbar";
    case LinkPhase::LoginRefused:
        return "MQTT: Anmeldung abgelehnt, Benutzer oder Passwort falsch";
    case LinkPhase::Refused:
        return "MQTT: Verbindung abgelehnt (" + s.Detail + ")";
    case LinkPhase::TlsFailed:
        return "MQTT: TLS-Fehler, Zertifikat des Brokers nicht bestätigt";
    case LinkPhase::CaFileUnreadable:
        return "MQTT: CA-Datei " + s.Detail + " nicht lesbar";
    case LinkPhase::PasswordMissing:
        return "MQTT: Passwortdatei " + s.Detail + " nicht lesbar";
    case LinkPhase::PasswordOpen:
        return "MQTT: Passwortdatei " + s.Detail + " für andere lesbar (chmod 600)";
    }
    // Reached only for a value outside the listed enumerators, since every named phase returns
    // above.
    return "MQTT: ?";
}

} // namespace

std::string StatusText(const MqttStatus& s) {
    std::string text = Core(s);
    // Off and Connected never show the count. Disconnected with Waiting 3 and StoreFailing gives
    // "MQTT: getrennt (3 Ergebnisse warten), Zwischenspeicher nicht schreibbar".
    if (s.Phase != LinkPhase::Off && s.Phase != LinkPhase::Connected)
        text += Waiting(s.Waiting);
    if (s.StoreFailing)
        text += ", Zwischenspeicher nicht schreibbar";
    return text;
}

std::string ShortStatusText(const MqttStatus& s) {
    std::string text;
    switch (s.Phase) {
    // Off returns at once, so it never carries a count or the "!" mark.
    case LinkPhase::Off: return "aus";
    case LinkPhase::Connected: text = "verbunden"; break;
    case LinkPhase::Connecting: text = "verbinde"; break;
    case LinkPhase::Disconnected: text = "getrennt"; break;
    case LinkPhase::NoAnswer: text = "keine Antwort"; break;
    case LinkPhase::UnknownHost: text = "Rechner unbekannt"; break;
    case LinkPhase::Unreachable: text = "nicht erreichbar"; break;
    case LinkPhase::LoginRefused: text = "Passwort falsch"; break;
    case LinkPhase::Refused: text = "abgelehnt"; break;
    case LinkPhase::TlsFailed: text = "TLS-Fehler"; break;
    case LinkPhase::CaFileUnreadable: text = "CA-Datei fehlt"; break;
    case LinkPhase::PasswordMissing: text = "Passwortdatei fehlt"; break;
    case LinkPhase::PasswordOpen: text = "Passwortdatei offen"; break;
    }
    // The same Disconnected status as in StatusText gives "getrennt (3) !".
    if (s.Phase != LinkPhase::Connected && s.Waiting > 0)
        text += " (" + std::to_string(s.Waiting) + ")";
    if (s.StoreFailing)
        text += " !";
    return text;
}

// True for the refusals, the file and certificate problems and an unknown host. Off, Connecting,
// Connected, Disconnected, NoAnswer and Unreachable give false.
bool NeedsOperator(LinkPhase phase) {
    switch (phase) {
    case LinkPhase::LoginRefused:
    case LinkPhase::Refused:
    case LinkPhase::TlsFailed:
    case LinkPhase::CaFileUnreadable:
    case LinkPhase::PasswordMissing:
    case LinkPhase::PasswordOpen:
    case LinkPhase::UnknownHost:
        return true;
    default:
        return false;
    }
}

} // namespace qrt::mqtt
