// The link protocol's cost, in one run:
//  1. from an item write (LinkServer::Publish) to an advised partner's receipt, median and p99,
//     beside the same write as a bare line on a QLocalSocket (no protocol, no session);
//  2. 100 advised partners while trans13/trans14 are written ten times a second: CPU of the
//     serving thread and the deliveries (count and latency).
// The serving side runs on this thread's event loop, as in the program; the partners read on a
// second thread with plain sockets. Every value carries its write time, so the partner measures
// the one-way time on the same clock. Prints figures; asserts nothing.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "remote/qt/LinkServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both threads read this one steady clock, so a partner can subtract a write time taken on the
// serving thread from its own receipt time.
std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// RUSAGE_THREAD counts only the calling thread's user and system time; called on the main thread
// it measures the serving side and leaves the partners' thread out.
double ThreadCpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The two items exist and start empty; any other item is unknown (nullopt). The empty current
// value is what Take drops.
struct Items : qrt::ItemSource {
    std::string_view Topic() const override { return "source"; }
    std::optional<std::string> Value(std::string_view item) const override {
        if (item == "trans13" || item == "trans14")
            return std::string();
        return std::nullopt;
    }
};

// Partners on plain sockets, read on a thread of their own. A line whose "value" is a number is a
// write time: its delay is recorded.
class Partners {
public:
    // The thread starts in the body, after every member it uses, the mutex and vectors included,
    // is constructed.
    Partners(std::string path, int count, std::string hello)
        : path_(std::move(path)), count_(count), hello_(std::move(hello)) {
        thread_ = std::thread([this] { Run(); });
    }
    // Run checks stop_ at least every 20 ms (the poll timeout), so join returns shortly after.
    ~Partners() {
        stop_ = true;
        thread_.join();
    }
    // connected_ and received_ are atomics, read here without the mutex while the partner thread
    // updates them.
    int Connected() const { return connected_; }
    long Received() const { return received_; }
    std::vector<double> DelaysUs() {
        std::lock_guard lock(mutex_);
        return delaysUs_;
    }
    void ClearDelays() {
        std::lock_guard lock(mutex_);
        delaysUs_.clear();
    }
    std::vector<long> PerPartner() {
        std::lock_guard lock(mutex_);
        return perPartner_;
    }

private:
    void Run() {
        std::vector<pollfd> fds;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure was value-initialised and strncpy copies at most one byte less than
        // sun_path holds, so the path stays terminated even when cut.
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        for (int i = 0; i < count_; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                std::perror("connect");
                ::close(fd);
                // A partner that cannot connect is skipped, so fds and the per-partner counts may
                // have fewer than count entries.
                continue;
            }
            // The hello, when there is one, goes out in a single send right after connecting;
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
            if (!hello_.empty()) [[maybe_unused]]
                auto n = ::send(fd, hello_.data(), hello_.size(), MSG_NOSIGNAL);
            fds.push_back({fd, POLLIN, 0});
            ++connected_;
        }
        {
            std::lock_guard lock(mutex_);
            // Sized under the mutex so PerPartner never copies it mid-resize; its indices match
            // those of fds.
            perPartner_.assign(fds.size(), 0);
        }
        std::vector<std::string> buffers(fds.size());
        while (!stop_) {
            // A timeout or an interrupted poll goes back to the loop head, where stop_ is checked
            // again.
            if (::poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].revents == 0)
                    continue;
                char chunk[8192];
                const auto n = ::recv(fds[i].fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n <= 0)
                    continue;
                // One receipt time serves every line in the chunk, since all of them had arrived
                // by this read.
                const std::int64_t now = NowNs();
                buffers[i].append(chunk, static_cast<std::size_t>(n));
                // A chunk may end inside a line, whose rest stays in this partner's buffer until a
                // later chunk brings the newline; one chunk may also hold several lines.
                for (auto nl = buffers[i].find('\n'); nl != std::string::npos; nl = buffers[i].find('\n')) {
                    Take(buffers[i].substr(0, nl), now, i);
                    buffers[i].erase(0, nl + 1);
                }
            }
        }
        for (auto& p : fds)
            ::close(p.fd);
    }
    void Take(const std::string& line, std::int64_t now, std::size_t partner) {
        const auto at = line.find("\"value\":\"");
        if (at == std::string::npos)
            return;
        // The marker is 9 characters long and atoll reads digits up to the closing quote: for
        // "value":"1234567" sent is 1234567, and the delay is (now - 1234567) / 1000 us.
        const std::int64_t sent = std::atoll(line.c_str() + at + 9);
        if (sent <= 0)
            return; // the current value at the advise
        std::lock_guard lock(mutex_);
        delaysUs_.push_back(static_cast<double>(now - sent) / 1000.0);
        ++perPartner_[partner];
        ++received_;
    }

    std::string path_;
    int count_;
    std::string hello_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connected_{0};
    std::atomic<long> received_{0};
    std::mutex mutex_;
    std::vector<double> delaysUs_;
    std::vector<long> perPartner_;
    std::thread thread_;
};

// v is taken by copy, so sorting leaves the caller's samples as they were. The index is p times
// (size - 1) rounded down: of 5000 samples p = 0.99 picks index 4949 and p = 1.0 the largest; no
// samples give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

// After 10 s the wait ends without any sign, and the caller goes on as if the condition had come
// true.
void SpinUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents();
}

constexpr int kSamples = 5000;
// Each request is one JSON line: connect to topic "source", then advise the two items Items knows.
const std::string kAdviseBoth = "{\"op\":\"connect\",\"topic\":\"source\"}\n"
                                "{\"op\":\"advise\",\"item\":\"trans13\"}\n"
                                "{\"op\":\"advise\",\"item\":\"trans14\"}\n";

// One write at a time, each waited for, so that the figure is the path's and not a queue's.
std::vector<double> LinkLatency(Items& items) {
    qrt::link::LinkServer server(items);
    // Listen returns an error text, or nothing on success.
    if (auto error = server.Listen(QStringLiteral("bench-links"))) {
        std::printf("listen: %s\n", error->toStdString().c_str());
        return {};
    }
    Partners partner(server.SocketPath().toStdString(), 1, kAdviseBoth);
    // Both counts must reach 1: the server has taken the connection and the partner thread has
    // connected.
    SpinUntil([&] { return server.ConnectionCount() == 1 && partner.Connected() == 1; });
    for (int i = 0; i < 200; ++i) // the partner's advises are in
        QCoreApplication::processEvents();
    for (long i = 1; i <= kSamples; ++i) {
        server.Publish(QStringLiteral("trans14"), QString::number(NowNs()));
        // Waiting for the i-th receipt before the next write keeps at most one value on its way at
        // a time.
        SpinUntil([&] { return partner.Received() >= i; });
    }
    return partner.DelaysUs();
}

std::vector<double> BareLatency(const QString& directory) {
    QLocalServer bare;
    // The bare socket lies in the runtime folder main creates, under a name of its own.
    const QString path = directory + QStringLiteral("/bare");
    if (!bare.listen(path)) {
        std::printf("listen: %s\n", bare.errorString().toStdString().c_str());
        return {};
    }
    Partners partner(path.toStdString(), 1, {});
    QLocalSocket* socket = nullptr;
    SpinUntil([&] {
        // nextPendingConnection is polled while SpinUntil runs the event loop, which is what lets
        // the server accept.
        if (socket == nullptr)
            socket = bare.nextPendingConnection();
        return socket != nullptr;
    });
    for (long i = 1; i <= kSamples; ++i) {
        // The line has the same "value" shape Take looks for, so both paths are parsed alike.
        const QByteArray line = "{\"value\":\"" + QByteArray::number(NowNs()) + "\"}\n";
        // QLocalSocket buffers the write; it goes out while SpinUntil runs the event loop.
        socket->write(line);
        SpinUntil([&] { return partner.Received() >= i; });
    }
    return partner.DelaysUs();
}

void ManyPartners(Items& items, int count, int seconds) {
    qrt::link::LinkServer server(items);
    server.SetConnectionLimit(count); // beyond the program's 64, to see what 100 cost
    if (auto error = server.Listen(QStringLiteral("bench-links"))) {
        std::printf("listen: %s\n", error->toStdString().c_str());
        return;
    }
    Partners partners(server.SocketPath().toStdString(), count, kAdviseBoth);
    SpinUntil([&] { return partners.Connected() == count && server.ConnectionCount() == count; });
    // 500 event-loop passes let the server handle the hundred partners' connect and advise lines
    // before timing starts; clearing then drops any delay recorded so far.
    for (int i = 0; i < 500; ++i)
        QCoreApplication::processEvents();
    partners.ClearDelays();

    long writes = 0;
    QTimer updates;
    updates.setInterval(100);
    // Both items get the same time stamp, so each tick is two item writes to every partner.
    QObject::connect(&updates, &QTimer::timeout, [&] {
        const QString now = QString::number(NowNs());
        server.Publish(QStringLiteral("trans13"), now);
        server.Publish(QStringLiteral("trans14"), now);
        ++writes;
    });
    const double cpuBefore = ThreadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    updates.start();
    // exec runs the serving side until this timer quits the loop after the given seconds.
    QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    updates.stop();
    const double cpu = ThreadCpuSeconds() - cpuBefore;
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
    // Deliveries still on their way when the loop stops are awaited, up to SpinUntil's 10 s. Each
    // tick reaches every partner once per item: 50 ticks to 100 partners give 10 000.
    SpinUntil([&] { return partners.Received() >= writes * 2 * count; });

    const auto delays = partners.DelaysUs();
    const auto per = partners.PerPartner();
    const long expected = writes * 2 * count;
    // minmax_element of an empty vector returns end iterators, so they are dereferenced only when
    // per is not empty.
    const auto [least, most] = std::minmax_element(per.begin(), per.end());
    std::printf("%d advised partners, trans13+trans14 written %ld times in %.1f s (10/s):\n", count, writes,
                elapsed);
    std::printf("  deliveries %zu of %ld expected (each partner %ld..%ld)\n", delays.size(), expected,
                per.empty() ? 0 : *least, per.empty() ? 0 : *most);
    std::printf("  write->receipt  median %.1f us  p99 %.1f us  max %.1f us\n", Percentile(delays, 0.5),
                Percentile(delays, 0.99), Percentile(delays, 1.0));
    // The cost per item write divides by writes * 2, counting both items: 0.05 s over 100 item
    // writes is 500 us.
    std::printf("  serving thread CPU %.3f s = %.2f %% of one core (%.1f us per item write to %d partners)\n",
                cpu, 100.0 * cpu / elapsed, 1e6 * cpu / static_cast<double>(writes * 2), count);
}

} // namespace

int main(int argc, char** argv) {
    char pattern[] = "/tmp/bench-links-XXXXXX";
    // mkdtemp fills in the XXXXXX of pattern itself, so runtime points into that array.
    const char* runtime = ::mkdtemp(pattern);
    if (runtime == nullptr)
        return 1;
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    QCoreApplication app(argc, argv);
    Items items;

    const auto link = LinkLatency(items);
    const auto bare = BareLatency(QString::fromLocal8Bit(runtime));
    std::printf("write -> advised partner's receipt, %d writes one at a time:\n", kSamples);
    std::printf("  link (Publish, JSON line)      median %6.1f us  p99 %6.1f us\n", Percentile(link, 0.5),
                Percentile(link, 0.99));
    std::printf("  bare QLocalSocket line         median %6.1f us  p99 %6.1f us\n", Percentile(bare, 0.5),
                Percentile(bare, 0.99));
    // The ratio is printed only when the bare p99 is above zero, which avoids dividing by zero.
    if (!bare.empty() && Percentile(bare, 0.99) > 0)
        std::printf("  p99 link / bare = %.2f\n", Percentile(link, 0.99) / Percentile(bare, 0.99));

    ManyPartners(items, 100, 5);

    // The runtime folder and the sockets in it are removed through the shell; the result is
    // ignored.
    const std::string cleanup = std::string("rm -rf ") + runtime;
    [[maybe_unused]] int rc = std::system(cleanup.c_str());
    return 0;
}
