#pragma once
// A pseudo-terminal that stands in for the device's serial port in the benchmarks that run the
// programs, and the display frames read from it.

#include <cstddef>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace qrt::bench {

struct Pty {
    int master = -1;
    std::string slave;
};

inline Pty OpenPty() {
    Pty p;
    p.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(p.master);
    ::unlockpt(p.master);
    p.slave = ::ptsname(p.master);
    termios t{};
    const int s = ::open(p.slave.c_str(), O_RDWR | O_NOCTTY);
    ::tcgetattr(s, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(s, TCSANOW, &t);
    ::close(s);
    return p;
}

inline void WriteAll(int fd, const std::vector<unsigned char>& b) {
    std::size_t done = 0;
    while (done < b.size()) {
        const auto n = ::write(fd, b.data() + done, b.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
}

// Reads what is available within `ms`; appends to `in`.
inline bool ReadSome(int fd, std::vector<unsigned char>& in, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0)
        return false;
    unsigned char buf[4096];
    const auto n = ::read(fd, buf, sizeof buf);
    if (n <= 0)
        return false;
    in.insert(in.end(), buf, buf + n);
    return true;
}

// Removes and counts complete display frames (239, 2, ..., 3) at the front of the stream; other
// bytes (commands) are dropped.
inline int TakeFrames(std::vector<unsigned char>& in) {
    int frames = 0;
    std::size_t i = 0, consumed = 0;
    while (i < in.size()) {
        if (in[i] == 239 && i + 1 < in.size() && in[i + 1] == 2) {
            std::size_t j = i + 2;
            while (j < in.size() && in[j] != 3)
                ++j;
            if (j >= in.size())
                break; // incomplete
            ++frames;
            i = consumed = j + 1;
        } else if (in[i] == 239 && i + 1 >= in.size()) {
            break;
        } else {
            consumed = ++i;
        }
    }
    in.erase(in.begin(), in.begin() + static_cast<long>(consumed));
    return frames;
}

} // namespace qrt::bench
