#pragma once
// The scoreboard as the program's composer and the window meet it, on the UI thread: it subscribes
// to the live feed (copying each event into the inbox and waking the server, nothing more), runs the
// server on a thread of its own, makes and stores the access token, switches between loopback and
// the local network, and knows the address to show.
//
//     WebService web(program.Feed(), config, [&](key, value) { store.Set(key, value); store.Flush(); });
//     web.Start(program.JournalPath());        // once the start-up is done
//     web.SetLan(true);                         // "Anzeige im Netz": at once, and stored
//
// The feed calls arrive on the UI thread and return at once (a lock, a copy, at most one posted
// wake-up); the server never calls back into the program.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>
#include <QThread>

#include "feed/LiveFeed.h"
#include "ports/qt/QtUiDispatch.h"
#include "web/FeedInbox.h"
#include "web/WebSettings.h"
#include "web/qt/WebServer.h"

namespace qrt::web {

class WebService final : public QObject, private LiveFeedObserver {
    Q_OBJECT
public:
    // Writes one setting to the settings file at once (the token, "Anzeige im Netz").
    using StoreSetting = std::function<void(std::string_view key, std::string_view value)>;

    WebService(LiveFeed& feed, WebConfig config, StoreSetting store, QObject* parent = nullptr);
    ~WebService() override;

    // Starts the server (nothing when the port setting is 0). `journalPath` is today's journal.
    void Start(const std::string& journalPath);
    // Open to the local network (with the token) or back to loopback only: the server restarts at
    // once, the clients reconnect, and the choice is stored.
    void SetLan(bool on);
    // Options for a server that is not the program's (tests, the benchmark).
    void SetServerOptions(std::function<void(WebServerOptions&)> adjust) { adjust_ = std::move(adjust); }

    bool Enabled() const { return config_.Port != 0; }
    bool Lan() const { return config_.Lan; }
    bool Listening() const { return port_ != 0; }
    quint16 Port() const { return port_; }
    // The address to open: "http://127.0.0.1:7010/", on the network with "?token=..."; empty while
    // the server is not listening.
    QString Url() const;
    // Why there is no server ("Port 7010 bis 7019 belegt"); empty when it listens or is off.
    QString Problem() const { return problem_; }
    int Clients() const { return clients_; }
    const WebConfig& Config() const { return config_; }

    // The host a browser on the network reaches this machine by: the address of --lan=ADDRESS, else
    // the first IPv4 address of an interface that is up (private ranges first), else 127.0.0.1.
    static QString NetworkHost(const QString& lanAddress);

signals:
    // Listening, stopped, moved to another port, another number of clients.
    void Changed();
    // One line for the operator: the address, and why it is not the first port or not there.
    void Announce(QString line);

private:
    void OnRefresh(const FeedRefresh& refresh) override;
    void OnStateChange(const FeedStateChange& change) override;
    void OnResult(const FeedResult& result) override;
    void WakeServer();
    void StartServer();
    void EnsureToken();

    LiveFeed& feed_;
    WebConfig config_;
    StoreSetting store_;
    std::function<void(WebServerOptions&)> adjust_;
    FeedInbox inbox_;
    QThread thread_;
    WebServer* server_ = nullptr; // lives on thread_
    // Work for the server's thread waits under a mutex of our own, so ThreadSanitizer sees the
    // hand-over too (Qt's queued calls order it only inside Qt's uninstrumented library).
    QtUiDispatch toServer_;
    bool subscribed_ = false;
    FeedRefresh lastRefresh_;
    bool haveRefresh_ = false;
    quint16 port_ = 0;
    int firstPort_ = 0;
    QString problem_;
    int clients_ = 0;
};

} // namespace qrt::web
