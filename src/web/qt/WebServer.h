#pragma once
// The scoreboard server: HTTP and WebSocket on one port (Qt HttpServer with its WebSocket
// upgrade), on a thread of its own. It answers the fixed paths of WebAccess, keeps the live
// clients and sends each what the feed inbox brought: a snapshot on connect, then the display as it
// stands (coalesced per client, see ClientOutbox), the changes of phase and the results in order,
// and a keep-alive every two seconds. It never calls the program: everything it knows arrives
// through the inbox and the queued calls below.
//
// Every call except the constructor runs on the server's own thread (post it there with
// QMetaObject::invokeMethod); the signals are meant for queued connections.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include "feed/LiveFeed.h"
#include "web/ClientOutbox.h"
#include "web/FeedInbox.h"
#include "web/WebAccess.h"

class QTimer;
class QUrl;
class QWebSocket;
class QHttpServerRequest;
class QHttpServerResponder;

namespace qrt::web {

class HttpFront;

struct WebServerOptions {
    QHostAddress Address{QHostAddress::LocalHost};
    int FirstPort = 7010;
    int Tries = 10;          // the first port and the next ones
    bool TokenRequired = false;
    QString Token;
    std::size_t BacklogLimit = kBacklogLimit;
    int KeepAliveMs = 2000;
    int PongTimeoutMs = 15000; // a client that answers no ping for this long is cut off
    int MinTimeGapMs = 10;     // time messages at most a hundredth of a second apart
    int MaxClients = 500;
};

class WebServer final : public QObject {
    Q_OBJECT
public:
    // `inbox` outlives the server; `sessionStartMs` (epoch) separates the journal's earlier results
    // from this session's.
    WebServer(FeedInbox& inbox, std::int64_t sessionStartMs);
    ~WebServer() override;

    // Listens on the first free port of the range; emits Started or StartFailed. A server already
    // listening is stopped first (its clients are closed and reconnect).
    void Start(const WebServerOptions& options);
    void Stop();
    // The picture a newcomer gets before the first event: the feed's snapshot at the start.
    void SetSnapshot(const FeedSnapshot& snapshot);
    // Today's journal file, for the results of earlier sessions.
    void SetJournalPath(const std::string& path);
    // The inbox has something: send it.
    void Wake();

    int ClientCount() const { return static_cast<int>(clients_.size()); }
    quint16 Port() const { return port_; }

    // The answer to one HTTP request (called by the HTTP front); a refused upgrade comes here too.
    void Answer(const QHttpServerRequest& request, QHttpServerResponder& responder);
    // Whether a WebSocket upgrade may go on: the live socket's path, the token, room for a client.
    bool MayUpgrade(const QHttpServerRequest& request) const;

signals:
    void Started(quint16 port);
    void StartFailed(QString problem);
    void ClientsChanged(int count);

private:
    struct Client;

    void AcceptClients();
    void Drop(QWebSocket* socket);
    void Broadcast(const QString& message);
    void BroadcastTime();
    void SendTimeTo(Client& client);
    void KeepAlive();
    bool Write(Client& client, const QString& message, bool isTime);
    Client* Find(QWebSocket* socket);
    QString SnapshotMessage() const;
    WebVerdict Verdict(const std::string& method, const QUrl& url) const;
    QByteArray ResultsJson();
    QByteArray Page(const QString& file) const;
    void NoteResult(const FeedResult& result);

    FeedInbox& inbox_;
    WebServerOptions options_;
    std::unique_ptr<HttpFront> front_;
    std::vector<std::unique_ptr<Client>> clients_;
    QTimer* keepAlive_ = nullptr;
    QTimer* timeGate_ = nullptr;
    QElapsedTimer clock_;
    std::int64_t lastTimeSentMs_ = -1;
    bool timePending_ = false;
    quint16 port_ = 0;

    FeedSnapshot snapshot_;
    QString timeMessage_; // the latest refresh as JSON
    std::vector<FeedResult> liveResults_;
    std::int64_t sessionStartMs_;
    std::string journalPath_;
    std::string journalReadPath_; // the file the cached journal results came from
    std::vector<FeedResult> journalResults_;
    mutable QHash<QString, QByteArray> resources_;
};

} // namespace qrt::web
