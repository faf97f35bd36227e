// The information dialog: the program, its version and the connection state at the moment it is
// opened.

#include <algorithm>

#include "app/Program.h"
#include "config/ProgramVersion.h"

namespace qrt {

// Fills the eight caption and value pairs and hands them to the view in one call. The connection
// rows are worked out from the context at the moment of the call, so the dialog shows a snapshot
// that does not follow later changes.
void Program::ShowProgramInfo() {
    ProgramInfo info;
    info.Captions = {"Software:", "Programm:",        "Version:",           "Copyrights:",
                     "Internet:", "Com-Port Status:", "Connection Status:", "Aktueller Modus:"};
    info.Values[0] = "Steuersoftware für Arvex Zeitmessanlagen Hardware-V3";
    info.Values[1] = "Typ RUNA-07";
    info.Values[2] = std::string(kVersionText);
    info.Values[3] = "QRT701 - freie Neuentwicklung, 2026";
    info.Values[4] = "Arvex-Zeitmessung";
    if (ctx_.DeviceConnected)
        info.Values[5] = "Mit Hardware verbunden auf com" + std::to_string(ctx_.CurrentPort);
    else
        info.Values[5] = ctx_.PortAvailable ? "Suche Hardware" : "Keine Schnittstelle verfügbar";
    if (ctx_.ByteReceived) {
        // Clamping to 0..999 keeps the number non-negative and at most three digits, so the
        // padding count below never goes negative: 7 becomes "007" and 42 becomes "042".
        const int v = std::clamp(ctx_.HardwareVersion, 0, 999);
        std::string three = std::to_string(v);
        three.insert(0, 3 - three.size(), '0');
        info.Values[6] = "Verbindung mit Hardware V1." + three;
    } else {
        info.Values[6] = "Keine Verbindung";
    }
    // Demo mode overrides both connection rows after they have been worked out.
    if (ctx_.DemoMode)
        info.Values[5] = info.Values[6] = "DEMO-MODE";
    info.Values[7] = StatusText();
    info.WebAddress = webAddress_;
    info.JournalKept = journal_.Kept();
    ports_.View.ShowProgramInfo(info);
}

} // namespace qrt
