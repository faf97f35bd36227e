/*
 * Opens the device end of a serial line, either a new pseudo-terminal master or an existing
 * terminal device given by path, and puts the line into raw 8-bit mode through MakeRaw. Both
 * factories return null and fill the error text on failure, closing any descriptor they opened
 * first. On success the endpoint owns one descriptor and closes it in its destructor. For a
 * pseudo-terminal the modes are set on a short-lived slave descriptor while the master is kept and
 * made non-blocking; DiscardStaleInput briefly reopens that slave path again.
 */
#include "lib/SerialEndpoint.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace qrt::devsim {
namespace {

// Reads errno when called, so every caller calls it before close or any other call that could
// change errno.
std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Any rate not listed, 19200 included, falls back to B19200.
speed_t BaudConstant(int baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B19200;
    }
}

// cfmakeraw already gives 8 data bits, no echo and no line editing; the lines below also force one
// stop bit, no parity and no software flow control. With VMIN 1 and VTIME 0 a blocking read
// returns as soon as one byte is there.
bool MakeRaw(int fd, int baud) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        return false;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD; // no modem lines: a PC without carrier still gets the bytes
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    cfsetispeed(&tio, BaudConstant(baud));
    cfsetospeed(&tio, BaudConstant(baud));
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

} // namespace

// grantpt and unlockpt must succeed before the slave side can be opened at all.
std::unique_ptr<SerialEndpoint> SerialEndpoint::CreatePty(std::string& error) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        error = ErrnoText("posix_openpt");
        return nullptr;
    }
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        error = ErrnoText("grantpt/unlockpt");
        close(master);
        return nullptr;
    }
    const char* name = ptsname(master);
    if (name == nullptr) {
        error = ErrnoText("ptsname");
        close(master);
        return nullptr;
    }
    std::string path = name;
    // Raw mode lives on the slave side; it stays set after this descriptor is closed. Until the
    // PC sets its own modes, echo would otherwise send our ticks straight back to us.
    const int slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0 || !MakeRaw(slave, 19200)) {
        error = ErrnoText("raw mode for " + path);
        if (slave >= 0) {
            close(slave);
        }
        close(master);
        return nullptr;
    }
    close(slave);
    // The master becomes non-blocking so reads and writes return at once. F_SETFD replaces the
    // descriptor flags with FD_CLOEXEC alone, so child programs do not inherit it.
    const int flags = fcntl(master, F_GETFL);
    if (flags < 0 || fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0 ||
        fcntl(master, F_SETFD, FD_CLOEXEC) != 0) {
        error = ErrnoText("fcntl");
        close(master);
        return nullptr;
    }
    return std::unique_ptr<SerialEndpoint>(new SerialEndpoint(master, std::move(path), true));
}

std::unique_ptr<SerialEndpoint> SerialEndpoint::OpenPath(const std::string& path, int baud,
                                                         std::string& error) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText("cannot open " + path);
        return nullptr;
    }
    if (!isatty(fd)) {
        error = path + " is not a terminal device";
        close(fd);
        return nullptr;
    }
    if (!MakeRaw(fd, baud)) {
        error = ErrnoText("raw mode for " + path);
        close(fd);
        return nullptr;
    }
    // Drops whatever the device queued before this open, in both directions.
    tcflush(fd, TCIOFLUSH);
    return std::unique_ptr<SerialEndpoint>(new SerialEndpoint(fd, path, false));
}

SerialEndpoint::~SerialEndpoint() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

// With no requested events and a zero timeout, poll only reports hang-up, error or invalid
// descriptor. A failing poll counts as no peer.
bool SerialEndpoint::PeerPresent() const {
    pollfd p{fd_, 0, 0};
    if (poll(&p, 1, 0) < 0) {
        return false;
    }
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

// For a real device only the output not yet sent is flushed.
void SerialEndpoint::DiscardStaleInput() const {
    if (!pty_) {
        tcflush(fd_, TCOFLUSH);
        return;
    }
    // The unread bytes wait in the slave's input queue, which only the slave side can flush.
    const int slave = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave >= 0) {
        tcflush(slave, TCIFLUSH);
        close(slave);
    }
}

} // namespace qrt::devsim
