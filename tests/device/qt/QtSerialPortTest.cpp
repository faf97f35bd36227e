// The QSerialPort adapter against a pseudo-terminal: every byte in order whatever the chunking,
// bytes 17 and 19 untouched, writes reaching the other end, and the other end closing.

#include "device/qt/QtSerialPort.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>


// The offscreen platform's font database keeps fontconfig's caches to the end; not ours to chase.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace qrt {
namespace {

using Bytes = std::vector<std::uint8_t>;

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "test_device_qt";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QCoreApplication(argc, argv); // lives until the process ends
    }
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

struct Pty {
    int master = -1;
    std::string slavePath;
    Pty() {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        slavePath = name;
        // Keep the slave open here only until the adapter has it: its raw settings then apply.
        ::close(slave);
    }
    ~Pty() { CloseMaster(); }
    bool Valid() const { return master >= 0; }
    void Send(const Bytes& bytes) const {
        ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    Bytes ReadAvailable(std::size_t wanted, int timeoutMs = 3000) const {
        Bytes got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < wanted && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                std::uint8_t buf[64];
                const auto n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    got.insert(got.end(), buf, buf + n);
            }
        }
        return got;
    }
    // Waits until bytes sent by the master can be read at the slave side, without reading them.
    bool WaitUntilReadable(int timeoutMs = 3000) const {
        pollfd p{::open(slavePath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK), POLLIN, 0};
        if (p.fd < 0)
            return false;
        const bool readable = ::poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN) != 0;
        ::close(p.fd);
        return readable;
    }
    void CloseMaster() {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};

struct RecordingSink : SerialSink {
    Bytes bytes;
    int lost = 0;
    std::function<void()> duringByte;
    void OnByte(std::uint8_t b) override {
        bytes.push_back(b);
        if (duringByte)
            duringByte();
    }
    void OnPortLost() override { ++lost; }
};

class QtSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(pty.Valid());
        port.SetSink(&sink);
        ASSERT_TRUE(port.Open(pty.slavePath, kDeviceBaud)) << port.LastErrorText().toStdString();
    }
    Pty pty;
    QtSerialPort port;
    RecordingSink sink;
};

TEST_F(QtSerialPortTest, DeliversEveryByteInOrderAcrossChunksIncludingXonXoff) {
    const Bytes expected = {17, 19, 248, 30, 248, 40, 250, 43, 10, 13, 3, 255, 0};
    pty.Send({17});
    pty.Send({19, 248});
    ASSERT_TRUE(WaitFor([&] { return sink.bytes.size() >= 3; }));
    pty.Send({30, 248, 40, 250});
    pty.Send({43, 10, 13, 3, 255, 0});

    ASSERT_TRUE(WaitFor([&] { return sink.bytes.size() >= expected.size(); }));
    EXPECT_EQ(sink.bytes, expected);
    EXPECT_EQ(sink.lost, 0);
}

TEST_F(QtSerialPortTest, OrderHoldsWhenTheSinkLetsEventsRun) {
    // A byte handler that lets events run (a reset's digit wipe) until more bytes have come in,
    // nested, behind the one still waiting in the port.
    bool sentMore = false;
    bool nested = false;
    sink.duringByte = [&] {
        if (!sentMore) {
            sentMore = true;
            pty.Send({3, 4});
            nested = WaitFor([&] { return sink.bytes.size() >= 4; });
        }
    };
    pty.Send({1, 2});
    ASSERT_TRUE(WaitFor([&] { return sink.bytes.size() >= 4; }));
    EXPECT_TRUE(nested) << "the bytes came in while the handler let events run";
    EXPECT_EQ(sink.bytes, (Bytes{1, 2, 3, 4}));
}

// A question asked from inside a byte's handling keeps the event loop running for seconds: the
// device's ticks must keep coming in meanwhile, nested, not only after the question is answered.
TEST_F(QtSerialPortTest, BytesArriveWhileTheSinkWaitsInANestedLoop) {
    bool waited = false;
    std::size_t seenDuringWait = 0;
    sink.duringByte = [&] {
        if (waited)
            return;
        waited = true;
        pty.Send({248, 10, 248, 20});
        QEventLoop question;
        QTimer::singleShot(2000, &question, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &question, [&] {
            if (sink.bytes.size() >= 5)
                question.quit();
        });
        poll.start(5);
        question.exec();
        seenDuringWait = sink.bytes.size();
    };
    pty.Send({250});
    ASSERT_TRUE(WaitFor([&] { return waited && sink.bytes.size() >= 5; }));
    EXPECT_EQ(seenDuringWait, 5u) << "the bytes sent during the wait came in during the wait";
    EXPECT_EQ(sink.bytes, (Bytes{250, 248, 10, 248, 20}));
}

TEST_F(QtSerialPortTest, ReadPendingHandsOverWhatArrivedWithoutTheEventLoop) {
    pty.Send({255, 12, 248, 30});
    // The bytes reach the slave side; the event loop does not run to deliver them.
    ASSERT_TRUE(pty.WaitUntilReadable());
    ASSERT_TRUE(sink.bytes.empty());

    port.ReadPending();

    EXPECT_EQ(sink.bytes, (Bytes{255, 12, 248, 30}));
}

TEST_F(QtSerialPortTest, WritesReachTheOtherEndUnchanged) {
    const Bytes sent = {255, 240, 7, 17, 19, 10, 13, 239, 2, 3};
    ASSERT_TRUE(port.Write(sent));
    EXPECT_EQ(pty.ReadAvailable(sent.size()), sent);
}

TEST_F(QtSerialPortTest, BytesFromBeforeTheOpeningAreDropped) {
    port.Close();
    // The slave must be open for the master's bytes to be queued for it.
    const int holder = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    termios raw{};
    ::tcgetattr(holder, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(holder, TCSANOW, &raw);
    pty.Send({255, 9});
    pollfd queued{holder, POLLIN, 0};
    ASSERT_GT(::poll(&queued, 1, 3000), 0); // the old bytes wait at the slave side

    ASSERT_TRUE(port.Open(pty.slavePath, kDeviceBaud));
    ::close(holder);
    pty.Send({248, 50});
    // Bytes keep their order: had the old ones been kept, they would come before these.
    ASSERT_TRUE(WaitFor([&] { return sink.bytes.size() >= 2; }));
    EXPECT_EQ(sink.bytes, (Bytes{248, 50}));
}

TEST_F(QtSerialPortTest, ClosingTheOtherEndReportsThePortLostOnce) {
    pty.Send({248, 10});
    ASSERT_TRUE(WaitFor([&] { return sink.bytes.size() >= 2; }));

    pty.CloseMaster();

    ASSERT_TRUE(WaitFor([&] { return sink.lost > 0 && !port.IsOpen(); }));
    // Closed, the port has nothing left to report but what is already posted.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.lost, 1);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write(Bytes{1}));
}

TEST(QtSerialPort, OpeningAMissingPathFails) {
    EnsureApplication();
    QtSerialPort port;
    EXPECT_FALSE(port.Open("/dev/qrt701-no-such-port", kDeviceBaud));
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::Missing);
    EXPECT_FALSE(port.Open("", kDeviceBaud));
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::Missing);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Write(Bytes{255}));
}

TEST(QtSerialPort, SecondOpeningOfTheSamePortFails) {
    EnsureApplication();
    Pty pty;
    ASSERT_TRUE(pty.Valid());
    QtSerialPort first;
    QtSerialPort second;
    ASSERT_TRUE(first.Open(pty.slavePath, kDeviceBaud));
    EXPECT_EQ(first.LastOpenFailure(), OpenFailure::None);
    EXPECT_FALSE(second.Open(pty.slavePath, kFastDisplayBaud));
    // In use, not forbidden: no reason to send the user to the group "dialout".
    EXPECT_EQ(second.LastOpenFailure(), OpenFailure::Busy);
    EXPECT_TRUE(first.IsOpen());
}

// A device the user may not open (the serial devices of a user outside the group "dialout").
// Root may open anything, so as root the test takes the identity of "nobody" for the opening.
TEST(QtSerialPort, APortTheUserMayNotOpenIsNoPermission) {
    EnsureApplication();
    Pty pty;
    ASSERT_TRUE(pty.Valid());
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(pty.slavePath.c_str(), root ? 0600 : 0000), 0);
    QtSerialPort port;
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const bool opened = port.Open(pty.slavePath, kDeviceBaud);
    const OpenFailure why = port.LastOpenFailure();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(why, OpenFailure::NoPermission) << port.LastErrorText().toStdString();
    // The same port opens once the user may.
    ASSERT_EQ(::chmod(pty.slavePath.c_str(), 0600), 0);
    EXPECT_TRUE(port.Open(pty.slavePath, kDeviceBaud));
    EXPECT_EQ(port.LastOpenFailure(), OpenFailure::None);
}

} // namespace
} // namespace qrt
