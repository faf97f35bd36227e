#pragma once
// Support for the link adapter tests: an application object, a private runtime folder per test,
// waiting on a condition while the event loop runs, items from a map, and a raw protocol partner
// on a plain POSIX socket (it reads only when told to, so it can play a slow reader).

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>

#include "remote/LinkTransport.h"

#include "QtWaits.h"

namespace qrt::test_remote {

inline void EnsureApplication() { ::qrt::test::EnsureCoreApplication("test_remote_qt"); }

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    return ::qrt::test::ProcessEventsUntil(done, timeoutMs);
}

// XDG_RUNTIME_DIR points into a folder of its own while the object lives.
class ScopedRuntimeDir {
public:
    ScopedRuntimeDir()
        : old_(qgetenv("XDG_RUNTIME_DIR")), hadOld_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit());
    }
    ~ScopedRuntimeDir() {
        if (hadOld_)
            qputenv("XDG_RUNTIME_DIR", old_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
    ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;
    QString Path() const { return dir_.path(); }
    QString LinkDir() const { return dir_.path() + QLatin1String("/qrt7-link"); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool hadOld_;
};

// Items from a map under one topic.
struct MapSource : ItemSource {
    std::string topic = "source";
    std::map<std::string, std::string> items;
    std::string_view Topic() const override { return topic; }
    std::optional<std::string> Value(std::string_view item) const override {
        auto it = items.find(std::string(item));
        if (it == items.end())
            return std::nullopt;
        return it->second;
    }
};

// A partner on a raw socket. Every wait lets the event loop run, so a server in this thread
// can answer.
class RawPartner {
public:
    RawPartner() = default;
    ~RawPartner() { Close(); }
    RawPartner(const RawPartner&) = delete;
    RawPartner& operator=(const RawPartner&) = delete;

    bool Connect(const QString& path, int timeoutMs = 5000) {
        const QByteArray encoded = path.toLocal8Bit();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
                return true;
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            if (error != EAGAIN)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5); // the backlog is full
        }
        return false;
    }
    // Makes the kernel buffer small, so that unread data piles up on the server's side.
    void ShrinkReceiveBuffer() {
        int size = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    bool Send(const std::string& bytes) {
        std::size_t done = 0;
        QDeadlineTimer deadline(5000);
        while (done < bytes.size() && !deadline.hasExpired()) {
            const auto n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN)
                return false;
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return done == bytes.size();
    }
    // The next line, without its end; nothing after the timeout or when the connection ended.
    std::optional<std::string> ReadLine(int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            if (ended_ || deadline.hasExpired())
                return std::nullopt;
            Pull();
        }
    }
    // Reads until the server closes the connection; true when it did within the time.
    bool WaitClosed(int timeoutMs = 5000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!ended_ && !deadline.hasExpired())
            Pull();
        return ended_;
    }
    // Everything received and not yet taken as a line.
    std::size_t Buffered() const { return buffer_.size(); }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int Fd() const { return fd_; }

private:
    void Pull() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 2) <= 0)
            return;
        char chunk[65536];
        const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0)
            buffer_.append(chunk, static_cast<std::size_t>(n));
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            ended_ = true;
    }

    int fd_ = -1;
    std::string buffer_;
    bool ended_ = false;
};

} // namespace qrt::test_remote
