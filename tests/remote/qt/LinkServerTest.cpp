// The link server over real local sockets: the protocol, bad input answered and closed, a partner
// that never reads dropped while the others go on, the connection cap, one live server per name,
// stale sockets, the private folder and partners of another user.

#include "remote/qt/LinkServer.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <QFile>
#include <QFileInfo>

#include "LinkTestSupport.h"
#include "remote/qt/LinkSocketPath.h"

namespace qrt::link {
namespace {

using test_remote::RawPartner;
using test_remote::WaitFor;

// Requests end with a newline; the expected replies below have none, since ReadLine strips it.
const std::string kConnect = "{\"op\":\"connect\",\"topic\":\"source\"}\n";

std::string Advise(const std::string& item) {
    return "{\"op\":\"advise\",\"item\":\"" + item + "\"}\n";
}
std::string Request(const std::string& item) {
    return "{\"op\":\"request\",\"item\":\"" + item + "\"}\n";
}
// The expected replies have their keys in alphabetical order, so the server's output must be
// written that way.
std::string Data(const std::string& item, const std::string& value) {
    return "{\"item\":\"" + item + "\",\"op\":\"data\",\"value\":\"" + value + "\"}";
}
std::string Error(const std::string& code) {
    return "{\"code\":\"" + code + "\",\"op\":\"error\"}";
}

struct LinkServerTest : ::testing::Test {
    test_remote::ScopedRuntimeDir runtime;
    test_remote::MapSource items;
    std::unique_ptr<LinkServer> server;

    void SetUp() override {
        test_remote::EnsureApplication();
        items.items = {{"trans13", "nul"}, {"trans14", "000000"}};
        // The server is built on items; the test that adds "big" after this point expects that
        // item to be served.
        server = std::make_unique<LinkServer>(items);
    }
    void Listen() {
        // Mixed case on purpose: the socket is expected under "qrt701test".
        const auto error = server->Listen(QStringLiteral("QRT701Test"));
        ASSERT_FALSE(error) << error->toStdString();
    }
    // A partner connected to the topic.
    void Join(RawPartner& p) {
        ASSERT_TRUE(p.Connect(server->SocketPath()));
        ASSERT_TRUE(p.Send(kConnect));
        // Each connect is answered by "connected" with the topic.
        ASSERT_EQ(p.ReadLine(), "{\"op\":\"connected\",\"topic\":\"source\"}");
    }
};

TEST_F(LinkServerTest, SocketLivesInAUserOnlyFolderUnderTheLowerCaseName) {
    Listen();
    EXPECT_EQ(server->SocketPath(), runtime.LinkDir() + QStringLiteral("/qrt701test"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(runtime.LinkDir()).constData(), &st), 0);
    // Only the owner may enter the link folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    server->Close();
    // Close removes the socket file as well.
    EXPECT_FALSE(QFileInfo::exists(runtime.LinkDir() + QStringLiteral("/qrt701test")));
}

TEST_F(LinkServerTest, ConnectRequestAdviseUnadvise) {
    Listen();
    RawPartner early;
    ASSERT_TRUE(early.Connect(server->SocketPath()));
    early.Send(Request("trans13"));
    // Any request before a successful connect is answered with "no-topic".
    EXPECT_EQ(early.ReadLine(), Error("no-topic")); // nothing before a topic
    // A topic other than the source's is refused the same way.
    early.Send("{\"op\":\"connect\",\"topic\":\"andere\"}\n");
    EXPECT_EQ(early.ReadLine(), Error("no-topic"));

    RawPartner p;
    Join(p);
    p.Send(Request("trans13"));
    EXPECT_EQ(p.ReadLine(), Data("trans13", "nul"));
    p.Send(Request("trans99"));
    // An unknown item's error carries the item's name.
    EXPECT_EQ(p.ReadLine(), "{\"code\":\"no-item\",\"item\":\"trans99\",\"op\":\"error\"}");
    p.Send(Advise("trans14"));
    EXPECT_EQ(p.ReadLine(), Data("trans14", "000000")); // the current value at once
    server->Publish(QStringLiteral("trans14"), QStringLiteral("000010"));
    // Only advised items are sent, and each publish is sent even when the value has not changed;
    // so exactly the two "000010" lines follow.
    server->Publish(QStringLiteral("trans13"), QStringLiteral("run"));    // not advised
    server->Publish(QStringLiteral("trans14"), QStringLiteral("000010")); // every write
    EXPECT_EQ(p.ReadLine(), Data("trans14", "000010"));
    EXPECT_EQ(p.ReadLine(), Data("trans14", "000010"));
    // Unadvise gets no reply of its own, so the next line read must be the answer to the request.
    p.Send("\r\n   \n{\"op\":\"unadvise\",\"item\":\"trans14\"}\n"); // blank lines are ignored
    p.Send(Request("trans13"));
    EXPECT_EQ(p.ReadLine(), Data("trans13", "nul"));
    server->Publish(QStringLiteral("trans14"), QStringLiteral("000020"));
    p.Send(Request("trans13"));
    EXPECT_EQ(p.ReadLine(), Data("trans13", "nul")); // no update came in between
    // Unlike the bad input below, these errors leave the connection open.
    EXPECT_FALSE(early.WaitClosed(50));              // errors of this kind keep the connection
}

struct BadInputCase {
    const char* name;
    std::string bytes;
    std::string code;
};

TEST_F(LinkServerTest, BadInputIsAnsweredWithAnErrorAndTheConnectionClosed) {
    Listen();
    // The first case has 70 KiB with no newline at all, so the length limit must hold before a
    // line ends.
    const BadInputCase cases[] = {
        {"oversized unfinished line", std::string(70 * 1024, 'x'), "line-too-long"},
        {"oversized line", "{\"op\":\"request\",\"item\":\"" + std::string(65 * 1024, 'a') + "\"}\n",
         "line-too-long"},
        {"malformed json", "{\"op\":\"connect\",\n", "malformed"},
        {"not an object", "[\"connect\"]\n", "malformed"},
        {"unknown op", "{\"op\":\"subscribe\",\"item\":\"trans13\"}\n", "unknown-op"},
        {"a reply sent to the server", Data("trans13", "x") + "\n", "unknown-op"},
        {"missing field", "{\"op\":\"advise\"}\n", "bad-message"},
    };
    // Advised before the bad partners come and go, to prove they do not disturb it.
    RawPartner bystander;
    Join(bystander);
    bystander.Send(Advise("trans13"));
    ASSERT_EQ(bystander.ReadLine(), Data("trans13", "nul"));
    for (const auto& c : cases) {
        // Names the case in any failure message.
        SCOPED_TRACE(c.name);
        RawPartner p;
        Join(p);
        p.Send(c.bytes);
        EXPECT_EQ(p.ReadLine(), Error(c.code));
        // Each bad partner gets its error and is then closed.
        EXPECT_TRUE(p.WaitClosed());
    }
    // All bad partners are gone, only the bystander remains, and it still gets updates.
    EXPECT_TRUE(WaitFor([&] { return server->ConnectionCount() == 1; }));
    server->Publish(QStringLiteral("trans13"), QStringLiteral("run"));
    EXPECT_EQ(bystander.ReadLine(), Data("trans13", "run"));
}

TEST_F(LinkServerTest, APartnerThatNeverReadsIsDroppedPastOneMebibyteWhileOthersGoOn) {
    items.items["big"] = "";
    Listen();
    RawPartner slow;
    Join(slow);
    // A small receive buffer lets unread data pile up on the server's side instead of in the
    // kernel.
    slow.ShrinkReceiveBuffer();
    slow.Send(Advise("big"));
    ASSERT_EQ(slow.ReadLine(), Data("big", "")); // from here on it reads nothing
    RawPartner reader;
    Join(reader);
    reader.Send(Advise("big"));
    ASSERT_EQ(reader.ReadLine(), Data("big", ""));
    ASSERT_EQ(server->ConnectionCount(), 2);

    const std::string value(60 * 1024, 'v');
    // 40 updates of 60 KiB are 2400 KiB per partner, well past the 1024 KiB in the test's name.
    const int updates = 40; // 2.4 MB to each partner
    int received = 0;
    for (int i = 0; i < updates; ++i) {
        server->Publish(QStringLiteral("big"), QString::fromStdString(value));
        // Falling behind, the reader waits up to 5 s for a line; otherwise it takes only what is
        // there within 1 ms. This way the reader keeps up, and only the slow partner piles data
        // up.
        while (auto line = reader.ReadLine(received < i ? 5000 : 1))
            ++received;
    }
    // Takes the updates still on their way after the last publish.
    while (received < updates && reader.ReadLine())
        ++received;
    EXPECT_EQ(received, updates);
    // The slow partner is dropped and the reader stays.
    EXPECT_TRUE(WaitFor([&] { return server->ConnectionCount() == 1; }));
    EXPECT_TRUE(slow.WaitClosed()); // what the kernel held, then the end
}

TEST_F(LinkServerTest, AFloodOfConnectionsIsCappedAtSixtyFour) {
    // Longer than the test runs, so no silent connection is dropped for timing out.
    server->SetConnectTimeout(60000); // the silent crowd keeps its places for the whole test
    Listen();
    RawPartner watcher;
    Join(watcher);
    watcher.Send(Advise("trans14"));
    ASSERT_EQ(watcher.ReadLine(), Data("trans14", "000000"));

    std::vector<std::unique_ptr<RawPartner>> crowd;
    // From 1 up to the cap, so that with the watcher there are exactly kMaxLinkConnections
    // connections.
    for (int i = 1; i < kMaxLinkConnections; ++i) {
        crowd.push_back(std::make_unique<RawPartner>());
        ASSERT_TRUE(crowd.back()->Connect(server->SocketPath())) << i;
    }
    ASSERT_TRUE(WaitFor([&] { return server->ConnectionCount() == kMaxLinkConnections; }));
    // Past the cap, a new connection is told "busy" and closed, and the count stays at the cap.
    for (int i = 0; i < 6; ++i) {
        RawPartner extra;
        ASSERT_TRUE(extra.Connect(server->SocketPath()));
        EXPECT_EQ(extra.ReadLine(), Error("busy"));
        EXPECT_TRUE(extra.WaitClosed());
    }
    EXPECT_EQ(server->ConnectionCount(), kMaxLinkConnections);
    server->Publish(QStringLiteral("trans14"), QStringLiteral("000130"));
    // The watcher still gets updates while the server is full.
    EXPECT_EQ(watcher.ReadLine(), Data("trans14", "000130")); // the timing goes on

    // Destroying the last partner closes its socket, which frees a place for late to join.
    crowd.pop_back();
    ASSERT_TRUE(WaitFor([&] { return server->ConnectionCount() == kMaxLinkConnections - 1; }));
    RawPartner late;
    Join(late);
}

// Connections that never speak: each is told "timeout" and dropped once its time to connect has
// passed, so the places are free again for later partners; a partner that did connect stays.
TEST_F(LinkServerTest, ConnectionsThatNeverConnectAreDroppedAndFreeTheirPlaces) {
    // 300 ms before a silent connection is dropped.
    server->SetConnectTimeout(300); // the program's 5 s, shortened for the test
    Listen();
    RawPartner watcher;
    Join(watcher);
    watcher.Send(Advise("trans14"));
    ASSERT_EQ(watcher.ReadLine(), Data("trans14", "000000"));

    std::vector<std::unique_ptr<RawPartner>> silent;
    for (int i = 1; i < kMaxLinkConnections; ++i) {
        silent.push_back(std::make_unique<RawPartner>());
        ASSERT_TRUE(silent.back()->Connect(server->SocketPath())) << i;
    }
    // Only the watcher remains once all silent connections are dropped.
    ASSERT_TRUE(WaitFor([&] { return server->ConnectionCount() == 1; })) << server->ConnectionCount();
    for (auto& partner : silent) {
        EXPECT_EQ(partner->ReadLine(), Error("timeout"));
        EXPECT_TRUE(partner->WaitClosed());
    }

    RawPartner late;
    // The freed places take new partners again.
    Join(late);
    server->Publish(QStringLiteral("trans14"), QStringLiteral("000130"));
    EXPECT_EQ(watcher.ReadLine(), Data("trans14", "000130")); // connected in time: still served
}

TEST_F(LinkServerTest, ASecondServerWithTheSameNameIsRefused) {
    Listen();
    LinkServer second(items);
    // The name differs only in case, so it maps to the same socket and is refused while the first
    // server lives.
    const auto error = second.Listen(QStringLiteral("qrt701test"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("schon von einem anderen laufenden Programm")))
        << error->toStdString();
    EXPECT_FALSE(second.IsListening());
    RawPartner p;
    // The refused server did not take over or remove the first one's socket.
    Join(p); // the first one still serves
}

TEST_F(LinkServerTest, AStaleSocketIsReplaced) {
    // Makes the link folder first, so the socket below can be bound in it.
    ASSERT_FALSE(PrepareLinkDirectory(runtime.LinkDir()));
    const QString path = runtime.LinkDir() + QStringLiteral("/qrt701test");
    {
        // A server that ended without removing its socket.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, QFile::encodeName(path).constData());
        // Binding creates the socket file; closing without unlinking leaves it with no listener.
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::listen(fd, 1);
        ::close(fd);
    }
    // The probe tells a socket with no one behind it from a live one.
    ASSERT_EQ(ProbeSocket(path), SocketProbe::Stale);
    // A stale socket is replaced, and the new server accepts partners.
    Listen();
    RawPartner p;
    Join(p);
}

TEST_F(LinkServerTest, SomethingElseAtTheSocketPathIsLeftAloneAndRefused) {
    ASSERT_FALSE(PrepareLinkDirectory(runtime.LinkDir()));
    const QString path = runtime.LinkDir() + QStringLiteral("/qrt701test");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    // A regular file at the socket path is refused and not removed.
    const auto error = server->Listen(QStringLiteral("qrt701test"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("kein Socket")));
    // Still four bytes, "keep": the file was left untouched.
    EXPECT_EQ(QFileInfo(path).size(), 4);
}

TEST_F(LinkServerTest, AFolderOthersCanEnterIsRefused) {
    const QByteArray dir = QFile::encodeName(runtime.LinkDir());
    ASSERT_EQ(::mkdir(dir.constData(), 0700), 0);
    // chmod sets 0755 exactly, whatever the umask did to mkdir's mode.
    ASSERT_EQ(::chmod(dir.constData(), 0755), 0);
    auto error = server->Listen(QStringLiteral("qrt701test"));
    ASSERT_TRUE(error);
    // The refusal names the folder's mode.
    EXPECT_TRUE(error->contains(QStringLiteral("755"))) << error->toStdString();

    ASSERT_EQ(::rmdir(dir.constData()), 0);
    const QByteArray elsewhere = QFile::encodeName(runtime.Path() + QStringLiteral("/elsewhere"));
    ASSERT_EQ(::mkdir(elsewhere.constData(), 0700), 0);
    // A link to a 0700 folder is still refused: the path itself must be a real folder.
    ASSERT_EQ(::symlink(elsewhere.constData(), dir.constData()), 0);
    error = server->Listen(QStringLiteral("qrt701test"));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QStringLiteral("kein Ordner"))) << error->toStdString();

    // Changing the owner needs root, so this part runs only as root.
    if (::geteuid() == 0) {
        ASSERT_EQ(::unlink(dir.constData()), 0);
        ASSERT_EQ(::mkdir(dir.constData(), 0700), 0);
        ASSERT_EQ(::chown(dir.constData(), 65534, 65534), 0);
        error = server->Listen(QStringLiteral("qrt701test"));
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(QStringLiteral("anderen Benutzer"))) << error->toStdString();
    }
}

TEST_F(LinkServerTest, NamesThatAreNoFileNamesAreRefused) {
    // Empty, dot names, path separators of either kind and a newline are each refused.
    for (const char* name : {"", ".", "..", "a/b", "..\\x", "zeile\n"}) {
        const auto error = server->Listen(QString::fromUtf8(name));
        ASSERT_TRUE(error) << name;
        EXPECT_TRUE(error->startsWith(QStringLiteral("Ungültiger Link-Name"))) << name;
    }
    // 61 bytes are too many.
    EXPECT_FALSE(IsValidApplicationName(QString(61, QLatin1Char('n'))));
    // The length counts for the name in lower case, as the socket gets it: "Ⱥ" has two bytes in
    // UTF-8, its lower case "ⱥ" three.
    EXPECT_TRUE(IsValidApplicationName(QString(20, QChar(0x023A))));
    // Thirty are 60 bytes as given but 90 in lower case, so this name is refused.
    EXPECT_FALSE(IsValidApplicationName(QString(30, QChar(0x023A))));
    EXPECT_TRUE(IsValidApplicationName(QStringLiteral("Zeitmessung Halle 2")));
}

TEST_F(LinkServerTest, APartnerOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a partner of another user needs root to switch users (setuid)";
    Listen();
    // Let the other user reach the socket, so that only the credentials keep it out.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.Path()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.LinkDir()).constData(), 0711), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(server->SocketPath()).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(server->SocketPath());

    // The child switches to another user; plain system calls only, since it shares this process's
    // Qt state.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only plain system calls here: 0 refused, 1 served, 2 could not even connect.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.constData());
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(2);
        [[maybe_unused]] auto sent = ::send(fd, kConnect.data(), kConnect.size(), MSG_NOSIGNAL);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            ::_exit(4);
        char buffer[256];
        // A refusal closes the connection without a reply, so recv returns 0 and the child exits
        // with 0. Any reply bytes mean it was served.
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        ::_exit(n > 0 ? 1 : 0);
    }
    int status = -1;
    bool reaped = false;
    // reaped stays true once set, so later calls of the condition do not wait on a child already
    // reaped.
    ASSERT_TRUE(
        WaitFor([&] { return reaped = reaped || ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "0 refused, 1 served, 2 no connect, 3 no setuid, 4 no answer";
    // The refused partner never counted as a connection.
    EXPECT_EQ(server->ConnectionCount(), 0);
    RawPartner own;
    Join(own); // this user is still served
}

} // namespace
} // namespace qrt::link
