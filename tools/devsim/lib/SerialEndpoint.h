#pragma once
// The device's end of the line: the master side of a new pseudo-terminal, or a serial device
// given by path. Both are put into raw mode (8 data bits, no echo, no flow control) so that every
// byte value passes unchanged in both directions.

#include <memory>
#include <string>

namespace qrt::devsim {

class SerialEndpoint {
public:
    // A new pseudo-terminal; Path() is its slave side, which the PC program opens.
    static std::unique_ptr<SerialEndpoint> CreatePty(std::string& error);
    // An existing device (a serial port, or the slave side of someone else's pseudo-terminal).
    static std::unique_ptr<SerialEndpoint> OpenPath(const std::string& path, int baud, std::string& error);

    ~SerialEndpoint();
    SerialEndpoint(const SerialEndpoint&) = delete;
    SerialEndpoint& operator=(const SerialEndpoint&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    bool IsPty() const { return pty_; }

    // Whether the other side is there: for a pseudo-terminal, whether the PC holds the slave open.
    // (Before the first open and after every close the master reports a hang-up.)
    bool PeerPresent() const;
    // After the PC has closed: throws away what it did not read, so that a PC opening the port
    // later does not receive stale ticks.
    void DiscardStaleInput() const;

private:
    SerialEndpoint(int fd, std::string path, bool pty) : fd_(fd), path_(std::move(path)), pty_(pty) {}

    int fd_ = -1;
    std::string path_;
    bool pty_ = false;
};

} // namespace qrt::devsim
