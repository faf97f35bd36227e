// The note about a chosen port whose path does not exist, once per disappearance.

#include "device/MissingPortNotice.h"

namespace qrt {

void MissingPortNotice::Tried(int com, bool missing) {
    if (com <= 0)
        return;
    if (missing) {
        if (told_ == com)
            return;  // said already; the search goes on quietly
        told_ = com; // before the hook: a search nested in it stays silent
        if (show_)
            show_(com);
        return;
    }
    if (told_ != com)
        return;
    told_ = 0; // it is there now: the next disappearance is said again
    if (show_)
        show_(0);
}

std::string MissingPortNotice::Text(int com, std::string_view path,
                                    const std::vector<DeviceListRow>& devices) {
    std::string present;
    for (const auto& row : devices) {
        if (row.Device.Path == path)
            continue; // gone again since the attempt: not one to choose
        if (!present.empty())
            present += ", ";
        present += PortLabel(row.Com, row.Device.Path);
    }
    return "Die Schnittstelle " + PortLabel(com, path) +
           " ist nicht vorhanden. Vorhandene serielle Geräte: " + (present.empty() ? "keine" : present) +
           ". Die Suche läuft weiter und verbindet, sobald der Adapter eingesteckt ist.";
}

} // namespace qrt
