#pragma once
// The client side of the link protocol: one connection to an application's server, with requests
// and advises under one topic. Non-blocking: Open starts the connection and queues what is sent
// until it stands; replies arrive as signals from the event loop, never from inside a call.

#include <QByteArray>
#include <QObject>
#include <QString>

#include "remote/LineFramer.h"

class QLocalSocket;

namespace qrt::link {

class LinkConversation : public QObject {
    Q_OBJECT
public:
    explicit LinkConversation(QObject* parent = nullptr);
    ~LinkConversation() override;

    // Connects to the application's server and asks for the topic. False when no server can be
    // reached (missing, refused, invalid name); nothing is signalled then.
    bool Open(const QString& application, const QString& topic);
    void Request(const QString& item);
    void Advise(const QString& item);
    void Unadvise(const QString& item);
    // Ends the connection. No signal follows.
    void Close();
    bool IsOpen() const { return socket_ != nullptr; }

signals:
    void topicAccepted(const QString& topic);
    void dataReceived(const QString& item, const QString& value);
    void errorReceived(const QString& code, const QString& item);
    // The server closed the connection, or it was lost.
    void closedByPartner();
    // The server sent something that is not the protocol (the connection is closed).
    void protocolViolated(const QString& reason);

private:
    void Send(const QByteArray& line);
    void OnConnected();
    void OnReadyRead();
    void OnLost();
    void Violated(const QString& reason);

    QLocalSocket* socket_ = nullptr;
    LineFramer framer_;
    QByteArray queued_; // written once the connection stands
    bool connected_ = false;
    bool opening_ = false;
};

} // namespace qrt::link
