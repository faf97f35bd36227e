/*
 * Carries out the serve, watch and get commands. Each builds a local LinkServer or
 * LinkConversation, connects its signals to lambdas and then runs QCoreApplication::exec. The loop
 * ends through QCoreApplication::exit with a status code. A reply, the partner closing, a timeout
 * or SIGINT/SIGTERM (through QuitOnSignal) can trigger it, and that code becomes the process
 * status. RunLinkTool creates the QCoreApplication before any of these functions makes Qt objects.
 */
#include "lib/LinkToolRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#if defined(Q_OS_LINUX)
#include <sys/signalfd.h>
#endif

#include "remote/LinkTypes.h"
#include "remote/qt/LinkConversation.h"
#include "remote/qt/LinkServer.h"
#include "remote/qt/LinkSocketPath.h"

namespace qrt::linktool {

namespace {

// Get gives up after five seconds without a matching answer or error.
constexpr int kGetTimeoutMs = 5000;
// Room for the message around a value, so that the data line stays under the protocol's limit.
constexpr std::size_t kMaxServedValueBytes = kMaxLinkLineBytes - 1024;

void Complain(const std::string& text) {
    std::fprintf(stderr, "qrt7-link: %s\n", text.c_str());
}

std::string Std(const QString& s) {
    return s.toStdString();
}

// SIGINT and SIGTERM end the event loop with status 0 (read from a signalfd, no handler needed).
class QuitOnSignal {
public:
    // The signals must be blocked first: a signalfd only receives blocked signals, and an
    // unblocked one would take its default action. If either step fails, the object does nothing
    // and the signals keep their default action. On other platforms the constructor is empty.
    QuitOnSignal() {
#if defined(Q_OS_LINUX)
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        if (::sigprocmask(SIG_BLOCK, &set, nullptr) != 0)
            return;
        fd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
        if (fd_ < 0)
            return;
        // The pending signal is never read from the descriptor; the lambda only asks the loop to
        // end with status 0.
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                         [] { QCoreApplication::exit(kExitOk); });
#endif
    }
    // The notifier goes first, so it never watches a descriptor that is already closed.
    ~QuitOnSignal() {
        notifier_.reset();
        if (fd_ >= 0)
            ::close(fd_);
    }
    QuitOnSignal(const QuitOnSignal&) = delete;
    QuitOnSignal& operator=(const QuitOnSignal&) = delete;

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The one item of "serve".
class ServedItem final : public ItemSource {
public:
    ServedItem(std::string topic, std::string item) : topic_(std::move(topic)), item_(std::move(item)) {}
    std::string_view Topic() const override { return topic_; }
    // Only the served item name has a value; any other name gets nullopt. Before the first input
    // line the value is an empty string.
    std::optional<std::string> Value(std::string_view item) const override {
        if (item != item_)
            return std::nullopt;
        return value_;
    }
    void Set(std::string value) { value_ = std::move(value); }

private:
    std::string topic_;
    std::string item_;
    std::string value_;
};

int Serve(const Options& o) {
    ServedItem source(o.Topic, o.Items[0]);
    link::LinkServer server(source);
    if (auto error = server.Listen(QString::fromStdString(o.App))) {
        Complain(Std(*error));
        return kExitNameTaken;
    }
    // Flushed at once so a script reading standard output sees the socket path before any value
    // arrives.
    std::printf("serving %s\n", Std(server.SocketPath()).c_str());
    std::fflush(stdout);

    const QString item = QString::fromStdString(o.Items[0]);
    std::string pending;
    bool skipping = false; // inside a line that was too long
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[16 * 1024];
        // EAGAIN and EINTR just wait for the next notification. End of input or any other read
        // error switches the notifier off.
        const auto n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n <= 0) {
            input.setEnabled(false); // the values end; the item stays served
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        // Example: pending "12\r\n34\n5" publishes "12" and then "34"; start ends at 7, and the
        // erase below keeps "5" for the next read.
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            std::string value = pending.substr(start, end - start);
            start = end + 1;
            // The first complete line after an overlong tail is the rest of that dropped line, so
            // it is skipped too and the flag cleared.
            if (std::exchange(skipping, false))
                continue;
            if (!value.empty() && value.back() == '\r')
                value.pop_back();
            if (value.size() > kMaxServedValueBytes) {
                Complain("a value of " + std::to_string(value.size()) + " bytes is too long; skipped");
                continue;
            }
            // The stored value is set before publishing, so a later request returns the same value
            // the advised partners got.
            source.Set(value);
            server.Publish(item, QString::fromStdString(value));
        }
        pending.erase(0, start);
        // A tail without a newline that is already too long is dropped. Skipping then also drops
        // the rest of it, up to the next newline.
        if (pending.size() > kMaxServedValueBytes) {
            Complain("a value is too long; skipped");
            pending.clear();
            skipping = true;
        }
    });
    // Made just before exec, so SIGINT or SIGTERM end the loop with status 0 and the local objects
    // are destroyed normally.
    QuitOnSignal quit;
    return QCoreApplication::exec();
}

QString Timestamp() {
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

// Opens the conversation or explains why not.
bool OpenOrComplain(link::LinkConversation& conversation, const Options& o) {
    // When Open fails, the message names the socket path where a partner was expected.
    if (conversation.Open(QString::fromStdString(o.App), QString::fromStdString(o.Topic)))
        return true;
    Complain("no partner serves \"" + o.App + "\" (" + Std(link::SocketPath(QString::fromStdString(o.App))) +
             ")");
    return false;
}

// Shared by watch and get: the partner closing ends with status 3, a protocol violation with
// status 2.
void WireEndings(link::LinkConversation& conversation) {
    QObject::connect(&conversation, &link::LinkConversation::closedByPartner, [] {
        Complain("the partner closed the link");
        QCoreApplication::exit(kExitClosed);
    });
    QObject::connect(&conversation, &link::LinkConversation::protocolViolated, [](const QString& reason) {
        Complain("the partner broke the protocol (" + Std(reason) + ")");
        QCoreApplication::exit(kExitNoPartner);
    });
}

int Watch(const Options& o) {
    link::LinkConversation conversation;
    if (!OpenOrComplain(conversation, o))
        return kExitNoPartner;
    // Holds the items still thought to exist. A no-item error removes one, and watch ends only
    // when none are left.
    QSet<QString> watched;
    for (const auto& item : o.Items)
        watched.insert(QString::fromStdString(item));
    QObject::connect(&conversation, &link::LinkConversation::dataReceived,
                     [](const QString& item, const QString& value) {
                         std::printf("%s %s %s\n", Std(Timestamp()).c_str(), Std(item).c_str(),
                                     EscapeValue(Std(value)).c_str());
                         std::fflush(stdout);
                     });
    QObject::connect(&conversation, &link::LinkConversation::errorReceived,
                     [&](const QString& code, const QString& item) {
                         Complain("error " + Std(code) + (item.isEmpty() ? "" : " for " + Std(item)));
                         if (code == QLatin1String("no-item"))
                             watched.remove(item);
                         // Example: watching a and b, a no-item error for a keeps the watch
                         // running for b. A later no-item error for b empties the set and exits
                         // with 2. Any other error code ends it at once.
                         if (code != QLatin1String("no-item") || watched.isEmpty()) {
                             conversation.Close(); // later replies would only repeat it
                             QCoreApplication::exit(kExitNoPartner);
                         }
                     });
    WireEndings(conversation);
    // The advise requests go out only after every handler is connected.
    for (const auto& item : o.Items)
        conversation.Advise(QString::fromStdString(item));
    QuitOnSignal quit;
    return QCoreApplication::exec();
}

int Get(const Options& o) {
    link::LinkConversation conversation;
    if (!OpenOrComplain(conversation, o))
        return kExitNoPartner;
    const QString wanted = QString::fromStdString(o.Items[0]);
    QObject::connect(&conversation, &link::LinkConversation::dataReceived,
                     [&](const QString& item, const QString& value) {
                         // Data for any item other than the one requested is ignored.
                         if (item != wanted)
                             return;
                         std::printf("%s\n", Std(value).c_str());
                         std::fflush(stdout);
                         conversation.Close();
                         QCoreApplication::exit(kExitOk);
                     });
    QObject::connect(&conversation, &link::LinkConversation::errorReceived,
                     [&](const QString& code, const QString& item) {
                         Complain("error " + Std(code) + (item.isEmpty() ? "" : " for " + Std(item)));
                         conversation.Close();
                         QCoreApplication::exit(kExitNoPartner);
                     });
    WireEndings(conversation);
    conversation.Request(wanted);
    // The timer starts after the request. Whichever comes first ends the loop: the answer, an
    // error, the partner closing or the timeout.
    QTimer::singleShot(kGetTimeoutMs, [] {
        Complain("no answer");
        QCoreApplication::exit(kExitNoPartner);
    });
    QuitOnSignal quit;
    return QCoreApplication::exec();
}

} // namespace

// The QCoreApplication lives for this whole function, so it outlives the Qt objects of Serve,
// Watch and Get. Help only reaches the switch if a caller passes it; it then prints the help text.
int RunLinkTool(int argc, char** argv, const Options& options) {
    QCoreApplication app(argc, argv);
    switch (options.Cmd) {
    case Command::Serve:
        return Serve(options);
    case Command::Watch:
        return Watch(options);
    case Command::Get:
        return Get(options);
    case Command::Help:
        break;
    }
    std::fputs(HelpText().c_str(), stdout);
    return kExitOk;
}

} // namespace qrt::linktool
