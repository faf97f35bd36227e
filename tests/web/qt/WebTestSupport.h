#pragma once
// Support for the scoreboard server's tests: the application object, waiting on a condition while
// the event loop runs, a free loopback port, a live client that records the messages it gets, and
// plain HTTP requests. Everything listens and connects on 127.0.0.1 only.

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QWebSocket>

#include "QtWaits.h"

namespace qrt::web::test {

inline void EnsureApplication() { ::qrt::test::EnsureCoreApplication("test_web_qt"); }

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    return ::qrt::test::ProcessEventsUntil(done, timeoutMs);
}

// A port that was free a moment ago.
inline int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A live client: every message as JSON, in order.
class LiveClient {
public:
    explicit LiveClient(const QString& url) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QObject::connect(&socket_, &QWebSocket::connected, [this] { connected = true; });
        QObject::connect(&socket_, &QWebSocket::disconnected, [this] { closed = true; });
        socket_.open(QUrl(url));
    }
    // The first message of `type` from index `from` on; an empty object when none came in time.
    QJsonObject WaitForType(const QString& type, std::size_t from = 0, int timeoutMs = 5000) {
        QJsonObject found;
        WaitFor(
            [&] {
                for (std::size_t i = from; i < messages.size(); ++i)
                    if (messages[i].value("type").toString() == type) {
                        found = messages[i];
                        return true;
                    }
                return closed;
            },
            timeoutMs);
        return found;
    }
    QWebSocket& Socket() { return socket_; }

    std::vector<QJsonObject> messages;
    bool connected = false;
    bool closed = false;

private:
    QWebSocket socket_;
};

struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
};

inline HttpAnswer Http(const QString& url, const QByteArray& method = "GET") {
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    QNetworkRequest request{QUrl(url)};
    std::unique_ptr<QNetworkReply> reply(manager->sendCustomRequest(request, method));
    WaitFor([&] { return reply->isFinished(); });
    HttpAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    return a;
}

} // namespace qrt::web::test
