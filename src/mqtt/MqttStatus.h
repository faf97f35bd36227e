#pragma once
// What the publisher tells the operator: the state of its link to the broker and how many saved
// results still wait for the broker's acknowledgement, as one German line ("MQTT: verbunden",
// "MQTT: getrennt (3 Ergebnisse warten)"). The window shows it beside "MQTT...", the console
// program prints each change as a line.

#include <cstddef>
#include <cstdint>
#include <string>

namespace qrt::mqtt {

enum class LinkPhase : std::uint8_t {
    Off,              // no broker set
    Connecting,       // connection under way (name lookup, TCP, TLS, waiting for the answer)
    Connected,        // the broker accepted the connection
    Disconnected,     // the connection was lost; a new one follows
    NoAnswer,         // the broker took the connection but did not answer in time
    UnknownHost,      // the host name does not resolve
    Unreachable,      // no connection to the host and port (refused, no route, ...)
    LoginRefused,     // wrong user name or password, or not authorised
    Refused,          // the broker refused the connection for another reason (Detail says which)
    TlsFailed,        // the TLS handshake failed: the broker's certificate did not check out
    CaFileUnreadable, // MqttCaFile cannot be read
    PasswordMissing,  // MqttPasswordFile cannot be read
    PasswordOpen,     // MqttPasswordFile may be read by others (mode wider than 0600)
};

struct MqttStatus {
    LinkPhase Phase = LinkPhase::Off;
    std::size_t Waiting = 0;   // saved results not yet acknowledged by the broker
    std::string Detail;        // the host, a file name or the broker's reason, where the text names it
    bool StoreFailing = false; // the file that keeps waiting results over a restart cannot be written
    bool operator==(const MqttStatus&) const = default;
};

// "MQTT: aus", "MQTT: verbunden", "MQTT: getrennt (1 Ergebnis wartet)", ...
std::string StatusText(const MqttStatus& status);

// The same in a few words for the label beside "MQTT..." in the window ("verbunden",
// "getrennt (3)", "Passwort falsch"); the whole text goes to its tooltip.
std::string ShortStatusText(const MqttStatus& status);

// Whether the status calls for the operator (a refused login, a certificate, a file): shown in the
// window's warning colour.
bool NeedsOperator(LinkPhase phase);

} // namespace qrt::mqtt
