/*
 * Bridges the live feed on the UI thread to the scoreboard server on a thread of its own. The
 * constructor builds the server, moves it and the dispatch queue to that thread, and turns the
 * server's Started, StartFailed and ClientsChanged signals into port_, problem_ and clients_, each
 * followed by Changed. Start posts the snapshot and the journal path ahead of starting the server,
 * then subscribes. From then on, each feed callback copies into the inbox and posts a Wake only
 * when the inbox asks for one. Every call into the server goes through toServer_.Post, and the
 * destructor deletes the server on its own thread.
 */
#include "web/qt/WebService.h"

#include <array>
#include <chrono>
#include <future>

#include <QNetworkInterface>
#include <QRandomGenerator>

namespace qrt::web {

namespace {

// Wall-clock milliseconds since the epoch, handed to the server as the session start that
// separates this session's journal results from earlier ones.
std::int64_t NowEpochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// True inside 10/8, 172.16/12 or 192.168/16; NetworkHost returns the first such address it meets
// ahead of any other.
bool IsPrivate(const QHostAddress& a) {
    return a.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           a.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12) ||
           a.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

} // namespace

WebService::WebService(LiveFeed& feed, WebConfig config, StoreSetting store, QObject* parent)
    : QObject(parent), feed_(feed), config_(std::move(config)), store_(std::move(store)) {
    thread_.setObjectName(QStringLiteral("qrt701-web"));
    // Built here and then moved, so it must have no parent; after moveToThread its timers, sockets
    // and posted work belong to thread_.
    server_ = new WebServer(inbox_, NowEpochMs());
    server_->moveToThread(&thread_);
    toServer_.MoveTo(&thread_);
    // The server lives on thread_, so these connections are queued and the lambdas run on this
    // object's UI thread.
    connect(server_, &WebServer::Started, this, [this](quint16 port) {
        port_ = port;
        problem_.clear();
        QString line = QStringLiteral("Anzeige: ") + Url();
        // A fallback port gets a note naming the first port: with firstPort_ 7010 and the server
        // on 7012, the line ends with the note for 7010.
        if (port != firstPort_)
            line += QStringLiteral(" (Port %1 ist belegt)").arg(firstPort_);
        emit Announce(line);
        emit Changed();
    });
    connect(server_, &WebServer::StartFailed, this, [this](const QString& problem) {
        // Clearing port_ makes Listening() false and Url() empty until a later Started.
        port_ = 0;
        problem_ = problem;
        emit Announce(QStringLiteral("Anzeige: keine (%1)").arg(problem));
        emit Changed();
    });
    connect(server_, &WebServer::ClientsChanged, this, [this](int count) {
        clients_ = count;
        emit Changed();
    });
    // Started only after the connections exist, so no early signal is missed.
    thread_.start();
}

WebService::~WebService() {
    // Unsubscribing first stops feed callbacks from posting a Wake for a server about to be
    // deleted.
    if (subscribed_)
        feed_.Unsubscribe(*this);
    // The server and its sockets end on their own thread.
    WebServer* server = server_;
    // The promise blocks until the delete has run on thread_; it also keeps `deleted`, captured by
    // reference, alive until set_value.
    std::promise<void> deleted;
    toServer_.Post([server, &deleted] {
        delete server;
        deleted.set_value();
    });
    deleted.get_future().wait();
    // The thread is stopped only after the server is gone.
    thread_.quit();
    thread_.wait();
}

void WebService::Start(const std::string& journalPath) {
    // With port setting 0, Start does nothing: no snapshot, no subscription, no server.
    if (!Enabled())
        return;
    const FeedSnapshot snapshot = feed_.Snapshot();
    // The snapshot is taken on the UI thread and copied into the posted call.
    toServer_.Post([server = server_, snapshot, journalPath] {
        server->SetSnapshot(snapshot);
        server->SetJournalPath(journalPath);
    });
    // Subscribes only once, so a repeated Start re-posts the snapshot and restarts without
    // doubling the feed callbacks.
    if (!subscribed_) {
        feed_.Subscribe(*this);
        subscribed_ = true;
    }
    StartServer();
}

void WebService::SetLan(bool on) {
    // The choice is stored even when unchanged; the server restarts only after Start has
    // subscribed, otherwise Start picks up the new config_.Lan.
    if (store_)
        store_(kWebLanKey, LanSettingText(on));
    if (config_.Lan == on)
        return;
    config_.Lan = on;
    if (subscribed_)
        StartServer();
    emit Changed();
}

void WebService::EnsureToken() {
    // A well-formed stored token is kept; otherwise kTokenBytes values of 0..255 from the system
    // generator make a new one, stored at once.
    if (IsWellFormedToken(config_.Token))
        return;
    std::array<std::uint8_t, kTokenBytes> bytes{};
    QRandomGenerator* random = QRandomGenerator::system();
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random->bounded(256));
    config_.Token = TokenFromBytes(bytes);
    if (store_)
        store_(kWebTokenKey, config_.Token);
}

void WebService::StartServer() {
    // Defaults to loopback with no token; the network mode listens on every interface when no
    // address is given and requires the token.
    WebServerOptions options;
    if (config_.Lan) {
        EnsureToken();
        options.Address = config_.LanAddress.empty() ? QHostAddress(QHostAddress::Any)
                                                     : QHostAddress(QString::fromStdString(config_.LanAddress));
        options.TokenRequired = true;
        options.Token = QString::fromStdString(config_.Token);
    }
    options.FirstPort = config_.Port;
    options.Tries = kWebPortTries;
    // adjust_ runs last, so a test's options override the config.
    if (adjust_)
        adjust_(options);
    // Recorded here for the Started handler's "not the first port" note.
    firstPort_ = options.FirstPort;
    port_ = 0;
    // An unparsable LanAddress gives a null address: the running server is stopped instead of
    // started, and the reason is announced.
    if (options.Address.isNull()) {
        problem_ = QStringLiteral("keine gültige Adresse: %1").arg(QString::fromStdString(config_.LanAddress));
        emit Announce(QStringLiteral("Anzeige: keine (%1)").arg(problem_));
        toServer_.Post([server = server_] { server->Stop(); });
        emit Changed();
        return;
    }
    toServer_.Post([server = server_, options] { server->Start(options); });
}

QString WebService::Url() const {
    if (port_ == 0)
        return {};
    const QString host = config_.Lan ? NetworkHost(QString::fromStdString(config_.LanAddress))
                                     : QStringLiteral("127.0.0.1");
    // An IPv6 host is bracketed, so a host containing ':' becomes "[host]" before the port.
    QString url = QStringLiteral("http://%1:%2/").arg(host.contains(':') ? '[' + host + ']' : host).arg(port_);
    if (config_.Lan)
        url += QStringLiteral("?token=") + QString::fromStdString(config_.Token);
    return url;
}

QString WebService::NetworkHost(const QString& lanAddress) {
    const QHostAddress given(lanAddress);
    // An explicit, parsable, non-wildcard address wins; a wildcard falls through to the interface
    // scan.
    if (!lanAddress.isEmpty() && !given.isNull() && given != QHostAddress(QHostAddress::Any) &&
        given != QHostAddress(QHostAddress::AnyIPv4) && given != QHostAddress(QHostAddress::AnyIPv6))
        return given.toString();
    QString fallback;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        // Skips interfaces that are down, not running, or loopback, and every non-IPv4 address.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback())
                continue;
            if (IsPrivate(a))
                return a.toString();
            // The first non-private IPv4 address is kept only as a fallback in case no private one
            // follows.
            if (fallback.isEmpty())
                fallback = a.toString();
        }
    }
    return fallback.isEmpty() ? QStringLiteral("127.0.0.1") : fallback;
}

// --- The feed, on the UI thread -----------------------------------------------------------------

void WebService::WakeServer() {
    toServer_.Post([server = server_] { server->Wake(); });
}

void WebService::OnRefresh(const FeedRefresh& refresh) {
    // The displays refresh more often than they change: only a change goes on.
    if (haveRefresh_ && refresh == lastRefresh_)
        return;
    lastRefresh_ = refresh;
    haveRefresh_ = true;
    // The inbox decides whether a wake is needed; a false return posts nothing.
    if (inbox_.PutRefresh(refresh))
        WakeServer();
}

void WebService::OnStateChange(const FeedStateChange& change) {
    // State changes and results are never deduplicated, so each one reaches the inbox.
    if (inbox_.PutEvent(change))
        WakeServer();
}

void WebService::OnResult(const FeedResult& result) {
    if (inbox_.PutEvent(result))
        WakeServer();
}

} // namespace qrt::web
