// The scoreboard as the program composes it: the feed's events reach a browser through the server's
// own thread, "Anzeige im Netz" restarts it with the token at once and stores the choice, and the
// token is made once and kept.

#include "web/qt/WebService.h"

#include <map>

#include "WebTestSupport.h"

namespace qrt::web {
namespace {

using test::FreePort;
using test::Http;
using test::LiveClient;
using test::WaitFor;

// The store callback records each key and value the service saves in `stored`, so tests can read
// back what would persist.
struct WebServiceTest : ::testing::Test {
    void SetUp() override { test::EnsureApplication(); }

    std::unique_ptr<WebService> Make(WebConfig config) {
        // Each service gets a just-free port, so tests never share one.
        config.Port = FreePort();
        // Open to the network on the loopback address only: tests listen nowhere else.
        config.LanAddress = "127.0.0.1";
        auto web = std::make_unique<WebService>(feed, config, [this](std::string_view key, std::string_view value) {
            stored[std::string(key)] = std::string(value);
        });
        // Whatever address the service picks, including for network mode, the server is moved onto
        // loopback before it listens.
        web->SetServerOptions([](WebServerOptions& o) {
            if (o.Address != QHostAddress(QHostAddress::LocalHost))
                o.Address = QHostAddress(QHostAddress::LocalHost);
        });
        return web;
    }

    LiveFeed feed;
    std::map<std::string, std::string> stored;
};

// The refresh is published before Start, yet it appears in the first snapshot: the service takes
// the feed's current picture when it starts.
TEST_F(WebServiceTest, TheFeedsEventsReachABrowserThroughTheServersThread) {
    auto web = Make({});
    FeedRefresh idle;
    idle.Phase = RunState::Nul;
    idle.Digits = "    0.00";
    feed.PublishRefresh(idle);
    web->Start("");
    ASSERT_TRUE(WaitFor([&] { return web->Listening(); }));
    EXPECT_EQ(web->Url(), QStringLiteral("http://127.0.0.1:%1/").arg(web->Port()));
    // Starting subscribes the service to the feed exactly once.
    EXPECT_EQ(feed.SubscriberCount(), 1u);

    LiveClient client(web->Url().replace("http://", "ws://") + "api/live");
    EXPECT_EQ(client.WaitForType("snapshot")["time"].toObject()["digits"].toString(), "    0.00");
    EXPECT_TRUE(WaitFor([&] { return web->Clients() == 1; }));

    FeedRefresh running = idle;
    running.Phase = RunState::Run;
    running.RunTime = 50;
    running.Digits = "    0.5 ";
    feed.PublishRefresh(running);
    // The identical second refresh must not produce a second time message; the count below checks
    // this once the snapshot, time and result have all arrived.
    feed.PublishRefresh(running); // the same picture again: nothing new goes out
    FeedResult result;
    result.EndTime = 204;
    result.Text = "ANNA";
    feed.PublishResult(result);
    EXPECT_EQ(client.WaitForType("time")["digits"].toString(), "    0.5 ");
    EXPECT_EQ(client.WaitForType("result")["text"].toString(), "ANNA");
    EXPECT_TRUE(WaitFor([&] { return client.messages.size() >= 3; }));
    int times = 0;
    for (const auto& m : client.messages)
        times += m.value("type").toString() == "time";
    EXPECT_EQ(times, 1);

    // Destroying the service removes its subscription.
    web.reset();
    EXPECT_EQ(feed.SubscriberCount(), 0u) << "gone with the service";
}

TEST_F(WebServiceTest, OnTheNetworkAtOnceWithTheTokenMadeOnceAndStored) {
    auto web = Make({});
    web->Start("");
    ASSERT_TRUE(WaitFor([&] { return web->Listening(); }));
    LiveClient before(web->Url().replace("http://", "ws://") + "api/live");
    ASSERT_FALSE(before.WaitForType("snapshot").isEmpty());

    // Turning network mode on stores "1" and a freshly made, well-formed token, restarts the
    // server and closes the clients already connected.
    web->SetLan(true);
    EXPECT_EQ(stored["WebLan"], "1");
    ASSERT_TRUE(IsWellFormedToken(stored["WebToken"]));
    const std::string token = stored["WebToken"];
    ASSERT_TRUE(WaitFor([&] { return web->Listening(); }));
    EXPECT_TRUE(WaitFor([&] { return before.closed; })) << "the old clients reconnect to the new server";
    const QString url = web->Url();
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:%1/?token=%2").arg(web->Port()).arg(QString::fromStdString(token)));
    EXPECT_EQ(Http(url).status, 200);
    // After the restart the URL carries ?token=, and the same address without it is refused.
    EXPECT_EQ(Http(QStringLiteral("http://127.0.0.1:%1/").arg(web->Port())).status, 403);

    // Off and on again: the same token.
    web->SetLan(false);
    // Turning it off stores "0" and restarts without a token; turning it on again reuses the
    // stored token rather than making a new one.
    EXPECT_EQ(stored["WebLan"], "0");
    ASSERT_TRUE(WaitFor([&] { return web->Listening() && !web->Url().contains("token"); }));
    EXPECT_EQ(Http(web->Url()).status, 200);
    web->SetLan(true);
    EXPECT_EQ(stored["WebToken"], token);
    ASSERT_TRUE(WaitFor([&] { return web->Listening() && web->Url().contains("token"); }));
}

TEST_F(WebServiceTest, PortZeroMeansNoServerAndNoSubscription) {
    WebConfig config;
    // The service accepts a null store callback. Port 0 below means it stays disabled: no
    // subscription and an empty Url.
    auto web = std::make_unique<WebService>(feed, config, nullptr);
    config.Port = 0;
    web = std::make_unique<WebService>(feed, config, nullptr);
    web->Start("");
    EXPECT_FALSE(web->Enabled());
    EXPECT_EQ(feed.SubscriberCount(), 0u);
    EXPECT_TRUE(web->Url().isEmpty());
}

} // namespace
} // namespace qrt::web
