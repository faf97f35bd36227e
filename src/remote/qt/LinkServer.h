#pragma once
// A link server: one QLocalServer for an application name, serving the items of an ItemSource to
// up to 64 partners of this user. Everything runs on the thread of the event loop without
// waiting: replies and updates are buffered per partner, and a partner that lets more than 1 MiB
// of output pile up unread is disconnected. A partner that has not connected to the topic within
// 5 s of making the connection is told "timeout" and disconnected, so connections that never speak
// cannot hold the 64 places for ever. Bad input (a line over 64 KiB, malformed JSON, an
// unknown op, a message missing a field) gets an error reply and the connection is closed.
//
// Ownership: the caller keeps the item source alive as long as the server.

#include <memory>
#include <optional>
#include <vector>

#include <QLocalServer>
#include <QObject>
#include <QString>

#include "remote/LinkTransport.h"

class QLocalSocket;

namespace qrt::link {

class LinkServer : public QObject {
    Q_OBJECT
public:
    explicit LinkServer(const ItemSource& items, QObject* parent = nullptr);
    ~LinkServer() override;

    // Takes the application's socket. A message (German) when the name is invalid, the directory
    // is unsafe, or another live server has the name; a stale socket is replaced.
    std::optional<QString> Listen(const QString& application);
    // Disconnects every partner and removes the socket.
    void Close();
    bool IsListening() const { return server_.isListening(); }
    QString SocketPath() const { return path_; }

    // An item was written: every partner advised on it gets a data message.
    void Publish(const QString& item, const QString& value);

    // Partners connected now.
    int ConnectionCount() const;
    // The most partners taken at a time (64); a benchmark may measure beyond the program's limit.
    void SetConnectionLimit(int limit) { limit_ = limit; }
    // How long a new partner has to connect to the topic; for connections made after the call.
    void SetConnectTimeout(int milliseconds) { connectTimeoutMs_ = milliseconds; }

signals:
    // A partner came or went (after the change; never from inside a call of this server).
    void partnersChanged(int count);

private:
    struct Peer;

    void AcceptPending();
    void ReadFrom(Peer* peer);
    // Queues a line; false when the partner's unread output passed the limit and it was dropped.
    bool Send(Peer* peer, const QByteArray& line);
    void CloseAfterError(Peer* peer, const QByteArray& reply);
    void Drop(Peer* peer);
    void MarkGone(Peer* peer);
    // Removes the peers that are gone and tells the new count, from the event loop.
    void QueueSweep();
    void Sweep();

    const ItemSource& items_;
    QLocalServer server_;
    QString path_;
    std::vector<std::unique_ptr<Peer>> peers_;
    bool sweepQueued_ = false;
    int limit_ = kMaxLinkConnections;
    int connectTimeoutMs_ = kLinkConnectTimeoutMs;
};

} // namespace qrt::link
