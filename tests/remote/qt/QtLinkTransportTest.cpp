// The program's transport over real sockets: a missing partner, the opened link and its values,
// the partner closing, error replies, nothing after Close, and the result server.

#include "remote/qt/QtLinkTransport.h"

#include <QLocalServer>
#include <QLocalSocket>

#include "LinkTestSupport.h"
#include "remote/qt/LinkServer.h"

namespace qrt::link {
namespace {

using test_remote::WaitFor;

// Each callback becomes one "<link> <event>" entry, so a whole sequence of events is checked with
// one comparison. A data entry keeps the value byte for byte, CR LF included.
struct RecordingEvents : LinkEvents {
    std::vector<std::string> log;
    void OnLinkOpened(int link) override { log.push_back(std::to_string(link) + " opened"); }
    void OnLinkData(int link, std::string_view value) override {
        log.push_back(std::to_string(link) + " data " + std::string(value));
    }
    void OnLinkUnreachable(int link) override { log.push_back(std::to_string(link) + " unreachable"); }
    void OnLinkClosed(int link) override { log.push_back(std::to_string(link) + " closed"); }
    void OnLinkError(int link) override { log.push_back(std::to_string(link) + " error"); }
};

// The partner serves topic "topic1" with the single item "item01" holding "A". It is not started
// in SetUp, so a test can first open links while there is no partner.
struct TransportTest : ::testing::Test {
    test_remote::ScopedRuntimeDir runtime;
    test_remote::MapSource partnerItems;
    std::unique_ptr<LinkServer> partner;
    RecordingEvents events;
    QtLinkTransport transport;

    // The events are attached before any Open, so every callback in a test reaches the log.
    void SetUp() override {
        test_remote::EnsureApplication();
        transport.SetEvents(&events);
        partnerItems.topic = "topic1";
        partnerItems.items = {{"item01", "A"}};
    }
    // Listen returns a failure value that is empty on success, hence ASSERT_FALSE. It listens as
    // "Partner", while the tests open "partner" or "PARTNER".
    void StartPartner() {
        partner = std::make_unique<LinkServer>(partnerItems);
        ASSERT_FALSE(partner->Listen(QStringLiteral("Partner")));
    }
    // LogHas waits for at least n entries, not exactly n. The tests then compare the whole log, so
    // an event that arrived early would still show.
    bool LogHas(std::size_t n) {
        return WaitFor([&] { return events.log.size() >= n; });
    }
};

// An unknown name, an empty name and a name containing path parts are all refused by Open's return
// value. The later link 1 works as a barrier: any event the failed opens queued would come before
// "1 opened".
TEST_F(TransportTest, NoPartnerFailsAtOnceWithoutEvents) {
    EXPECT_FALSE(transport.Open(0, {"partner", "topic1", "item01"}));
    EXPECT_FALSE(transport.Open(0, {"", "topic1", "item01"}));
    EXPECT_FALSE(transport.Open(0, {"../x", "topic1", "item01"}));
    // A link that a partner then answers: its events come after anything the failed opens queued.
    StartPartner();
    ASSERT_TRUE(transport.Open(1, {"partner", "topic1", "item01"}));
    ASSERT_TRUE(LogHas(2));
    EXPECT_EQ(events.log, (std::vector<std::string>{"1 opened", "1 data A"}));
}

TEST_F(TransportTest, OpenedLinkDeliversValuesUntilThePartnerCloses) {
    StartPartner();
    ASSERT_TRUE(transport.Open(1, {"PARTNER", "topic1", "item01"})); // names are not case-sensitive
    ASSERT_TRUE(LogHas(2));
    EXPECT_EQ(events.log, (std::vector<std::string>{"1 opened", "1 data A"}));
    // A value holding CR LF arrives whole, so a line break inside a value does not end the
    // message.
    partner->Publish(QStringLiteral("item01"), QStringLiteral("B\r\n"));
    ASSERT_TRUE(LogHas(3));
    EXPECT_EQ(events.log[2], "1 data B\r\n");
    // Destroying the server drops its connection, and the transport reports this as "closed" for
    // link 1.
    partner.reset();
    ASSERT_TRUE(LogHas(4));
    EXPECT_EQ(events.log[3], "1 closed");
}

// A wrong topic and a wrong item each give one "error" event, tagged with the link number that was
// passed to Open.
TEST_F(TransportTest, AWrongTopicOrItemIsALinkError) {
    StartPartner();
    ASSERT_TRUE(transport.Open(0, {"partner", "other", "item01"}));
    ASSERT_TRUE(LogHas(1));
    ASSERT_TRUE(transport.Open(2, {"partner", "topic1", "item99"}));
    ASSERT_TRUE(LogHas(2));
    // A good link last: nothing more of the two failed conversations may come before its events.
    ASSERT_TRUE(transport.Open(1, {"partner", "topic1", "item01"}));
    ASSERT_TRUE(LogHas(4));
    EXPECT_EQ(events.log, (std::vector<std::string>{"0 error", "2 error", "1 opened", "1 data A"}));
}

TEST_F(TransportTest, NothingArrivesAfterClose) {
    StartPartner();
    ASSERT_TRUE(transport.Open(0, {"partner", "topic1", "item01"}));
    transport.Close(0);
    ASSERT_TRUE(transport.Open(1, {"partner", "topic1", "item01"}));
    ASSERT_TRUE(transport.Open(1, {"partner", "topic1", "item01"})); // the first one is replaced
    ASSERT_TRUE(LogHas(2));
    partner->Publish(QStringLiteral("item01"), QStringLiteral("C"));
    ASSERT_TRUE(LogHas(3));
    // A further value on the same conversation: the closed and the replaced ones had theirs first.
    partner->Publish(QStringLiteral("item01"), QStringLiteral("D"));
    ASSERT_TRUE(LogHas(4));
    EXPECT_EQ(events.log, (std::vector<std::string>{"1 opened", "1 data A", "1 data C", "1 data D"}));
    // Only the last link 1 keeps a connection to the partner. The closed link 0 and the replaced
    // link 1 are gone from its side too.
    EXPECT_TRUE(WaitFor([&] { return partner->ConnectionCount() == 1; }));
}

TEST_F(TransportTest, APartnerThatHangsUpBeforeTheItemIsUnreachable) {
    // A server that takes the connection and closes it at once.
    partnerItems.topic = "topic1";
    StartPartner();
    // The real partner's path is where the transport looks for "partner". The server is destroyed
    // to free that path for the listener below.
    const QString path = partner->SocketPath();
    partner.reset();
    QLocalServer rude;
    ASSERT_TRUE(rude.listen(path));
    QObject::connect(&rude, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* s = rude.nextPendingConnection())
            s->abort();
    });
    // Open still succeeds here. Because the connection ends before any answer comes, the outcome
    // is "unreachable", not "closed".
    ASSERT_TRUE(transport.Open(0, {"partner", "topic1", "item01"}));
    ASSERT_TRUE(LogHas(1));
    EXPECT_EQ(events.log, (std::vector<std::string>{"0 unreachable"}));
}

// The connect and advise lines go out in one write. The server answers "connected" and then the
// item's current value, and each ItemWritten is pushed to the advised partner. Keys appear in
// alphabetical order.
TEST_F(TransportTest, TheResultServerSendsEveryWriteToAdvisedPartners) {
    test_remote::MapSource results;
    results.items = {{"trans13", "nul"}};
    // Serve returns an error that is empty on success.
    ASSERT_FALSE(transport.Serve("qrt701", results));
    ASSERT_NE(transport.Server(), nullptr);
    test_remote::RawPartner p;
    ASSERT_TRUE(p.Connect(transport.Server()->SocketPath()));
    p.Send("{\"op\":\"connect\",\"topic\":\"source\"}\n{\"op\":\"advise\",\"item\":\"trans13\"}\n");
    EXPECT_EQ(p.ReadLine(), "{\"op\":\"connected\",\"topic\":\"source\"}");
    EXPECT_EQ(p.ReadLine(), "{\"item\":\"trans13\",\"op\":\"data\",\"value\":\"nul\"}");
    transport.ItemWritten("trans13", "run");
    EXPECT_EQ(p.ReadLine(), "{\"item\":\"trans13\",\"op\":\"data\",\"value\":\"run\"}");

    QtLinkTransport second;
    // The same name in other letter case is refused while the first server runs: server names are
    // compared without regard to case.
    const auto error = second.Serve("QRT701", results);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("schon"), std::string::npos);
    // StopServing drops the connected partner, which sees its socket close.
    transport.StopServing();
    EXPECT_TRUE(p.WaitClosed());
}

} // namespace
} // namespace qrt::link
