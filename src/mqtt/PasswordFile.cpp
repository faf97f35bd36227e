/*
 * Reads the broker password from a file. It refuses a file that cannot be opened or read, is not a
 * regular file, or grants any group or other permission, and reports which of these happened
 * instead of a password.
 */
#include "mqtt/PasswordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qrt::mqtt {

PasswordRead ReadPasswordFile(const std::string& path) {
    PasswordRead r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.Problem = PasswordProblem::Unreadable;
        return r;
    }
    struct stat st {};
    // The rights of the file opened, not of a name that may have changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        r.Problem = PasswordProblem::Unreadable;
        return r;
    }
    // Any group or other bit counts, even execute, so modes 0640 and 0601 are both refused.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        r.Problem = PasswordProblem::OpenToOthers;
        return r;
    }
    char buffer[1024];
    // Reading stops once 64 KiB are held, so a larger file is cut there. A read error drops
    // everything read so far.
    while (r.Password.size() < 64 * 1024) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            r.Problem = PasswordProblem::Unreadable;
            r.Password.clear();
            return r;
        }
        if (n == 0)
            break;
        r.Password.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Only one line end is dropped: "secret\r\n" gives "secret", and "secret\n\n" gives
    // "secret\n".
    if (r.Password.ends_with('\n')) {
        r.Password.pop_back();
        if (r.Password.ends_with('\r'))
            r.Password.pop_back();
    }
    return r;
}

} // namespace qrt::mqtt
