/*
 * Turns errno values into German messages for the operator. It also has two POSIX helpers: one
 * calls write until the whole buffer is out, and one fsyncs a folder.
 */
#include "results/DurableWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace qrt {

std::string WriteFailureReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "Der Datenträger ist voll.";
    case EACCES:
    case EPERM:
        return "Keine Berechtigung zum Schreiben.";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt.";
    case ENOENT:
        return "Der übergeordnete Ordner existiert nicht.";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Ordner.";
    case EISDIR:
        return "Der Pfad ist ein Ordner, keine Datei.";
    case ENXIO: // opening a pipe without reader, a socket or a device without driver
        return std::string(kNotARegularFile);
    case EEXIST:
        return "Unter diesem Namen gibt es bereits eine Datei.";
    case EFBIG:
        return "Die Datei ist zu groß.";
    case EIO:
        return "Ein-/Ausgabefehler des Datenträgers.";
    default:
        return "Systemfehler " + std::to_string(error) + ".";
    }
}

// A short write returns the count it wrote, and the view moves past it. For example, 10 of 25
// bytes written leaves 15 for the next call. EINTR retries without losing data.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A zero return would loop for ever. It is reported as EIO so that WriteFailureReason can
        // give the caller a reason.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    // An empty folder, such as the parent of a bare file name, means the working directory.
    // Failures of open and fsync are ignored.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace qrt
