#pragma once
// The operator's message when a serial port cannot be opened for lack of permission. On Linux the
// serial devices belong to the group "dialout"; a user outside it sees every port fail to open and
// would otherwise only read "Suche Hardware" forever. The message names the port and says how to
// get access, once per port and run; the search itself goes on as for any port that fails.
//
// Wiring: the program wraps its serial ports before it hands them to the device link,
//     PortPermissionNotice notice(table, [&](std::string_view text) { ShowMessage(text); });
//     PermissionWatchedPort device(devicePort, notice), display(displayPort, notice);
//     DeviceLink link(ctx, device, display, table, ...);
// The show hook may let the event loop run (a modal message box): the port counts as told before
// the hook is called, so a search nested in that wait stays silent about it.

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "device/PortTable.h"
#include "device/SerialPort.h"

namespace qrt {

class PortPermissionNotice {
public:
    using ShowHook = std::function<void(std::string_view text)>;

    // The table names the ports; both must outlive the notice.
    PortPermissionNotice(const PortTable& table, ShowHook show);

    // An Open of `path` failed for this reason: the message when it was the permission, the first
    // time for this port.
    void OpenFailed(const std::string& path, OpenFailure why);

    // "Keine Berechtigung für die Schnittstelle COM5 (/dev/ttyUSB0). Bitte den Benutzer in die
    // Gruppe 'dialout' aufnehmen und neu anmelden." The COM name alone where it is the path
    // (Windows), the path alone where no COM number stands for it.
    static std::string Text(int com, std::string_view path);

private:
    const PortTable& table_;
    ShowHook show_;
    std::set<std::string, std::less<>> told_;
};

// A serial port that reports every failed Open of the port it wraps to the notice, and otherwise
// passes everything through unchanged.
class PermissionWatchedPort final : public SerialPort {
public:
    PermissionWatchedPort(SerialPort& port, PortPermissionNotice& notice) : port_(port), notice_(notice) {}

    bool Open(const std::string& path, int baud) override;
    OpenFailure LastOpenFailure() const override { return port_.LastOpenFailure(); }
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    bool Write(std::span<const std::uint8_t> bytes) override { return port_.Write(bytes); }
    void ReadPending() override { port_.ReadPending(); }
    void SetSink(SerialSink* sink) override { port_.SetSink(sink); }

private:
    SerialPort& port_;
    PortPermissionNotice& notice_;
};

} // namespace qrt
