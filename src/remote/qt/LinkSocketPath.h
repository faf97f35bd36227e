#pragma once
// Where the link sockets live and who may use them. On Linux each application name has a socket
// $XDG_RUNTIME_DIR/qrt7-link/<application in lower case> (without XDG_RUNTIME_DIR:
// <temp>/qrt7-link-<uid>), inside a directory only the user can enter (0700, owned by the user).
// Peers of another user id are refused by their socket credentials. On Windows the names are
// named pipes "qrt7-link-<application>".

#include <optional>

#include <QString>

namespace qrt::link {

// The directory of the link sockets (not created here).
QString LinkDirectory();

// Creates the directory with rights 0700 when it is missing. A message when it cannot be made, is
// not a plain directory, is not owned by this user or can be entered by others.
std::optional<QString> PrepareLinkDirectory(const QString& directory);

// An application name is a single file name: not empty, no "/", "\" or control characters, not
// "." or "..", and short enough for a socket path, all of it checked on the name in lower case,
// as the socket gets it.
bool IsValidApplicationName(const QString& application);

// The socket (or pipe) name of an application: the directory and the name in lower case.
QString SocketPath(const QString& application);

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsSameUser(qintptr socketDescriptor);

// What is at a socket path before a server takes it.
enum class SocketProbe {
    Missing,  // nothing there
    Live,     // a server answers: the name is taken
    Stale,    // a socket nobody listens on: left by a program that ended without removing it
    NotSocket // something else: not ours to remove
};
SocketProbe ProbeSocket(const QString& path);

} // namespace qrt::link
