/*
 * Drives one client connection over a QLocalSocket. Open creates the socket and wires its signals.
 * Send queues encoded lines until OnConnected has checked the peer's user. OnReadyRead frames
 * incoming bytes into lines, decodes them and turns each one into a signal. Close detaches the
 * socket before freeing it, so no slot runs for a closed conversation, and several paths check
 * socket_ again after emitting because a receiver may have called Close.
 */
#include "remote/qt/LinkConversation.h"

#include <QLocalSocket>

#include "remote/qt/LinkSocketPath.h"
#include "remote/qt/LinkWire.h"

namespace qrt::link {

LinkConversation::LinkConversation(QObject* parent) : QObject(parent) {}

LinkConversation::~LinkConversation() {
    Close();
}

bool LinkConversation::Open(const QString& application, const QString& topic) {
    // Reopening first drops any previous socket; the framer, queue and connected flag are reset so
    // nothing from the old connection carries into the new one.
    Close();
    if (!IsValidApplicationName(application))
        return false;
    framer_ = LineFramer();
    queued_.clear();
    connected_ = false;
    socket_ = new QLocalSocket(this);
    connect(socket_, &QLocalSocket::connected, this, &LinkConversation::OnConnected);
    connect(socket_, &QLocalSocket::readyRead, this, &LinkConversation::OnReadyRead);
    connect(socket_, &QLocalSocket::disconnected, this, &LinkConversation::OnLost);
    connect(socket_, &QLocalSocket::errorOccurred, this, [this] {
        if (socket_ != nullptr && socket_->state() == QLocalSocket::UnconnectedState)
            OnLost();
    });
    // opening_ marks the span of connectToServer: a connect or loss signalled synchronously inside
    // it is left to Open's own check below instead of emitting a signal from within Open.
    opening_ = true;
    socket_->connectToServer(SocketPath(application));
    opening_ = false;
    // socket_ is already null if a handler closed it during connectToServer; in both cases Open
    // reports failure without a signal.
    if (socket_ == nullptr || socket_->state() == QLocalSocket::UnconnectedState) {
        Close();
        return false;
    }
    Message m;
    m.Kind = Op::Connect;
    m.Topic = topic;
    // connected_ is still false here, so the connect message is queued and goes out in
    // OnConnected.
    Send(Encode(m));
    return true;
}

void LinkConversation::Request(const QString& item) {
    Message m;
    m.Kind = Op::Request;
    m.Item = item;
    Send(Encode(m));
}

void LinkConversation::Advise(const QString& item) {
    Message m;
    m.Kind = Op::Advise;
    m.Item = item;
    Send(Encode(m));
}

void LinkConversation::Unadvise(const QString& item) {
    Message m;
    m.Kind = Op::Unadvise;
    m.Item = item;
    Send(Encode(m));
}

void LinkConversation::Close() {
    if (socket_ == nullptr)
        return;
    QLocalSocket* socket = socket_;
    socket_ = nullptr;
    // Detaching first keeps abort from reaching OnLost on this object; deleteLater defers the
    // delete because Close may run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void LinkConversation::Send(const QByteArray& line) {
    if (socket_ == nullptr)
        return;
    if (connected_)
        socket_->write(line);
    else
        queued_.append(line);
}

void LinkConversation::OnConnected() {
    if (socket_ == nullptr)
        return;
    if (!PeerIsSameUser(socket_->socketDescriptor())) {
        // A server of another user behind our name: not a partner.
        if (opening_) {
            // Inside Open only the socket is aborted; its unconnected state then makes Open return
            // false.
            socket_->abort();
            return;
        }
        Close();
        emit closedByPartner();
        return;
    }
    connected_ = true;
    // std::exchange empties the queue and writes all queued lines in their order as one write.
    if (!queued_.isEmpty())
        socket_->write(std::exchange(queued_, {}));
}

void LinkConversation::OnLost() {
    if (opening_ || socket_ == nullptr)
        return; // Open reports it
    Close();
    emit closedByPartner();
}

void LinkConversation::Violated(const QString& reason) {
    Close();
    emit protocolViolated(reason);
}

void LinkConversation::OnReadyRead() {
    while (socket_ != nullptr && socket_->bytesAvailable() > 0) {
        // Reads at most 64 KiB per pass; the outer loop repeats until nothing is left.
        const QByteArray chunk = socket_->read(64 * 1024);
        framer_.Append(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
        while (auto line = framer_.NextLine()) {
            const QByteArrayView view(line->data(), qsizetype(line->size()));
            if (view.trimmed().isEmpty())
                continue;
            const Decoded decoded = Decode(view);
            if (!decoded.Msg)
                return Violated(QLatin1String(decoded.Error));
            const Message& m = *decoded.Msg;
            switch (m.Kind) {
            case Op::Connected:
                emit topicAccepted(m.Topic);
                break;
            case Op::Data:
                emit dataReceived(m.Item, m.Value);
                break;
            case Op::Error:
                emit errorReceived(m.Code, m.Item);
                break;
            default:
                // A server may only send connected, data or error; a request op from it counts as
                // a violation.
                return Violated(QLatin1String(kUnknownOp));
            }
            if (socket_ == nullptr)
                return; // closed by a receiver
        }
        // Checked once the complete lines of this chunk have been handled.
        if (framer_.Overflowed())
            return Violated(QLatin1String(kLineTooLong));
    }
}

} // namespace qrt::link
