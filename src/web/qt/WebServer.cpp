/*
 * Runs the scoreboard's HTTP and WebSocket server. HttpFront hands each request to Answer, or a
 * handshake to MayUpgrade; both judge it by Decide's access rule. Wake drains the FeedInbox, keeps
 * snapshot_ and the live results current, and broadcasts changes to each client through its
 * outbox. The time display goes out at most once per MinTimeGapMs unless events went with it.
 * KeepAlive pings clients and drops those whose pong is overdue. Start must run before anyone can
 * connect; Stop is also called by Start and the destructor.
 */
#include "web/qt/WebServer.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include "feed/qt/FeedJson.h"
#include "journal/JournalReader.h"
#include "web/DayResults.h"
#include "web/WebAccess.h"

namespace qrt::web {

// The HTTP side: Qt parses the requests and does the WebSocket upgrade; every request comes here.
// Qt 6.4 asks handleRequest about an upgrade first: true (with nothing written) lets the handshake
// go on, false sends the request to missingHandler, which answers it like any refused request.
class HttpFront final : public QAbstractHttpServer {
public:
    explicit HttpFront(WebServer& owner) : owner_(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
        if (IsUpgrade(request))
            return owner_.MayUpgrade(request);
        QHttpServerResponder responder = makeResponder(request, socket);
        owner_.Answer(request, responder);
        // Qt 6.4 keeps every connection open; one that asked to close is closed once answered.
        if (request.value("connection").compare("close", Qt::CaseInsensitive) == 0)
            socket->disconnectFromHost();
        // True tells Qt the request is handled, so missingHandler runs only for upgrades
        // MayUpgrade refused.
        return true;
    }
    // Answer gives a refused handshake 403, 404 or 405 by the access rule, or 503 on the live
    // path.
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
        QHttpServerResponder responder = makeResponder(request, socket);
        owner_.Answer(request, responder);
    }

private:
    static bool IsUpgrade(const QHttpServerRequest& request) {
        return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    }

    WebServer& owner_;
};

// One connected live client. It is created only in AcceptClients and removed only by Drop or Stop,
// which also schedule its socket's deletion.
struct WebServer::Client {
    QWebSocket* Socket = nullptr; // owned; deleted with deleteLater once dropped
    // Built in AcceptClients with options_.BacklogLimit; every message to this client passes
    // through it.
    ClientOutbox<QString> Outbox;
    // Time of the last pong on clock_, in ms. It is set at accept, so the pong timeout counts from
    // the connection.
    std::int64_t LastPongMs = 0;
};

namespace {

// Qt resource prefix under which Page reads each WebResource::File.
constexpr char kResourcePrefix[] = ":/web/";
// Put into a page's links, replaced by the token query (or nothing) when the page is served.
constexpr char kTokenMarker[] = "@TOKEN@";
// Cap on liveResults_: beyond it NoteResult drops the oldest entry.
constexpr std::size_t kLiveResultLimit = 5000;

QString Message(const QJsonObject& object) {
    return QString::fromUtf8(feedjson::Compact(object));
}

// Decide takes the method as text. Methods outside this list become "OTHER", which, like HEAD or
// POST, gets 405.
QByteArray MethodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    default:
        return "OTHER";
    }
}

// Qt 6.4 warns on standard error about every refused WebSocket upgrade ("WebSocket received but no
// slots connected ..."), so a stranger's knocking would fill it; the answer (403, 404) says enough.
QLoggingCategory::CategoryFilter previousLogFilter = nullptr;
// Keeps any filter installed before this one in force, then turns off warnings of the
// qt.httpserver category only.
void QuietHttpServer(QLoggingCategory* category) {
    if (previousLogFilter)
        previousLogFilter(category);
    if (qstrcmp(category->categoryName(), "qt.httpserver") == 0)
        category->setEnabled(QtWarningMsg, false);
}

// An absent item gives nothing. A present one is fully percent-decoded, so it compares with the
// token as stored.
std::optional<QString> TokenOf(const QUrl& url) {
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("token")))
        return std::nullopt;
    return query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
}

// Writes one complete answer: status, headers, then the body with its exact length. Every answer,
// refusals included, forbids caching and content sniffing. Allow is only written when given, as
// for 405.
void Reply(QHttpServerResponder& responder, QHttpServerResponder::StatusCode status, const QByteArray& mime,
           const QByteArray& body, const QByteArray& allow = {}) {
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", mime);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    // The token travels in the address: no other site may learn it from a link.
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Content-Security-Policy",
                          "default-src 'self'; connect-src 'self'; img-src 'self' data:; "
                          "style-src 'self'; script-src 'self'; base-uri 'none'; form-action 'none'");
    if (!allow.isEmpty())
        responder.writeHeader("Allow", allow);
    responder.writeBody(body);
}

// Refusals and errors get a short text line ending in a newline.
void ReplyText(QHttpServerResponder& responder, QHttpServerResponder::StatusCode status, const char* text,
               const QByteArray& allow = {}) {
    Reply(responder, status, "text/plain; charset=utf-8", QByteArray(text) + '\n', allow);
}

} // namespace

// clock_ is the time base for pong timeouts and for the time gate.
WebServer::WebServer(FeedInbox& inbox, std::int64_t sessionStartMs)
    : inbox_(inbox), sessionStartMs_(sessionStartMs) {
    clock_.start();
    // The log filter is process-wide, so it is installed once however many servers are made.
    static std::once_flag quiet;
    std::call_once(quiet, [] { previousLogFilter = QLoggingCategory::installFilter(QuietHttpServer); });
}

WebServer::~WebServer() {
    Stop();
}

void WebServer::Start(const WebServerOptions& options) {
    // Starting again first tears down any running listener, clients and timers.
    Stop();
    options_ = options;
    auto front = std::make_unique<HttpFront>(*this);
    // Listening on a server of our own keeps a taken port quiet: the next one is tried instead.
    auto* tcp = new QTcpServer(front.get());
    port_ = 0;
    // At least one port is tried, and never one beyond 65535. FirstPort 7010 with Tries 10 tries
    // 7010 to 7019. FirstPort 65530 with Tries 10 tries only 65530 to 65535.
    for (int i = 0; i < std::max(1, options.Tries) && options.FirstPort + i <= 65535; ++i) {
        if (tcp->listen(options.Address, static_cast<quint16>(options.FirstPort + i))) {
            port_ = tcp->serverPort();
            break;
        }
    }
    if (port_ == 0) {
        // The same bound names the last port in the message. On this return front and its listener
        // are destroyed and port_ stays 0.
        const int last = std::min(65535, options.FirstPort + std::max(1, options.Tries) - 1);
        emit StartFailed(last == options.FirstPort
                             ? QStringLiteral("Port %1 ist belegt").arg(options.FirstPort)
                             : QStringLiteral("Port %1 bis %2 belegt").arg(options.FirstPort).arg(last));
        return;
    }
    // Only a listener that succeeded is handed to the front, which already owns it as its Qt
    // child.
    front->bind(tcp);
    connect(front.get(), &QAbstractHttpServer::newWebSocketConnection, this, &WebServer::AcceptClients);
    front_ = std::move(front);

    // Both timers are children of this object and are deleted by Stop.
    keepAlive_ = new QTimer(this);
    keepAlive_->setInterval(options.KeepAliveMs);
    connect(keepAlive_, &QTimer::timeout, this, &WebServer::KeepAlive);
    keepAlive_->start();
    timeGate_ = new QTimer(this);
    // timeGate_ fires once, to send a time message Wake held back.
    timeGate_->setSingleShot(true);
    connect(timeGate_, &QTimer::timeout, this, &WebServer::BroadcastTime);
    emit Started(port_);
}

void WebServer::Stop() {
    // Taken before the clear, so ClientsChanged(0) is emitted only when the count really changes.
    const bool hadClients = !clients_.empty();
    for (auto& client : clients_) {
        QWebSocket* socket = client->Socket;
        // Cutting the socket's signals first keeps its disconnected signal from calling Drop while
        // clients_ is being cleared.
        socket->disconnect(this);
        socket->close(QWebSocketProtocol::CloseCodeGoingAway);
        socket->deleteLater();
    }
    clients_.clear();
    // Destroying the front also destroys its listener and frees the port.
    front_.reset();
    delete keepAlive_;
    keepAlive_ = nullptr;
    delete timeGate_;
    timeGate_ = nullptr;
    port_ = 0;
    if (hadClients)
        emit ClientsChanged(0);
}

// Replaces the state that new clients and /api/status get, and rebuilds the cached time message
// from its refresh. The last result is noted too, so /api/results lists it.
void WebServer::SetSnapshot(const FeedSnapshot& snapshot) {
    snapshot_ = snapshot;
    timeMessage_ = Message(feedjson::Refresh(snapshot.Refresh));
    if (snapshot.LastResult)
        NoteResult(*snapshot.LastResult);
}

void WebServer::SetJournalPath(const std::string& path) {
    journalPath_ = path;
}

// Consecutive records of the same run replace each other, so a run recorded at the finish and
// again when saved appears once. Only the newest entry is compared, so a run recorded again after
// another run is appended anew.
void WebServer::NoteResult(const FeedResult& result) {
    if (!liveResults_.empty() && liveResults_.back().Run == result.Run)
        liveResults_.back() = result;
    else
        liveResults_.push_back(result);
    if (liveResults_.size() > kLiveResultLimit)
        liveResults_.erase(liveResults_.begin());
}

// --- Live clients -------------------------------------------------------------------------------

void WebServer::AcceptClients() {
    while (front_ && front_->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> owned = front_->nextPendingWebSocketConnection();
        // From here the socket is managed by its Qt parent and deleteLater, not by the unique_ptr.
        QWebSocket* socket = owned.release();
        // Refused requests never get here (see HttpFront); should one slip through, it is closed
        // before it is sent anything.
        const QUrl url = socket->requestUrl();
        const WebResource* resource = FindWebResource(url.path().toStdString());
        // The same rule as MayUpgrade, client limit included, checked again on the socket's own
        // URL.
        if (Verdict("GET", url) != WebVerdict::Serve || resource == nullptr ||
            resource->Content != WebContent::Live || ClientCount() >= options_.MaxClients) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Zugriff verweigert"));
            socket->deleteLater();
            continue;
        }
        auto client = std::make_unique<Client>();
        client->Socket = socket;
        client->Outbox = ClientOutbox<QString>(options_.BacklogLimit);
        client->LastPongMs = clock_.elapsed();
        // Parented to this server, so it is deleted with it even if never dropped.
        socket->setParent(this);
        // The page sends nothing; whatever arrives is read and dropped, in small frames only.
        socket->setMaxAllowedIncomingFrameSize(1024);
        socket->setMaxAllowedIncomingMessageSize(1024);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { Drop(socket); });
        // Each time the socket finishes writing, the outbox may send what it held back. It is told
        // the remaining backlog and returns false when the client has to go.
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket] {
            if (Client* c = Find(socket)) {
                const bool open = c->Outbox.Drained(static_cast<std::size_t>(socket->bytesToWrite()),
                                                    [&](const QString& m) {
                                                        socket->sendTextMessage(m);
                                                        return static_cast<std::size_t>(socket->bytesToWrite());
                                                    });
                if (!open)
                    Drop(socket);
            }
        });
        connect(socket, &QWebSocket::pong, this, [this, socket] {
            if (Client* c = Find(socket))
                c->LastPongMs = clock_.elapsed();
        });
        // The reference is taken before the unique_ptr moves into clients_; the Client object
        // itself stays where it is.
        Client& added = *client;
        clients_.push_back(std::move(client));
        emit ClientsChanged(ClientCount());
        // A new client first gets the whole snapshot, then the events that follow it.
        Write(added, SnapshotMessage(), false);
    }
}

// Linear search; clients_ never grows past MaxClients, since AcceptClients refuses at the limit.
WebServer::Client* WebServer::Find(QWebSocket* socket) {
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [socket](const std::unique_ptr<Client>& c) { return c->Socket == socket; });
    return it == clients_.end() ? nullptr : it->get();
}

// Has no effect for a socket no longer in clients_, such as a Drop queued by Write after an
// earlier Drop or Stop.
void WebServer::Drop(QWebSocket* socket) {
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [socket](const std::unique_ptr<Client>& c) { return c->Socket == socket; });
    if (it == clients_.end())
        return;
    clients_.erase(it);
    // Signals are cut first, so abort cannot call Drop again through disconnected.
    socket->disconnect(this);
    // Whatever the client left unread goes with it.
    socket->abort();
    socket->deleteLater();
    emit ClientsChanged(ClientCount());
}

// Sends one message to one client through its outbox, as a time message or an event. The outbox
// gets the socket's current backlog and a writer that sends and returns the backlog after. A drop
// is queued, not done here, because Broadcast, BroadcastTime and KeepAlive call this while looping
// over clients_, and erasing from it would break their loops.
bool WebServer::Write(Client& client, const QString& message, bool isTime) {
    QWebSocket* socket = client.Socket;
    const auto write = [socket](const QString& m) {
        socket->sendTextMessage(m);
        return static_cast<std::size_t>(socket->bytesToWrite());
    };
    const auto backlog = static_cast<std::size_t>(socket->bytesToWrite());
    const bool open = isTime ? client.Outbox.Time(message, backlog, write)
                             : client.Outbox.Event(message, backlog, write);
    if (!open)
        QMetaObject::invokeMethod(this, [this, socket] { Drop(socket); }, Qt::QueuedConnection);
    return open;
}

void WebServer::Broadcast(const QString& message) {
    for (auto& client : clients_)
        Write(*client, message, false);
}

// Does nothing unless a refresh waits, so a gate firing after an overflowed batch sends nothing.
void WebServer::BroadcastTime() {
    if (!timePending_)
        return;
    timePending_ = false;
    // Starts the MinTimeGapMs interval Wake measures for the next time message.
    lastTimeSentMs_ = clock_.elapsed();
    for (auto& client : clients_)
        Write(*client, timeMessage_, true);
}

// Silent clients are collected and dropped after the loop, since Drop erases from clients_.
// Example: with PongTimeoutMs 30000, a client whose last pong was at 10000 ms is dropped at the
// first tick after 40000 ms.
void WebServer::KeepAlive() {
    static const QString alive = Message(QJsonObject{{"type", "alive"}});
    const std::int64_t now = clock_.elapsed();
    std::vector<QWebSocket*> silent;
    for (auto& client : clients_) {
        if (now - client->LastPongMs > options_.PongTimeoutMs) {
            silent.push_back(client->Socket);
            continue;
        }
        // The alive message goes through the outbox like any event; the pong to the ping resets
        // LastPongMs.
        Write(*client, alive, false);
        client->Socket->ping();
    }
    for (QWebSocket* socket : silent)
        Drop(socket);
}

// Takes everything put since the last call. The take clears the inbox's due flag, so the next put
// asks for a wake again.
void WebServer::Wake() {
    InboxBatch batch = inbox_.Take();
    // The latest result is kept even when its event was dropped.
    if (batch.LastResult)
        snapshot_.LastResult = *batch.LastResult;
    if (batch.Refresh) {
        snapshot_.Refresh = *batch.Refresh;
        timeMessage_ = Message(feedjson::Refresh(*batch.Refresh));
    }
    // With events lost, every client gets the full snapshot instead. It already holds the latest
    // refresh, so the pending time message is cancelled and nothing more is sent.
    if (batch.Overflowed) {
        if (snapshot_.LastResult)
            NoteResult(*snapshot_.LastResult);
        timePending_ = false;
        Broadcast(SnapshotMessage());
        return;
    }
    if (!batch.Events.empty()) {
        // What happened goes out at once; the display as it stands after it follows.
        for (const FeedEvent& event : batch.Events) {
            if (const auto* change = std::get_if<FeedStateChange>(&event)) {
                Broadcast(Message(feedjson::StateChange(*change)));
            } else {
                const auto& result = std::get<FeedResult>(event);
                NoteResult(result);
                Broadcast(Message(feedjson::Result(result)));
            }
        }
    }
    if (!batch.Refresh)
        return;
    // The time goes out at once if none was sent yet (lastTimeSentMs_ negative), if the last send
    // was MinTimeGapMs or more ago, or if events just went out. Otherwise timeGate_ is armed for
    // the rest of the gap. Example: a gap of 200 and a last send 50 ms ago arm it for 150 ms.
    // Refreshes in between only replace timeMessage_, and the gate sends the newest once.
    timePending_ = true;
    const std::int64_t since = clock_.elapsed() - lastTimeSentMs_;
    if (lastTimeSentMs_ < 0 || since >= options_.MinTimeGapMs || !batch.Events.empty()) {
        if (timeGate_)
            timeGate_->stop();
        BroadcastTime();
    } else if (timeGate_ && !timeGate_->isActive()) {
        // An armed gate is left running, so a steady stream of refreshes cannot put it off.
        timeGate_->start(static_cast<int>(options_.MinTimeGapMs - since));
    }
}

QString WebServer::SnapshotMessage() const {
    return Message(feedjson::Snapshot(snapshot_));
}

// --- HTTP ---------------------------------------------------------------------------------------

bool WebServer::MayUpgrade(const QHttpServerRequest& request) const {
    // Dereferencing resource is sound here only because a Serve verdict means the path is in the
    // table.
    const WebResource* resource = FindWebResource(request.url().path().toStdString());
    return Verdict(MethodName(request.method()).toStdString(), request.url()) == WebVerdict::Serve &&
           resource->Content == WebContent::Live && ClientCount() < options_.MaxClients;
}

// The token is copied into given, so the string_view passed to Decide points at storage that
// outlives the call.
WebVerdict WebServer::Verdict(const std::string& method, const QUrl& url) const {
    const auto token = TokenOf(url);
    const std::string given = token ? token->toStdString() : std::string();
    return Decide(method, url.path().toStdString(), token ? std::optional<std::string_view>(given) : std::nullopt,
                  options_.TokenRequired, options_.Token.toStdString());
}

// Each file is read once and kept in resources_ by name. A file that cannot be opened is kept as
// an empty body and served as one.
QByteArray WebServer::Page(const QString& file) const {
    auto it = resources_.find(file);
    if (it == resources_.end()) {
        QFile f(QString::fromLatin1(kResourcePrefix) + file);
        QByteArray bytes;
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        it = resources_.insert(file, bytes);
    }
    return it.value();
}

QByteArray WebServer::ResultsJson() {
    // The journal is read again only when its path changes, with the time format the snapshot has
    // at that moment.
    if (!journalPath_.empty() && journalReadPath_ != journalPath_) {
        // Earlier sessions' results do not change any more: the day's file is read once.
        journalResults_ = JournalResults(ReadJournalFile(journalPath_), snapshot_.Refresh.TimeFormat);
        journalReadPath_ = journalPath_;
    }
    // The first ten characters of the local journal time are the day, used both for merging and as
    // the reply's date.
    const std::string now = FormatJournalTime(LocalJournalTime(std::chrono::system_clock::now()));
    const std::string day = now.substr(0, 10);
    QJsonArray list;
    for (const auto& [r, fromJournal] : MergeDayResults(journalResults_, liveResults_, sessionStartMs_, day)) {
        QJsonObject entry = feedjson::Result(r);
        entry.insert(QStringLiteral("source"), fromJournal ? QStringLiteral("journal") : QStringLiteral("live"));
        if (fromJournal && r.SpeedShown) {
            // The journal keeps the speed's value, not its unit.
            QJsonObject speed = entry.value(QStringLiteral("speed")).toObject();
            speed.insert(QStringLiteral("unit"), QString());
            entry.insert(QStringLiteral("speed"), speed);
        }
        list.append(entry);
    }
    return feedjson::Compact(
        QJsonObject{{"type", "results"}, {"date", QString::fromStdString(day)}, {"results", list}});
}

void WebServer::Answer(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    using Status = QHttpServerResponder::StatusCode;
    const QUrl url = request.url();
    const std::string path = url.path().toStdString();
    const WebVerdict verdict = Verdict(MethodName(request.method()).toStdString(), url);
    // Decide's order holds: a missing or wrong token gives 403 before the method or the path is
    // looked at.
    switch (verdict) {
    case WebVerdict::Forbidden:
        ReplyText(responder, Status::Forbidden, "403 Zugriff verweigert");
        return;
    case WebVerdict::MethodNotAllowed:
        ReplyText(responder, Status::MethodNotAllowed, "405 Nur Lesen", "GET");
        return;
    case WebVerdict::NotFound:
        ReplyText(responder, Status::NotFound, "404 Nicht gefunden");
        return;
    case WebVerdict::Serve:
        break;
    }
    // A Serve verdict guarantees that the path is in the table.
    const WebResource& resource = *FindWebResource(path);
    const QByteArray mime(resource.MimeType.data(), static_cast<qsizetype>(resource.MimeType.size()));
    const QString file = QString::fromUtf8(resource.File.data(), static_cast<qsizetype>(resource.File.size()));
    switch (resource.Content) {
    case WebContent::Page: {
        QByteArray page = Page(file);
        // Markers are replaced in a copy of the cached bytes, so the cache keeps them for later
        // requests. With no token required they are simply removed.
        const QByteArray query =
            options_.TokenRequired ? "?token=" + QUrl::toPercentEncoding(options_.Token) : QByteArray();
        page.replace(kTokenMarker, query);
        Reply(responder, Status::Ok, mime, page);
        return;
    }
    case WebContent::Asset:
        Reply(responder, Status::Ok, mime, Page(file));
        return;
    case WebContent::Status:
        Reply(responder, Status::Ok, mime, feedjson::Compact(feedjson::Snapshot(snapshot_)));
        return;
    case WebContent::Results:
        Reply(responder, Status::Ok, mime, ResultsJson());
        return;
    case WebContent::Live:
        // A request with an Upgrade header gets 503. For a WebSocket handshake with a Serve
        // verdict on this path, MayUpgrade refuses it only at the client limit.
        if (request.value("upgrade").isEmpty()) // a plain GET: the address speaks WebSocket only
            ReplyText(responder, Status::BadRequest, "400 WebSocket erwartet");
        else
            ReplyText(responder, Status::ServiceUnavailable, "503 Zu viele Verbindungen");
        return;
    }
}

} // namespace qrt::web
