#pragma once
// The serial port as the device link sees it. The real port (QSerialPort), the in-memory ports of
// the tests and the pty of the device simulator all sit behind this one interface.
//
// Contract:
// - Open(path, baud) opens 8N1 without flow control and with the receive buffer cleared, so that
//   nothing received before the opening reaches the sink. It returns false when the port cannot be
//   opened (missing, in use, no permission); the port is then closed, and LastOpenFailure() says
//   why.
// - Received bytes go to the sink one at a time, in the order they arrived. The sink may let the
//   event loop run; bytes that arrive meanwhile are delivered nested, still in order.
// - When the port fails while open (adapter pulled, pty closed) the port closes itself and calls
//   PortLost on the sink. Failures of Open or Write are reported by their result only.
// - ReadPending() hands the sink at once what the system has already received but the event loop
//   has not delivered yet. After a stall (a busy laptop, a stopped process) the loop may run timers
//   first and the port's notifier only later; a wait calls this before it decides nothing came.
// - Port objects live as long as the program: the owner never destroys one from inside one of its
//   sink calls, it closes and reopens it instead.

#include <cstdint>
#include <span>
#include <string>

namespace qrt {

// Why an Open failed.
enum class OpenFailure : std::uint8_t {
    None,         // the last Open succeeded
    Missing,      // no such port
    Busy,         // in use, by this or another program
    NoPermission, // the user may not open it (Linux: not in the group of the device, "dialout")
    Other,
};

class SerialSink {
public:
    virtual ~SerialSink() = default;
    virtual void OnByte(std::uint8_t byte) = 0;
    virtual void OnPortLost() = 0;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual bool Open(const std::string& path, int baud) = 0;
    // Why the last Open returned false. A port that cannot tell says Other.
    virtual OpenFailure LastOpenFailure() const { return OpenFailure::Other; }
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // False when the bytes could not be handed to the port (closed or failed).
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    // Delivers what already waits in the system's receive buffer (see the contract above).
    virtual void ReadPending() = 0;
    // The sink gets every received byte and the loss of the port; null drops them.
    virtual void SetSink(SerialSink* sink) = 0;
};

inline constexpr int kDeviceBaud = 19200;
inline constexpr int kFastDisplayBaud = 57600;

} // namespace qrt
