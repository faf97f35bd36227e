/*
 * Computes where link sockets live, checks application names and the socket directory, tests
 * whether a socket path is in use, and checks a connected peer's user id. The Unix branch uses
 * mkdir, lstat, peer credentials and a probe connect. The other branch returns fixed answers, so
 * callers run the same sequence everywhere: validate the name, prepare the directory, probe, then
 * listen.
 */
#include "remote/qt/LinkSocketPath.h"

#include <QDir>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace qrt::link {

namespace {
// Room for the directory in sockaddr_un's 108 bytes.
constexpr qsizetype kMaxApplicationBytes = 60;
} // namespace

bool IsValidApplicationName(const QString& application) {
    // The rules hold for the name the socket gets: lower case can be longer in UTF-8 ("Ⱥ" -> "ⱥ").
    const QString name = application.toLower();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Counts UTF-8 bytes, not characters: 60 ASCII letters pass, while 31 two-byte letters (62
    // bytes) fail.
    if (name.toUtf8().size() > kMaxApplicationBytes)
        return false;
    // Code units below 32 and 127 are the ASCII control characters.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

#if defined(Q_OS_UNIX)

QString LinkDirectory() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(runtime)) + QLatin1String("/qrt7-link");
    // The effective user id in the name keeps users who share the temp directory apart.
    return QDir::cleanPath(QDir::tempPath()) + QLatin1String("/qrt7-link-") + QString::number(::geteuid());
}

std::optional<QString> PrepareLinkDirectory(const QString& directory) {
    const QByteArray path = QFile::encodeName(directory);
    // EEXIST is accepted; whatever already exists is checked below.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("Der Link-Ordner %1 lässt sich nicht anlegen: %2")
            .arg(directory, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    // lstat does not follow a symlink, so a link standing in place of the directory fails the
    // directory test.
    if (::lstat(path.constData(), &st) != 0)
        return QStringLiteral("Der Link-Ordner %1 ist nicht lesbar: %2")
            .arg(directory, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("Der Link-Ordner %1 ist kein Ordner.").arg(directory);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("Der Link-Ordner %1 gehört einem anderen Benutzer.").arg(directory);
    // Any group or other bit fails; rights 0750, for example, are reported as "750".
    if ((st.st_mode & 077) != 0)
        return QStringLiteral("Der Link-Ordner %1 ist für andere Benutzer offen (Rechte %2, erlaubt 700).")
            .arg(directory, QString::number(st.st_mode & 0777, 8));
    return std::nullopt;
}

QString SocketPath(const QString& application) {
    return LinkDirectory() + QLatin1Char('/') + application.toLower();
}

bool PeerIsSameUser(qintptr socketDescriptor) {
#if defined(Q_OS_LINUX)
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // A failing credentials query counts as another user.
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(static_cast<int>(socketDescriptor), &uid, &gid) != 0)
        return false;
    return uid == ::geteuid();
#endif
}

SocketProbe ProbeSocket(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0)
        return errno == ENOENT ? SocketProbe::Missing : SocketProbe::NotSocket;
    if (!S_ISSOCK(st.st_mode))
        return SocketProbe::NotSocket;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating NUL, which the zeroed address supplies; a
    // longer path gives NotSocket.
    if (static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
        return SocketProbe::NotSocket;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    // Non-blocking, so a server with a full backlog makes connect fail with EAGAIN instead of
    // waiting.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return SocketProbe::Live; // cannot tell: better not remove anything
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (result == 0 || error == EAGAIN || error == EINPROGRESS)
        return SocketProbe::Live; // accepted, or a busy server with a full backlog
    if (error == ECONNREFUSED)
        return SocketProbe::Stale;
    // ENOENT means the socket vanished between lstat and connect; any other error counts as Live,
    // so nothing is removed.
    return error == ENOENT ? SocketProbe::Missing : SocketProbe::Live;
}

#else // named pipes

QString LinkDirectory() {
    return {};
}

std::optional<QString> PrepareLinkDirectory(const QString&) {
    return std::nullopt;
}

QString SocketPath(const QString& application) {
    return QLatin1String("qrt7-link-") + application.toLower();
}

bool PeerIsSameUser(qintptr) {
    return true; // the pipe's default security allows only the user (and the system)
}

SocketProbe ProbeSocket(const QString&) {
    return SocketProbe::Missing; // QLocalServer::listen fails on a pipe name in use
}

#endif

} // namespace qrt::link
