// The scoreboard server over real loopback sockets: a newcomer's snapshot, then the display and the
// results; the JSON snapshots; 404 for everything else; the token on the network, refused before any
// data; a taken port; a client that does not read, cut off while the others go on.

#include "web/qt/WebServer.h"

#include <future>

#include <QJsonArray>
#include <QTcpSocket>
#include <QThread>

#include "journal/JournalRecord.h"
#include "web/WebSettings.h"

#include "WebTestSupport.h"

namespace qrt::web {
namespace {

using test::FreePort;
using test::Http;
using test::LiveClient;
using test::WaitFor;

// A well-formed 32-digit token for the tests that require one on the network.
const QString kToken = QStringLiteral("0123456789abcdef0123456789abcdef");

// Builds a refresh as the feed would publish it; only the phase and run time vary. NameText comes
// back as the time message's "text".
FeedRefresh Refresh(std::int32_t runTime, RunState phase = RunState::Run) {
    FeedRefresh r;
    r.Phase = phase;
    r.RunTime = runTime;
    r.Digits = "    0.1 ";
    r.Status = "Zeitmessung läuft";
    r.NameText = "ANNA";
    return r;
}

// The single split of 149 hundredths is rendered as "1.49" and an end time of 204 as "2.04". The
// text can be replaced, which the stall test uses to send 64 KiB payloads.
FeedResult Result(std::uint64_t run, std::int32_t endTime, std::string text = "ANNA") {
    FeedResult r;
    r.Run = run;
    r.EndTime = endTime;
    r.Text = std::move(text);
    r.Splits = {149};
    r.Time = "2024-05-17T09:00:05.000+02:00";
    return r;
}

struct WebServerTest : ::testing::Test {
    void SetUp() override { test::EnsureApplication(); }

    // Starts on a free loopback port; false when it did not listen.
    bool Start(WebServerOptions options = {}) {
        // `port` is read as soon as server.Start returns, so Started must fire during Start and
        // both handlers have to be connected before it.
        QObject::connect(&server, &WebServer::Started, [this](quint16 p) { port = p; });
        QObject::connect(&server, &WebServer::StartFailed, [this](const QString& why) { problem = why; });
        // Options left at the default first port, 7010, are moved to a port that was free a moment
        // ago, so no test depends on 7010 being available. Explicit ports, such as the taken-port
        // test's, are kept.
        if (options.FirstPort == 7010)
            options.FirstPort = FreePort();
        server.Start(options);
        return port != 0;
    }
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }
    // `query` is appended after /api/live as it stands, e.g. "?token=…".
    QString LiveUrl(const QString& query = {}) const {
        return QStringLiteral("ws://127.0.0.1:%1/api/live%2").arg(port).arg(query);
    }
    // Each publish puts into the shared inbox and then wakes the server. At 208 a state change is
    // put without a wake, and the following Publish delivers both, in the order they were put.
    void Publish(const FeedRefresh& r) {
        inbox.PutRefresh(r);
        server.Wake();
    }
    void Publish(const FeedResult& r) {
        inbox.PutEvent(r);
        server.Wake();
    }

    FeedInbox inbox;
    WebServer server{inbox, 0};
    // Stays 0 until Started reports a port; Start's return value tests exactly this.
    quint16 port = 0;
    QString problem;
};

TEST_F(WebServerTest, ANewcomerGetsTheSnapshotThenTheDisplayAndTheResults) {
    ASSERT_TRUE(Start());
    FeedSnapshot snapshot;
    snapshot.Refresh = Refresh(0, RunState::Nul);
    snapshot.Refresh.Digits = "    0.00";
    server.SetSnapshot(snapshot);
    LiveClient client(LiveUrl());
    const QJsonObject first = client.WaitForType("snapshot");
    ASSERT_FALSE(first.isEmpty());
    // Equality with the first recorded message shows nothing was sent before the snapshot.
    EXPECT_EQ(client.messages.front(), first) << "the snapshot comes first";
    EXPECT_EQ(first["time"].toObject()["digits"].toString(), "    0.00");
    // Phase Nul is spelled "nul", and "result" is null because this snapshot has no LastResult.
    EXPECT_EQ(first["time"].toObject()["phase"].toString(), "nul");
    EXPECT_TRUE(first["result"].isNull());
    EXPECT_EQ(server.ClientCount(), 1);

    Publish(Refresh(17));
    const QJsonObject time = client.WaitForType("time");
    EXPECT_EQ(time["runTime"].toInt(), 17);
    EXPECT_EQ(time["running"].toBool(), true);
    EXPECT_EQ(time["text"].toString(), "ANNA");

    // The run goes from Run to Fin at 204; the state change is expected before the result that
    // follows it.
    inbox.PutEvent(FeedStateChange{RunState::Run, RunState::Fin, 204});
    Publish(Result(3, 204));
    const QJsonObject state = client.WaitForType("state");
    EXPECT_EQ(state["to"].toString(), "fin");
    const QJsonObject result = client.WaitForType("result");
    EXPECT_EQ(result["endTimeText"].toString(), "2.04");
    EXPECT_EQ(result["splitTexts"].toArray().first().toString(), "1.49");

    // The next newcomer's snapshot holds what happened since.
    LiveClient late(LiveUrl());
    // The late snapshot carries runTime 17 and endTime 204, which were only published, never
    // passed to SetSnapshot. The server therefore keeps its snapshot current from what it sends.
    const QJsonObject lateSnapshot = late.WaitForType("snapshot");
    EXPECT_EQ(lateSnapshot["time"].toObject()["runTime"].toInt(), 17);
    EXPECT_EQ(lateSnapshot["result"].toObject()["endTime"].toInt(), 204);
}

// With a 200 ms gap, refresh 1 goes out at once, and 2 and 3 arrive within the gap. Only the
// latest, 3, is sent when the gap ends, so 2 never appears.
TEST_F(WebServerTest, TimeMessagesComeAtMostEveryHundredthTheLatestLast) {
    WebServerOptions options;
    options.MinTimeGapMs = 200; // wide enough that the three below meet in one gap
    ASSERT_TRUE(Start(options));
    LiveClient client(LiveUrl());
    ASSERT_FALSE(client.WaitForType("snapshot").isEmpty());
    Publish(Refresh(1));
    Publish(Refresh(2));
    Publish(Refresh(3));
    // The wait is on the last message's value rather than on a message count, because how many
    // time messages arrive is what the test checks.
    ASSERT_TRUE(WaitFor([&] { return client.messages.back().value("runTime").toInt() == 3; }));
    std::vector<int> times;
    for (const auto& m : client.messages)
        if (m.value("type").toString() == "time")
            times.push_back(m.value("runTime").toInt());
    EXPECT_EQ(times, (std::vector<int>{1, 3})) << "2 was overtaken before its turn";
}

TEST_F(WebServerTest, JsonSnapshotsAndPagesAndNothingElse) {
    ASSERT_TRUE(Start());
    FeedSnapshot snapshot;
    snapshot.Refresh = Refresh(204, RunState::Fin);
    snapshot.LastResult = Result(0, 204);
    snapshot.LastResult->Time = FormatJournalTime(LocalJournalTime(std::chrono::system_clock::now()));
    server.SetSnapshot(snapshot);

    const auto status = Http(Url("/api/status"));
    EXPECT_EQ(status.status, 200);
    EXPECT_EQ(status.contentType, "application/json");
    const QJsonObject s = QJsonDocument::fromJson(status.body).object();
    EXPECT_EQ(s["type"].toString(), "snapshot");
    EXPECT_EQ(s["result"].toObject()["endTime"].toInt(), 204);

    const auto results = Http(Url("/api/results"));
    EXPECT_EQ(results.status, 200);
    const QJsonObject r = QJsonDocument::fromJson(results.body).object();
    EXPECT_EQ(r["type"].toString(), "results");
    ASSERT_EQ(r["results"].toArray().size(), 1);
    EXPECT_EQ(r["results"].toArray()[0].toObject()["source"].toString(), "live");

    // Every page and asset is served non-empty, with the @TOKEN@ placeholder replaced in each.
    for (const char* path : {"/", "/overlay", "/results", "/live.js", "/scoreboard.css"}) {
        const auto page = Http(Url(path));
        EXPECT_EQ(page.status, 200) << path;
        EXPECT_FALSE(page.body.isEmpty()) << path;
        EXPECT_FALSE(page.body.contains("@TOKEN@")) << path;
    }
    EXPECT_TRUE(Http(Url("/")).contentType.startsWith("text/html"));
    // Only the listed paths exist: a plain file name, a path climbing out with "..", a path into
    // the source tree and a bare "/api" all get 404.
    for (const char* path : {"/nothing", "/index.html", "/../CMakeLists.txt", "/web/scoreboard.html", "/api"})
        EXPECT_EQ(Http(Url(path)).status, 404) << path;
    // A known path asked with the wrong method gets 405, not 404.
    EXPECT_EQ(Http(Url("/api/status"), "POST").status, 405);
    EXPECT_EQ(Http(Url("/api/live")).status, 400) << "the socket's address speaks WebSocket only";
    // A WebSocket opened on any path other than /api/live never connects and ends closed.
    LiveClient wrongPath(QStringLiteral("ws://127.0.0.1:%1/api/status").arg(port));
    EXPECT_TRUE(WaitFor([&] { return wrongPath.closed; }));
    EXPECT_FALSE(wrongPath.connected);
}

// A raw socket is used so the request's headers can be set by hand. If the server did not close
// after answering, the wait would time out. readAll empties the buffer, so the answer is gathered
// on every poll.
TEST_F(WebServerTest, AConnectionThatAsksToCloseIsClosedOnceAnswered) {
    ASSERT_TRUE(Start());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write("GET /api/status HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    EXPECT_TRUE(WaitFor([&] {
        answer += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.left(40).toStdString();
}

// With a token required, every path, including unknown ones, gets the same 403 body, so paths
// cannot be told apart without it. A token differing only in its last digit, and an empty token,
// are refused too.
TEST_F(WebServerTest, OnTheNetworkEveryRequestWithoutTheTokenGets403AndNoData) {
    WebServerOptions options;
    options.TokenRequired = true;
    options.Token = kToken;
    ASSERT_TRUE(Start(options));
    FeedSnapshot snapshot;
    snapshot.Refresh = Refresh(204, RunState::Fin);
    server.SetSnapshot(snapshot);
    for (const QString& path : {QStringLiteral("/"), QStringLiteral("/api/status"), QStringLiteral("/api/results"),
                                QStringLiteral("/live.js"), QStringLiteral("/nothing"),
                                QStringLiteral("/api/status?token=0123456789abcdef0123456789abcde0"),
                                QStringLiteral("/?token=")}) {
        const auto a = Http(Url(path));
        EXPECT_EQ(a.status, 403) << path.toStdString();
        EXPECT_EQ(a.body, "403 Zugriff verweigert\n") << path.toStdString();
    }
    // Without a token, or with a wrong one, the live socket is closed before the upgrade. No
    // message reaches either client and neither is counted.
    LiveClient stranger(LiveUrl());
    LiveClient guesser(LiveUrl(QStringLiteral("?token=ffffffffffffffffffffffffffffffff")));
    EXPECT_TRUE(WaitFor([&] { return stranger.closed && guesser.closed; }));
    EXPECT_FALSE(stranger.connected) << "refused before the upgrade";
    EXPECT_TRUE(stranger.messages.empty());
    EXPECT_TRUE(guesser.messages.empty());
    EXPECT_EQ(server.ClientCount(), 0);

    // With the right token the page is served, and its own links carry the token, so the page's
    // further requests pass as well.
    const auto page = Http(Url("/?token=" + kToken));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("/scoreboard.js?token=" + kToken.toUtf8())) << "the page's links carry it";
    EXPECT_EQ(Http(Url("/api/status?token=" + kToken)).status, 200);
    LiveClient friendClient(LiveUrl("?token=" + kToken));
    EXPECT_FALSE(friendClient.WaitForType("snapshot").isEmpty());
}

// The squatter holds a free port, and `second` tries to take the next one; that can fail, hence
// the isListening check below. Starting at the squatter's port, the server moves upward within
// kWebPortTries.
TEST_F(WebServerTest, ATakenPortGivesTheNextFreeOneAndAFullRangeNone) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    QTcpServer second;
    second.listen(QHostAddress::LocalHost, squatter.serverPort() + 1);
    WebServerOptions options;
    options.FirstPort = squatter.serverPort();
    ASSERT_TRUE(Start(options));
    EXPECT_GT(port, squatter.serverPort());
    EXPECT_LT(port, squatter.serverPort() + kWebPortTries);
    EXPECT_EQ(Http(Url("/api/status")).status, 200);

    // The same range again, every port of it taken now (the first server holds one of them).
    options.Tries = 1;
    WebServer refused(inbox, 0);
    QString why;
    QObject::connect(&refused, &WebServer::StartFailed, [&](const QString& w) { why = w; });
    refused.Start(options);
    EXPECT_EQ(refused.Port(), 0);
    EXPECT_EQ(why, QStringLiteral("Port %1 ist belegt").arg(squatter.serverPort()));
    options.Tries = 2;
    if (second.isListening()) {
        refused.Start(options);
        EXPECT_EQ(why, QStringLiteral("Port %1 bis %2 belegt").arg(squatter.serverPort()).arg(squatter.serverPort() + 1));
    }
}

TEST_F(WebServerTest, AClientThatDoesNotReadIsCutOffAndTheOthersGoOn) {
    ASSERT_TRUE(Start());
    LiveClient reader(LiveUrl());
    ASSERT_FALSE(reader.WaitForType("snapshot").isEmpty());

    // The stalled client lives on a thread of its own, which stops reading once it is connected.
    QThread thread;
    thread.start();
    // A raw QWebSocket on its own thread, so that blocking that thread stops it reading while the
    // main event loop keeps serving the server and the reader.
    auto* stalled = new QWebSocket;
    stalled->moveToThread(&thread);
    QMetaObject::invokeMethod(stalled, [stalled, url = LiveUrl()] { stalled->open(QUrl(url)); });
    ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 2; }));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Blocks the thread's event loop until release, so the socket stops reading without closing.
    QMetaObject::invokeMethod(stalled, [released] { released.wait(); });

    // Results of 64 KiB each until the server lets the stalled client go (the kernel's socket
    // buffers take some megabytes first); bounded.
    const std::string bulk(64 * 1024, 'x');
    int sent = 0;
    // Stops as soon as the server drops the stalled client, or after 1000 results (about 64 MB).
    // processEvents lets the server write and the reader read between sends.
    while (server.ClientCount() == 2 && sent < 1000) {
        Publish(Result(static_cast<std::uint64_t>(sent), sent, bulk));
        ++sent;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    EXPECT_TRUE(WaitFor([&] { return server.ClientCount() == 1; })) << sent << " results sent";
    // The reading client got everything, the last result included.
    EXPECT_TRUE(WaitFor([&] {
        // The reader's last message is run `sent - 1`, so nothing it was owed was lost while the
        // other client was cut off.
        return !reader.messages.empty() && reader.messages.back().value("run").toInt() == sent - 1;
    })) << sent;
    EXPECT_FALSE(reader.closed);

    // Release must come first: the blocking delete runs on the stalled thread's loop and would
    // wait forever while that thread sits in released.wait().
    release.set_value();
    QMetaObject::invokeMethod(stalled, [stalled] { delete stalled; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

TEST_F(WebServerTest, AKeepAliveComesEveryIntervalWhenNothingElseHappens) {
    WebServerOptions options;
    options.KeepAliveMs = 50;
    ASSERT_TRUE(Start(options));
    LiveClient client(LiveUrl());
    ASSERT_FALSE(client.WaitForType("snapshot").isEmpty());
    // Searching from index 1 skips the snapshot; the equality below also shows the keep-alive is
    // exactly {"type": "alive"} and came second.
    EXPECT_FALSE(client.WaitForType("alive", 1).isEmpty());
    EXPECT_EQ(client.messages[1], QJsonObject({{"type", "alive"}}));
}

} // namespace
} // namespace qrt::web
