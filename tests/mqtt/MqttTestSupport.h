#pragma once
// A real broker for the tests: mosquitto started with a config file of the test's own on a free
// loopback port (chosen by binding port 0 and releasing it; a clash is retried with another), known
// by its PID and stopped by it. A subscriber on libmosquitto's own thread collects what arrives.
// A listener that takes connections and never answers stands in for a broker that hangs.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include "Waits.h"

namespace qrt::mqtt_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using ::qrt::test::WaitUntil;

inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

inline bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Runs a command line through /bin/sh and waits for it (certificates, password files).
inline int Shell(const std::string& command) {
    pid_t pid = -1;
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Broker {
public:
    // `config`: lines besides the listener ("allow_anonymous true" when empty).
    Broker(fs::path dir, std::string mosquittoBin, std::string config = "allow_anonymous true\n")
        : dir_(std::move(dir)), bin_(std::move(mosquittoBin)), config_(std::move(config)) {}
    ~Broker() { Stop(); }
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    // Starts on a free port (the same port again after a Stop); false when it never listened.
    bool Start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (port_ == 0 || attempt > 0)
                port_ = keepPort_ ? port_ : FreeLoopbackPort();
            const fs::path conf = dir_ / "mosquitto.conf";
            // Root keeps its rights (the test's files are its own); the default would drop to the
            // user "mosquitto".
            std::ofstream(conf) << "listener " << port_ << " 127.0.0.1\n" << config_
                                << (::getuid() == 0 ? "user root\n" : "");
            const std::string log = (dir_ / "mosquitto.log").string();
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            const std::string confText = conf.string();
            const char* argv[] = {bin_.c_str(), "-c", confText.c_str(), nullptr};
            const int rc = posix_spawn(&pid_, bin_.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0) {
                pid_ = -1;
                return false;
            }
            bool exited = false;
            const bool up = WaitUntil(
                [&] {
                    int status = 0;
                    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                        exited = true;
                        return true;
                    }
                    return Accepts(port_);
                },
                5.0);
            if (up && !exited) {
                keepPort_ = true;
                return true;
            }
            if (exited)
                pid_ = -1; // the port was taken meanwhile: another
            else
                Stop();
            if (keepPort_)
                std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the old one still leaving
        }
        return false;
    }
    void Stop() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        if (!WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 5.0)) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    int Port() const { return port_; }
    std::string Log() const {
        std::ifstream in(dir_ / "mosquitto.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    fs::path dir_;
    std::string bin_;
    std::string config_;
    int port_ = 0;
    bool keepPort_ = false;
    pid_t pid_ = -1;
};

struct Message {
    std::string Topic;
    std::string Payload;
    bool Retained = false;
};

// Subscribes to qrt701/# with QoS 1. With `persistent`, a session the broker keeps (and fills)
// while this subscriber is away, subscribed with QoS 0: the broker never delivers a message twice
// to it (with "queue_qos0_messages true" it queues them while the subscriber is away).
class Subscriber {
public:
    Subscriber(int port, bool persistent = false, const std::string& id = "test-subscriber") : port_(port) {
        mosquitto_lib_init();
        client_ = mosquitto_new(persistent ? id.c_str() : nullptr, !persistent, this);
        if (persistent)
            mosquitto_connect_callback_set(client_, [](mosquitto* m, void*, int rc) {
                if (rc == 0)
                    mosquitto_subscribe(m, nullptr, "qrt701/#", 0);
            });
        else
            mosquitto_connect_callback_set(client_, [](mosquitto* m, void*, int rc) {
                if (rc == 0)
                    mosquitto_subscribe(m, nullptr, "qrt701/#", 1);
            });
        mosquitto_subscribe_callback_set(client_, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<Subscriber*>(self)->subscribed_ = true;
        });
        mosquitto_message_callback_set(client_, [](mosquitto*, void* self, const mosquitto_message* m) {
            auto* s = static_cast<Subscriber*>(self);
            std::lock_guard lock(s->mutex_);
            s->messages_.push_back(Message{m->topic, std::string(static_cast<const char*>(m->payload),
                                                                 static_cast<std::size_t>(m->payloadlen)),
                                           m->retain});
        });
        mosquitto_reconnect_delay_set(client_, 1, 1, false);
        mosquitto_connect_async(client_, "127.0.0.1", port_, 10);
        mosquitto_loop_start(client_);
    }
    ~Subscriber() {
        mosquitto_disconnect(client_);
        mosquitto_loop_stop(client_, false);
        mosquitto_destroy(client_);
    }
    bool WaitSubscribed(double seconds = 5) {
        return WaitUntil([&] { return subscribed_.load(); }, seconds);
    }
    std::vector<Message> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    std::vector<Message> On(const std::string& leaf) const {
        std::vector<Message> out;
        for (const auto& m : Messages())
            if (m.Topic.size() >= leaf.size() && m.Topic.compare(m.Topic.size() - leaf.size(), leaf.size(), leaf) == 0)
                out.push_back(m);
        return out;
    }
    // The "seq" of every result message, in the order they arrived.
    std::vector<int> ResultSeqs() const {
        std::vector<int> seqs;
        static const std::regex seq("\"seq\":([0-9]+)");
        for (const auto& m : On("/result")) {
            std::smatch match;
            if (std::regex_search(m.Payload, match, seq))
                seqs.push_back(std::stoi(match[1].str()));
        }
        return seqs;
    }
    bool WaitFor(const std::function<bool(const Subscriber&)>& done, double seconds = 5) {
        return WaitUntil([&] { return done(*this); }, seconds);
    }

private:
    int port_;
    mosquitto* client_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    std::atomic<bool> subscribed_{false};
};

// A listener that takes TCP connections (the kernel completes them) and never reads or answers.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Two certificate authorities made for the test (no committed keys): the broker's, which signed
// its certificate for "localhost" (not for 127.0.0.1), and another one.
struct TestCertificates {
    fs::path BrokerCa, OtherCa, ServerCert, ServerKey;
    bool Made = false;
    TestCertificates(const fs::path& dir, const std::string& openssl) {
        BrokerCa = dir / "broker-ca.crt";
        OtherCa = dir / "other-ca.crt";
        ServerCert = dir / "server.crt";
        ServerKey = dir / "server.key";
        const std::string d = dir.string();
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string cmd =
            "cd '" + d + "' && " + openssl + " req -x509" + ec + " -keyout broker-ca.key -out broker-ca.crt -days 2 -subj /CN=QRT701-Test-CA && " +
            openssl + " req -x509" + ec + " -keyout other-ca.key -out other-ca.crt -days 2 -subj /CN=Other-CA && " +
            openssl + " req" + ec + " -keyout server.key -out server.csr -subj /CN=localhost && " +
            "printf 'subjectAltName=DNS:localhost\\n' > san.ext && " + openssl +
            " x509 -req -in server.csr -CA broker-ca.crt -CAkey broker-ca.key -CAcreateserial -out server.crt -days 2"
            " -extfile san.ext 2>/dev/null";
        Made = Shell("(" + cmd + ") >/dev/null 2>&1") == 0 && fs::exists(ServerCert);
    }
};

} // namespace qrt::mqtt_test
