// The message about a serial port the user may not open, once per port.

#include "device/PortPermissionNotice.h"

namespace qrt {

PortPermissionNotice::PortPermissionNotice(const PortTable& table, ShowHook show)
    : table_(table), show_(std::move(show)) {}

std::string PortPermissionNotice::Text(int com, std::string_view path) {
    return "Keine Berechtigung für die Schnittstelle " + PortLabel(com, path) +
           ". Bitte den Benutzer in die Gruppe 'dialout' aufnehmen und neu anmelden.";
}

void PortPermissionNotice::OpenFailed(const std::string& path, OpenFailure why) {
    if (why != OpenFailure::NoPermission || path.empty())
        return;
    // Keyed by path: a second permission failure of the same path stays silent. The path counts as
    // told before show_ runs.
    if (!told_.insert(path).second)
        return;
    // A path that is in no table entry gets 0 here, and its label is the bare path.
    if (show_)
        show_(Text(table_.ComNumberFor(path), path));
}

bool PermissionWatchedPort::Open(const std::string& path, int baud) {
    if (port_.Open(path, baud))
        return true;
    // Asked at once, before any later Open can replace the reason.
    notice_.OpenFailed(path, port_.LastOpenFailure());
    return false;
}

} // namespace qrt
