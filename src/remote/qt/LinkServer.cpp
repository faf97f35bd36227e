/*
 * Accepts local connections and keeps one Peer per partner, holding its socket, session, framer
 * and connect deadline. Each received line goes through the partner's LinkServerSession, and the
 * reply is written back. Peers are never erased while they are being handled: Drop and MarkGone
 * only flag them Gone, and a queued Sweep erases them from the event loop, which is also where
 * partnersChanged is emitted. A partner that sent bad input is flagged Closing, gets one error
 * line and is disconnected, with a 2 s abort timer as a backstop.
 */
#include "remote/qt/LinkServer.h"

#include <algorithm>

#include <QLocalSocket>
#include <QTimer>

#include "remote/LineFramer.h"
#include "remote/qt/LinkServerSession.h"
#include "remote/qt/LinkSocketPath.h"
#include "remote/qt/LinkWire.h"

namespace qrt::link {

namespace {
constexpr qint64 kReadChunk = 64 * 1024;
constexpr int kCloseGraceMs = 2000; // a closing partner that does not take its last reply is cut off
} // namespace

struct LinkServer::Peer {
    // Each Peer is held by unique_ptr, so the raw Peer* captured in lambdas stays valid while
    // peers_ grows.
    Peer(QLocalSocket* s, const ItemSource& items) : Socket(s), Session(items) {}
    QLocalSocket* Socket;
    LinkServerSession Session;
    LineFramer Framer;
    QTimer ConnectDeadline; // stopped once the partner has connected to the topic
    bool Closing = false;   // answered bad input; reads are ignored until it is gone
    bool Gone = false;      // disconnected or dropped; removed by the next sweep
};

LinkServer::LinkServer(const ItemSource& items, QObject* parent) : QObject(parent), items_(items) {
    // Connected once here; every Listen reuses the same server_.
    connect(&server_, &QLocalServer::newConnection, this, &LinkServer::AcceptPending);
}

LinkServer::~LinkServer() {
    Close();
}

std::optional<QString> LinkServer::Listen(const QString& application) {
    // Close first drops the partners and socket of any previous Listen.
    Close();
    if (!IsValidApplicationName(application))
        return QStringLiteral("Ungültiger Link-Name „%1“.").arg(application);
    if (auto error = PrepareLinkDirectory(LinkDirectory()))
        return error;
    const QString path = link::SocketPath(application);
    switch (ProbeSocket(path)) {
    case SocketProbe::Live:
        return QStringLiteral(
                   "Der Link-Name „%1“ wird schon von einem anderen laufenden Programm bedient (%2).")
            .arg(application.toLower(), path);
    case SocketProbe::NotSocket:
        return QStringLiteral("Der Link-Name „%1“ ist belegt: %2 ist kein Socket.")
            .arg(application.toLower(), path);
    case SocketProbe::Stale:
        // Only a socket that refused a connection is removed; the Live and NotSocket paths return
        // a message and leave the file alone.
        QLocalServer::removeServer(path); // nobody listens on it: left by a program that ended
        break;
    case SocketProbe::Missing:
        break;
    }
    if (!server_.listen(path))
        return QStringLiteral("Der Link-Name „%1“ lässt sich nicht bedienen: %2")
            .arg(application.toLower(), server_.errorString());
    // path_ is set only on success, so SocketPath() stays empty after a failed Listen.
    path_ = path;
    return std::nullopt;
}

void LinkServer::Close() {
    // Peers already Gone are skipped; clear then destroys all Peer objects, including those a
    // pending Sweep would have removed.
    for (auto& peer : peers_)
        if (!peer->Gone)
            Drop(peer.get());
    peers_.clear();
    if (server_.isListening())
        server_.close(); // removes the socket file
    path_.clear();
}

int LinkServer::ConnectionCount() const {
    return static_cast<int>(
        std::count_if(peers_.begin(), peers_.end(), [](const auto& p) { return !p->Gone; }));
}

void LinkServer::AcceptPending() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Checked before the limit, so another user's connection does not even get the busy line.
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort(); // another user: not a word
            socket->deleteLater();
            continue;
        }
        // Over the limit the socket never becomes a Peer: it gets the busy error, deletes itself
        // on disconnect, and is aborted after the grace time if it never closes. Gone peers
        // waiting for a sweep are not counted.
        if (ConnectionCount() >= limit_) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
            socket->write(ErrorLine(kBusy));
            socket->disconnectFromServer();
            continue;
        }
        // Caps the socket's read buffer at 256 KiB (4 × 64 KiB).
        socket->setReadBufferSize(4 * kReadChunk);
        auto owned = std::make_unique<Peer>(socket, items_);
        Peer* peer = owned.get();
        peers_.push_back(std::move(owned));
        connect(socket, &QLocalSocket::readyRead, this, [this, peer] { ReadFrom(peer); });
        connect(socket, &QLocalSocket::disconnected, this, [this, peer] { MarkGone(peer); });
        peer->ConnectDeadline.setSingleShot(true);
        connect(&peer->ConnectDeadline, &QTimer::timeout, this,
                [this, peer] { CloseAfterError(peer, ErrorLine(kTimeout)); });
        peer->ConnectDeadline.start(connectTimeoutMs_);
        QueueSweep();
        // Bytes already buffered when the connection is accepted are handled now instead of
        // waiting for more data to arrive.
        if (socket->bytesAvailable() > 0)
            ReadFrom(peer);
    }
}

void LinkServer::ReadFrom(Peer* peer) {
    while (!peer->Gone && peer->Socket->bytesAvailable() > 0) {
        const QByteArray chunk = peer->Socket->read(kReadChunk);
        // Chunks are still read and thrown away, so the socket's buffer drains while the error
        // reply goes out.
        if (peer->Closing)
            continue; // said what was wrong; the rest is not read
        peer->Framer.Append(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
        while (auto line = peer->Framer.NextLine()) {
            const auto outcome =
                peer->Session.HandleLine(QByteArrayView(line->data(), qsizetype(line->size())));
            if (outcome.Close) {
                CloseAfterError(peer, outcome.Reply);
                // break leaves the remaining framed lines unhandled; later chunks are discarded
                // because Closing is set.
                break;
            }
            if (peer->Session.Connected())
                peer->ConnectDeadline.stop();
            // false means the peer was dropped, so reading stops at once.
            if (!outcome.Reply.isEmpty() && !Send(peer, outcome.Reply))
                return;
        }
        if (!peer->Closing && peer->Framer.Overflowed())
            CloseAfterError(peer, LinkServerSession::LineTooLong().Reply);
    }
}

bool LinkServer::Send(Peer* peer, const QByteArray& line) {
    if (peer->Gone || peer->Closing)
        return false;
    peer->Socket->write(line);
    // Checked after the write, so the line that crosses kMaxUnreadLinkOutput is the one that
    // causes the drop.
    if (static_cast<std::size_t>(peer->Socket->bytesToWrite()) > kMaxUnreadLinkOutput) {
        Drop(peer); // a partner that does not read must not hold the program's memory
        return false;
    }
    return true;
}

void LinkServer::CloseAfterError(Peer* peer, const QByteArray& reply) {
    if (peer->Gone || peer->Closing)
        return;
    peer->Closing = true;
    QLocalSocket* socket = peer->Socket;
    // Closing is already set, so Send and Publish add nothing after this error reply.
    socket->write(reply);
    // The timer is parented to the socket, so it goes away with the socket; it aborts a partner
    // that does not let the disconnect finish.
    QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
    socket->disconnectFromServer(); // after the reply has gone out
}

void LinkServer::Publish(const QString& item, const QString& value) {
    QByteArray line;
    for (auto& peer : peers_) {
        if (peer->Gone || peer->Closing || !peer->Session.IsAdvised(item))
            continue;
        // Encoded lazily once and shared by all advised peers; nothing is encoded when no partner
        // is advised.
        if (line.isEmpty())
            line = DataLine(item, value);
        // A peer dropped here is only flagged Gone, so peers_ is unchanged and the loop goes on.
        Send(peer.get(), line);
    }
}

void LinkServer::Drop(Peer* peer) {
    if (peer->Gone)
        return;
    // Signals are detached before abort so the disconnected lambda does not run; MarkGone then
    // does the flagging.
    peer->Socket->disconnect(this);
    peer->Socket->abort();
    MarkGone(peer);
}

void LinkServer::MarkGone(Peer* peer) {
    if (peer->Gone)
        return;
    peer->Gone = true;
    peer->Socket->disconnect(this);
    peer->Socket->deleteLater();
    QueueSweep(); // removed later: the peer may be in use further up the stack (a read, a publish)
}

void LinkServer::QueueSweep() {
    if (sweepQueued_)
        return;
    sweepQueued_ = true;
    // sweepQueued_ folds any number of calls before the event loop runs into a single Sweep.
    QMetaObject::invokeMethod(this, &LinkServer::Sweep, Qt::QueuedConnection);
}

void LinkServer::Sweep() {
    sweepQueued_ = false;
    // Erasing destroys the Peer objects; their sockets were already scheduled for deletion in
    // MarkGone.
    std::erase_if(peers_, [](const auto& p) { return p->Gone; });
    emit partnersChanged(ConnectionCount()); // from the event loop: a receiver may do anything
}

} // namespace qrt::link
