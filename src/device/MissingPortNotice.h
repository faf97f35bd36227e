#pragma once
// The operator's note when the chosen port's path does not exist: "+c05" with no USB adapter
// plugged in would otherwise show "Suche Hardware com5" for ever without saying why. The note names
// the port and the serial devices that do exist, and says that the search goes on and connects once
// the adapter is plugged in. It is said once while the path stays missing, not at every search
// round, and again only after the path existed and vanished (or another port was chosen).
//
// Wiring: the device link reports every attempt on a chosen port (DeviceHooks::ChosenPortTried);
//     MissingPortNotice notice([&](int com) { view.ShowMissingPort(table, com); });
//     void ChosenPortTried(int com, bool missing) override { notice.Tried(com, missing); }
// The view lists the system's serial devices and shows Text(...) without stopping anything.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceList.h"

namespace qrt {

class MissingPortNotice {
public:
    // com > 0: say that COM<com>'s path is missing; 0: the last note no longer holds (the path is
    // there now), the view may take it back.
    using ShowHook = std::function<void(int com)>;

    explicit MissingPortNotice(ShowHook show) : show_(std::move(show)) {}

    // An attempt to open the chosen port COM<com> found its path missing, or there (opened, or
    // refused for another reason: in use, no permission).
    void Tried(int com, bool missing);

    // The port COM<com> told as missing now; 0 when none is.
    int Told() const { return told_; }

    // "Die Schnittstelle COM5 (/dev/ttyUSB0) ist nicht vorhanden. Vorhandene serielle Geräte:
    // COM9 (/dev/ttyACM0), /dev/ttyS4. Die Suche läuft weiter und verbindet, sobald der Adapter
    // eingesteckt ist." ("keine" when the system has none.)
    static std::string Text(int com, std::string_view path, const std::vector<DeviceListRow>& devices);

private:
    ShowHook show_;
    int told_ = 0;
};

} // namespace qrt
