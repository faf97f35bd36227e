// The publisher against a real mosquitto: what a subscriber receives, a broker that goes away in the
// middle of a session, a restart of the program with results the broker never acknowledged, and
// every way a connection can fail, each with its status text and without a hang.

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <map>

#include <QJsonDocument>
#include <QJsonObject>

#include "mqtt/MqttTestSupport.h"
#include "mqtt/ResultOutbox.h"
#include "mqtt/qt/MqttPublisher.h"

namespace qrt::mqtt {
namespace {

using namespace qrt::mqtt_test;

// The broker tests' total time, printed once at the end.
struct BrokerTime : ::testing::Environment {
    // The start time is taken when the environment object is built, which is before the first test
    // runs.
    Clock::time_point start = Clock::now();
    void TearDown() override {
        std::printf("broker tests: %.2f s in all\n", std::chrono::duration<double>(Clock::now() - start).count());
    }
};
// Registration happens at namespace scope; googletest owns the environment, and the pointer is
// only kept so the call runs.
const auto* const kBrokerTime = ::testing::AddGlobalTestEnvironment(new BrokerTime);

// The number n drives every field: n=2 gives run 2, id "rec-2" and end time 200, both as a number
// and as the text field.
FeedResult Saved(int n) {
    FeedResult r;
    r.Kind = FeedResultKind::Saved;
    r.Saved = true;
    r.Run = static_cast<std::uint64_t>(n);
    r.RecordId = "rec-" + std::to_string(n);
    r.EndTime = 100 * n;
    r.Fields[kFieldEndTime] = std::to_string(100 * n);
    r.Text = "L" + std::to_string(n);
    return r;
}

// Invalid JSON yields an empty object, so a later field check fails instead of throwing.
QJsonObject Json(const std::string& payload) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(payload)).object();
}

struct PublisherTest : ::testing::Test {
    fs::path dir;
    // The publisher reports statuses through StatusChanged, possibly from its own thread, so
    // statuses is read and written only under this mutex.
    std::mutex mutex;
    std::vector<MqttStatus> statuses;

    PublisherTest() {
        std::string pattern = (fs::temp_directory_path() / "qrt701-mqtt-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        // The export folder is where the publisher keeps its outbox; the last test reads it from
        // there.
        fs::create_directories(dir / "export");
    }
    ~PublisherTest() override { fs::remove_all(dir); }

    // The short timeout and the retry delays of 100 to 400 ms let reconnects finish within the
    // tests' wait deadlines.
    PublisherOptions Options(const std::string& host, int port) {
        PublisherOptions o;
        o.Config.Host = host;
        o.Config.Port = port;
        o.Config.TimeoutSeconds = 2;
        o.Station = "bahn1";
        o.Folder = (dir / "export").string();
        o.RetryMin = std::chrono::milliseconds(100);
        o.RetryMax = std::chrono::milliseconds(400);
        o.StatusChanged = [this](const MqttStatus& s) {
            std::lock_guard lock(mutex);
            statuses.push_back(s);
        };
        return o;
    }
    // Before the first report, an empty status is returned.
    MqttStatus Last() {
        std::lock_guard lock(mutex);
        return statuses.empty() ? MqttStatus{} : statuses.back();
    }
    // Only the newest status is polled, so a phase that is passed through quickly can be missed.
    bool WaitPhase(LinkPhase phase, double seconds = 5) {
        return WaitUntil([&] { return Last().Phase == phase; }, seconds);
    }
    // Every recorded status as text, one per line, for failure messages.
    std::string Transcript() {
        std::lock_guard lock(mutex);
        std::string all;
        for (const auto& s : statuses)
            all += "  | " + StatusText(s) + "\n";
        return all;
    }
};

TEST_F(PublisherTest, StatusResultsAndPresenceReachASubscriber) {
    Broker broker(dir, MOSQUITTO_BIN);
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Subscriber sub(broker.Port());
    ASSERT_TRUE(sub.WaitSubscribed());
    {
        MqttPublisher publisher(Options("127.0.0.1", broker.Port()));
        ASSERT_TRUE(WaitPhase(LinkPhase::Connected)) << Transcript();
        EXPECT_EQ(StatusText(Last()), "MQTT: verbunden");
        FeedRefresh refresh;
        refresh.Phase = RunState::Run;
        // The refresh's name text is the value the status snapshot carries as time.text further
        // down.
        refresh.Digits = "    1.2 ";
        refresh.NameText = "ANNA";
        publisher.OnRefresh(refresh);
        publisher.OnResult(Saved(1));
        publisher.OnResult(Saved(2));
        // Both results must arrive before any field is inspected; the numbers are the outbox
        // numbers 1 and 2.
        ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() == 2; }));
        EXPECT_EQ(sub.ResultSeqs(), (std::vector<int>{1, 2}));
        const QJsonObject result = Json(sub.On("/result")[0].Payload);
        // The topic is built from the station name set in Options.
        EXPECT_EQ(sub.On("/result")[0].Topic, "qrt701/bahn1/result");
        EXPECT_EQ(result["type"].toString(), "result");
        EXPECT_EQ(result["kind"].toString(), "saved");
        EXPECT_EQ(result["id"].toString(), "rec-1");
        EXPECT_EQ(result["station"].toString(), "bahn1");
        EXPECT_EQ(result["endTime"].toInt(), 100);
        // The status is sent behind the results, so the test waits for it and takes the newest
        // one.
        ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return !s.On("/status").empty(); }));
        const QJsonObject status = Json(sub.On("/status").back().Payload);
        EXPECT_EQ(status["type"].toString(), "snapshot");
        EXPECT_EQ(status["station"].toString(), "bahn1");
        EXPECT_EQ(status["time"].toObject()["phase"].toString(), "run");
        EXPECT_EQ(status["time"].toObject()["text"].toString(), "ANNA");
        ASSERT_FALSE(sub.On("/online").empty());
        EXPECT_TRUE(Json(sub.On("/online")[0].Payload)["online"].toBool());
    }
    // A clean end says so.
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) {
        // Destroying the publisher publishes online false as its last presence message.
        return !s.On("/online").empty() && !Json(s.On("/online").back().Payload)["online"].toBool();
    }));
    // A newcomer finds the status and the presence retained.
    Subscriber late(broker.Port());
    // A subscriber that connects later receives the retained status and presence, but no result.
    ASSERT_TRUE(late.WaitFor([](const Subscriber& s) { return !s.On("/status").empty() && !s.On("/online").empty(); }));
    EXPECT_TRUE(late.On("/status")[0].Retained);
    EXPECT_TRUE(late.On("/result").empty()) << "results are not retained";
}

TEST_F(PublisherTest, ABrokerAwayInTheMiddleOfASessionGetsEveryResultOnceInOrder) {
    // The broker keeps the subscriber's session over its restart, so the subscriber misses nothing
    // while it reconnects itself.
    Broker broker(dir, MOSQUITTO_BIN,
                  "allow_anonymous true\npersistence true\nqueue_qos0_messages true\npersistence_location " +
                      (dir / "").string() + "\n");
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Subscriber sub(broker.Port(), true);
    ASSERT_TRUE(sub.WaitSubscribed());
    MqttPublisher publisher(Options("127.0.0.1", broker.Port()));
    ASSERT_TRUE(WaitPhase(LinkPhase::Connected)) << Transcript();
    for (int n = 1; n <= 3; ++n)
        publisher.OnResult(Saved(n));
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() == 3; }));
    // All three results are acknowledged before the broker stops, so none of them has to be sent
    // again.
    ASSERT_TRUE(WaitUntil([&] { return Last().Waiting == 0; }, 5)) << "acknowledged before the broker goes";

    broker.Stop();
    ASSERT_TRUE(WaitUntil([&] { return Last().Phase != LinkPhase::Connected; }, 5)) << Transcript();
    for (int n = 4; n <= 6; ++n)
        publisher.OnResult(Saved(n));
    // While the broker is gone, the three new results wait, and Waiting counts them.
    ASSERT_TRUE(WaitUntil([&] { return Last().Waiting == 3; }, 5)) << Transcript();
    EXPECT_EQ(StatusText(Last()), "MQTT: getrennt (3 Ergebnisse warten)") << Transcript();

    ASSERT_TRUE(broker.Start()) << broker.Log();
    // Ten seconds allow for the broker's start and the publisher's retry delays of up to 400 ms.
    ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() >= 6; }, 10)) << Transcript();
    ASSERT_TRUE(WaitUntil([&] { return Last().Phase == LinkPhase::Connected && Last().Waiting == 0; }, 5));
    // The exact list proves each result arrived once and in order across the broker's restart.
    EXPECT_EQ(sub.ResultSeqs(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(PublisherTest, ResultsTheBrokerNeverAcknowledgedGoAfterARestartUnderTheirNumbers) {
    // Nothing listens on this port, so connecting is refused and the phase becomes Unreachable.
    const int port = FreeLoopbackPort(); // no broker there yet
    {
        MqttPublisher first(Options("127.0.0.1", port));
        first.OnResult(Saved(1));
        first.OnResult(Saved(2));
        ASSERT_TRUE(WaitUntil([&] { return Last().Waiting == 2; }, 5)) << Transcript();
        EXPECT_EQ(Last().Phase, LinkPhase::Unreachable);
        // The place text is host:port, followed by the count of waiting results.
        EXPECT_EQ(StatusText(Last()), "MQTT: Broker 127.0.0.1:" + std::to_string(port) +
                                          " nicht erreichbar (2 Ergebnisse warten)");
    }
    Broker broker(dir, MOSQUITTO_BIN);
    ASSERT_TRUE(broker.Start()) << broker.Log();
    Subscriber sub(broker.Port());
    ASSERT_TRUE(sub.WaitSubscribed());
    {
        // This publisher reads the outbox the first one left in the same export folder, and sends
        // 1 and 2 under their stored numbers.
        MqttPublisher second(Options("127.0.0.1", broker.Port()));
        ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() == 2; })) << Transcript();
        EXPECT_EQ(Json(sub.On("/result")[1].Payload)["id"].toString(), "rec-2");
        second.OnResult(Saved(2)); // the same result met again keeps its number: not sent again
        second.OnResult(Saved(3));
        ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() == 3; }));
        // Waiting at 0 means 3 was acknowledged, so the next publisher finds nothing left to send.
        ASSERT_TRUE(WaitUntil([&] { return Last().Phase == LinkPhase::Connected && Last().Waiting == 0; }, 5));
    }
    {
        // The third publisher starts with everything acknowledged, so only 4 is new.
        MqttPublisher third(Options("127.0.0.1", broker.Port()));
        ASSERT_TRUE(WaitPhase(LinkPhase::Connected)) << Transcript();
        third.OnResult(Saved(4));
        ASSERT_TRUE(sub.WaitFor([](const Subscriber& s) { return s.ResultSeqs().size() >= 4; }));
    }
    EXPECT_EQ(sub.ResultSeqs(), (std::vector<int>{1, 2, 3, 4})) << "acknowledged results are not sent again";
}

// Every failure ends in a clear status within the deadline; the publisher never hangs.
TEST_F(PublisherTest, FailuresGiveAClearStatusAndNoHang) {
    TestCertificates certs(dir, OPENSSL_BIN);
    ASSERT_TRUE(certs.Made);
    const fs::path passwords = dir / "passwords";
    // mosquitto_passwd creates (-c) the broker's password file in batch mode (-b) with the user
    // zeit and the password in the right file.
    ASSERT_EQ(Shell(std::string(MOSQUITTO_PASSWD_BIN) + " -c -b '" + passwords.string() + "' zeit richtig"), 0);
    ::chmod(passwords.c_str(), 0600);
    // Writes a password file and sets its mode; 0644 lets others read it, which gives
    // PasswordOpen.
    auto secret = [&](const std::string& name, const std::string& text, mode_t mode) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        ::chmod(p.c_str(), mode);
        return p.string();
    };
    const std::string right = secret("right", "richtig\n", 0600);
    const std::string wrong = secret("wrong", "falsch\n", 0600);
    const std::string open = secret("open", "richtig\n", 0644);

    fs::create_directories(dir / "login");
    // Anonymous clients are refused, so only the user in the password file gets in.
    Broker login(dir / "login", MOSQUITTO_BIN, "allow_anonymous false\npassword_file " + passwords.string() + "\n");
    ASSERT_TRUE(login.Start()) << login.Log();
    fs::create_directories(dir / "tls");
    // The TLS broker presents a server certificate; a client that checks it against the other CA,
    // or against a host name the certificate lacks, fails.
    Broker tls(dir / "tls", MOSQUITTO_BIN,
               "allow_anonymous true\ncafile " + certs.BrokerCa.string() + "\ncertfile " + certs.ServerCert.string() +
                   "\nkeyfile " + certs.ServerKey.string() + "\n");
    ASSERT_TRUE(tls.Start()) << tls.Log();
    SilentListener silent;

    struct Case {
        const char* what;
        std::function<void(PublisherOptions&)> setup;
        LinkPhase phase;
    };
    const std::vector<Case> cases = {
        {"right password", [&](auto& o) { o.Config.Port = login.Port(); o.Config.User = "zeit"; o.Config.PasswordFile = right; },
         LinkPhase::Connected},
        {"wrong password", [&](auto& o) { o.Config.Port = login.Port(); o.Config.User = "zeit"; o.Config.PasswordFile = wrong; },
         LinkPhase::LoginRefused},
        {"password file others may read",
         [&](auto& o) { o.Config.Port = login.Port(); o.Config.User = "zeit"; o.Config.PasswordFile = open; },
         LinkPhase::PasswordOpen},
        {"TLS with the broker's CA",
         [&](auto& o) { o.Config.Host = "localhost"; o.Config.Port = tls.Port(); o.Config.CaFile = certs.BrokerCa.string(); },
         LinkPhase::Connected},
        {"TLS with another CA",
         [&](auto& o) { o.Config.Host = "localhost"; o.Config.Port = tls.Port(); o.Config.CaFile = certs.OtherCa.string(); },
         LinkPhase::TlsFailed},
        {"TLS to a name the certificate does not hold",
         [&](auto& o) { o.Config.Port = tls.Port(); o.Config.CaFile = certs.BrokerCa.string(); },
         LinkPhase::TlsFailed},
        {"nothing listens", [&](auto& o) { o.Config.Port = FreeLoopbackPort(); }, LinkPhase::Unreachable},
        {"unknown host", [&](auto& o) { o.Config.Host = "no-such-broker.invalid"; }, LinkPhase::UnknownHost},
        {"takes the connection, never answers",
         [&](auto& o) { o.Config.Port = silent.Port(); o.Config.TimeoutSeconds = 1; }, LinkPhase::NoAnswer},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard lock(mutex);
            // Earlier cases' statuses are cleared so that WaitPhase sees only this publisher's.
            statuses.clear();
        }
        // Each setup replaces port 1 except the unknown-host case, where the name lookup fails
        // before any connection.
        PublisherOptions o = Options("127.0.0.1", 1);
        c.setup(o);
        const auto started = Clock::now();
        MqttPublisher publisher(std::move(o));
        // An empty refresh gives the publisher a status to send once it connects.
        publisher.OnRefresh(FeedRefresh{});
        EXPECT_TRUE(WaitPhase(c.phase, 8)) << c.what << "\n" << Transcript();
        const std::string text = StatusText(Last());
        // Each case's outcome and the time it took are printed, to show that none came near the
        // deadline.
        std::printf("  %-45s %s (%.2f s)\n", c.what, text.c_str(),
                    std::chrono::duration<double>(Clock::now() - started).count());
    }
}

// A name lookup that hangs holds only the publisher's thread: the feed's calls return, the status
// says what is going on, and the end does not wait for the lookup.
TEST_F(PublisherTest, AHangingLookupHoldsOnlyThePublishersThread) {
    auto release = std::make_shared<std::promise<void>>();
    // The future is shared so the copied lambda can wait on it while the test holds the promise.
    auto released = release->get_future().share();
    auto entered = std::make_shared<std::atomic<bool>>(false);
    PublisherOptions o = Options("broker.example", 1883);
    o.StopGrace = std::chrono::milliseconds(200);
    // The Connect hook stands in for the library's connect. It blocks the publisher's thread until
    // released, then returns an address-lookup error.
    o.Connect = [released, entered](mosquitto*, const std::string&, int, int) {
        *entered = true;
        released.wait(); // as getaddrinfo on a resolver that does not answer
        return MOSQ_ERR_EAI;
    };
    auto publisher = std::make_unique<MqttPublisher>(std::move(o));
    // Waits until the publisher's thread is inside the blocked lookup before loading the publisher
    // from the test thread.
    ASSERT_TRUE(WaitUntil([&] { return entered->load(); }, 5));
    // A thousand refreshes and a result must all return while the publisher's thread is stuck.
    for (int i = 0; i < 1000; ++i)
        publisher->OnRefresh(FeedRefresh{});
    publisher->OnResult(Saved(1));
    // Status can be read from the test thread and still says it is connecting to the host and
    // port.
    EXPECT_EQ(StatusText(publisher->Status()), "MQTT: verbinde mit broker.example:1883");
    const auto before = Clock::now();
    // Stop returns a future that becomes ready when the publisher's thread really ends; it stays
    // pending while the hook blocks.
    std::shared_future<void> done = publisher->Stop(true);
    EXPECT_EQ(done.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "still in the lookup";
    // Destroying the publisher returns after the 200 ms StopGrace instead of waiting for the
    // lookup.
    publisher.reset();
    const double waited = std::chrono::duration<double>(Clock::now() - before).count();
    EXPECT_LT(waited, 5.0) << "the end waited for the lookup";
    // Only after the release can the thread finish, and the future becomes ready.
    release->set_value();
    EXPECT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The result handed over before the end is in the store for the next start.
    std::ifstream store(dir / "export" / OutboxFileNameFor(LocalJournalTime(std::chrono::system_clock::now())));
    std::string text((std::istreambuf_iterator<char>(store)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("rec-1"), std::string::npos);
}

} // namespace
} // namespace qrt::mqtt
