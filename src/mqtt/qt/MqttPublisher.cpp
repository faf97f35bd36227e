/*
 * Runs the publisher's own thread. A Core shared by the owner and a detached thread holds an inbox
 * that OnRefresh and OnResult fill under a mutex and signal through an eventfd, plus thread-only
 * state: the libmosquitto client, the durable outbox and the SendQueue. Each loop turn drains the
 * wake-up, takes the inbox (results go to disk before they are queued), rolls the store over at a
 * day change, starts a connect when one is due, pumps messages, then polls the eventfd and the
 * client socket. The libmosquitto callbacks only record flags and mids, which AfterLoop turns into
 * acknowledgements, phase changes and retries. Report hands a changed MqttStatus to the callback
 * under callMutex, which Stop uses to cut the callback off.
 */
#include "mqtt/qt/MqttPublisher.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <mosquitto.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "mqtt/JournalResults.h"
#include "mqtt/PasswordFile.h"
#include "mqtt/ResultOutbox.h"
#include "mqtt/SendQueue.h"
#include "mqtt/qt/FeedPayloads.h"

namespace qrt::mqtt {

using Clock = std::chrono::steady_clock;

namespace {

// mosquitto_lib_init runs once per process, however many publishers start.
std::once_flag libraryReady;

JournalTime SystemToday() {
    return LocalJournalTime(std::chrono::system_clock::now());
}

bool SameDay(const JournalTime& a, const JournalTime& b) {
    return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day;
}

// A host containing ':' is taken as an IPv6 literal and bracketed: "::1" with port 1883 gives
// "[::1]:1883", "broker" with 8883 gives "broker:8883". It is used only as the status detail.
std::string HostPort(const MqttConfig& c) {
    const bool v6 = c.Host.find(':') != std::string::npos;
    return (v6 ? "[" + c.Host + "]" : c.Host) + ":" + std::to_string(c.Port);
}

} // namespace

struct MqttPublisher::Core {
    explicit Core(PublisherOptions o) : options(std::move(o)) {
        // Non-blocking, so the drain loop in Run ends when the counter is empty instead of
        // blocking.
        wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (!options.Today)
            options.Today = SystemToday;
        detail = HostPort(options.Config);
        resultTopic = Topic(options.Station, kResultLeaf);
        statusTopic = Topic(options.Station, kStatusLeaf);
        onlineTopic = Topic(options.Station, kOnlineLeaf);
    }
    ~Core() {
        DestroyClient();
        if (wakeFd >= 0)
            ::close(wakeFd);
    }

    // --- Both threads ---
    PublisherOptions options;
    int wakeFd = -1;
    // Coalesces wake-ups: between two clears by Run, only the first Wake writes to the eventfd.
    std::atomic<bool> woken{false};

    mutable std::mutex mutex; // guards the inbox and the status
    std::mutex callMutex;     // held while the status callback runs; Stop() clears it under this
    std::vector<FeedResult> savedIn;
    std::optional<FeedRefresh> refreshIn;
    std::optional<FeedResult> lastResultIn;
    bool statusDirty = false;
    bool stopping = false;
    MqttStatus status;
    std::function<void(const MqttStatus&)> statusChanged;

    std::mutex endMutex;
    std::condition_variable endCv;
    bool ended = false;
    std::promise<void> done;

    // exchange returns the old value, so only the false-to-true change writes; the eventfd adds up
    // the writes until Run reads it.
    void Wake() {
        if (!woken.exchange(true)) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto n = ::write(wakeFd, &one, sizeof one);
        }
    }

    // --- The publisher's thread only ---
    std::string resultTopic, statusTopic, onlineTopic;
    std::unique_ptr<ResultOutbox> outbox;
    SendQueue queue;
    std::optional<FeedRefresh> refresh;
    std::optional<FeedResult> lastResult;
    // Gives a result without a RecordId the same id when it is met again within the same run.
    std::map<std::pair<std::uint64_t, std::string>, std::string> liveIds; // (run, fields prefix) -> id

    mosquitto* client = nullptr;
    bool connected = false;
    bool lost = false;        // the client reported the connection gone; destroyed after the loop call
    bool justConnected = false;
    int connackCode = -1;     // the broker's answer to the last CONNECT (0 accepted)
    int lostCode = MOSQ_ERR_SUCCESS;
    int lostErrno = 0;
    // Filled by OnPublish during the loop calls and emptied by AfterLoop.
    std::vector<int> acks;
    // Stays -1 until Shutdown publishes online=false and records its mid here.
    int onlineMid = -1;
    bool onlineFalseAcked = false;
    Clock::time_point connectDeadline{};
    // Starts at the clock's epoch, so the first loop turn connects at once.
    Clock::time_point nextAttempt{};
    // Exponent of the retry back-off; reset to zero on a successful connect.
    int failures = 0;
    bool everConnected = false; // once the broker was there, its absence reads "getrennt"
    LinkPhase phase = LinkPhase::Connecting;
    std::string detail;

    void Run();
    void TakeInbox(bool& stop);
    void QueueResult(const std::string& id, const FeedResult& result);
    void StartConnect();
    void Pump();
    void Service(short revents);
    void AfterLoop();
    void Failed(LinkPhase why, std::string why_detail);
    void DestroyClient();
    void Report();
    void Shutdown();

    // These callbacks run inside the mosquitto_loop_* calls made from Service on this thread, so
    // they set plain fields and leave the handling to AfterLoop.
    static void OnConnect(mosquitto*, void* obj, int rc) {
        auto* self = static_cast<Core*>(obj);
        self->connackCode = rc;
        if (rc == 0)
            self->justConnected = true;
    }
    static void OnDisconnect(mosquitto*, void* obj, int rc) {
        auto* self = static_cast<Core*>(obj);
        self->lost = true;
        self->lostCode = rc;
        // errno is copied at once, before later calls can overwrite it.
        self->lostErrno = errno;
    }
    static void OnPublish(mosquitto*, void* obj, int mid) { static_cast<Core*>(obj)->acks.push_back(mid); }
};

// The inbox is swapped out under the lock, so the UI thread waits only for the swap; the stop flag
// is read under the same lock.
void MqttPublisher::Core::TakeInbox(bool& stop) {
    std::vector<FeedResult> saved;
    bool dirty = false;
    {
        std::lock_guard lock(mutex);
        saved.swap(savedIn);
        if (statusDirty) {
            refresh = refreshIn;
            lastResult = lastResultIn;
            statusDirty = false;
            dirty = true;
        }
        stop = stopping;
    }
    // Every result of the batch on the disk with one sync, before any of them is sent.
    std::vector<OutboxEntry> added;
    for (const auto& r : saved) {
        std::string id = r.RecordId;
        if (id.empty()) {
            // The same result met again (a frame switched on after the save) keeps its id.
            const std::string prefix = ContentIdPrefix(r.Fields);
            auto& known = liveIds[{r.Run, prefix}];
            if (known.empty())
                known = prefix + std::to_string(outbox->CountIdsWithPrefix(prefix) + 1);
            id = known;
        }
        // The payload is built in the callback once the store has picked the seq, so the seq
        // inside the payload matches its store number; a.New is false for an id already stored,
        // which is then not queued again.
        const auto a = outbox->Add(
            id, [&](std::uint64_t seq) { return ResultPayload(r, seq, options.Station, id); }, false);
        if (a.New)
            added.push_back(*a.Entry);
    }
    if (!added.empty())
        outbox->Sync();
    // Pushed only after the Sync, so the queue never holds a result that is not yet on disk.
    for (const auto& e : added)
        queue.Push(e);
    // A status needs a refresh; a result arriving before any refresh only updates lastResult.
    if (dirty && refresh) {
        // The last result under the id its result message has.
        std::optional<FeedResult> shown = lastResult;
        // Only a saved result without a RecordId gets an id here, and only if its result payload
        // was built earlier in this run.
        if (shown && shown->Saved && shown->RecordId.empty())
            if (auto it = liveIds.find({shown->Run, ContentIdPrefix(shown->Fields)}); it != liveIds.end())
                shown->RecordId = it->second;
        queue.OfferStatus(StatusPayload(*refresh, shown, options.Station));
    }
}

// Used at start for results the journal lists but the store does not know, each with the journal's
// id.
void MqttPublisher::Core::QueueResult(const std::string& id, const FeedResult& result) {
    const auto added =
        outbox->Add(id, [&](std::uint64_t seq) { return ResultPayload(result, seq, options.Station, id); });
    if (added.New)
        queue.Push(*added.Entry);
}

void MqttPublisher::Core::Failed(LinkPhase why, std::string whyDetail) {
    // Once the broker has been reached, network-level failures read as Disconnected; CA, password
    // and login problems keep their own phase.
    if (everConnected && (why == LinkPhase::Unreachable || why == LinkPhase::NoAnswer || why == LinkPhase::UnknownHost))
        why = LinkPhase::Disconnected;
    phase = why;
    detail = std::move(whyDetail);
    DestroyClient();
    // Back-off doubles per failure, with the shift capped at 8: with RetryMin 500 ms, failures 0
    // gives 500 ms, 3 gives 4000 ms, and 5 gives 16000 ms, capped to a RetryMax of 10000 ms.
    const auto delay = std::min(options.RetryMax, options.RetryMin * (1 << std::min(failures, 8)));
    ++failures;
    nextAttempt = Clock::now() + delay;
}

// Also resets the per-connection flags, so the next client starts from a clean state; connackCode
// is reset in StartConnect instead.
void MqttPublisher::Core::DestroyClient() {
    if (client != nullptr)
        mosquitto_destroy(client);
    client = nullptr;
    connected = false;
    lost = false;
    justConnected = false;
}

void MqttPublisher::Core::StartConnect() {
    const MqttConfig& c = options.Config;
    // Checked before any client is created, so the failure names the file instead of a TLS error.
    if (!c.CaFile.empty() && ::access(c.CaFile.c_str(), R_OK) != 0) {
        Failed(LinkPhase::CaFileUnreadable, c.CaFile);
        return;
    }
    std::string password;
    bool withPassword = false;
    if (!c.PasswordFile.empty()) {
        PasswordRead read = ReadPasswordFile(c.PasswordFile);
        if (read.Problem != PasswordProblem::None) {
            Failed(read.Problem == PasswordProblem::OpenToOthers ? LinkPhase::PasswordOpen : LinkPhase::PasswordMissing,
                   c.PasswordFile);
            return;
        }
        password = std::move(read.Password);
        withPassword = true;
    }
    // Clean session, and this Core as the user pointer through which the static callbacks reach
    // their state.
    client = mosquitto_new(ClientId(options.Station).c_str(), true, this);
    if (client == nullptr) {
        Failed(LinkPhase::Unreachable, HostPort(c));
        return;
    }
    mosquitto_int_option(client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_int_option(client, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_max_inflight_messages_set(client, 0); // the send queue keeps its own window
    mosquitto_connect_callback_set(client, &Core::OnConnect);
    mosquitto_disconnect_callback_set(client, &Core::OnDisconnect);
    mosquitto_publish_callback_set(client, &Core::OnPublish);
    const std::string will = OnlinePayload(options.Station, false);
    // Retained QoS 1 online=false that the broker publishes if the connection ends without a
    // DISCONNECT.
    mosquitto_will_set(client, onlineTopic.c_str(), static_cast<int>(will.size()), will.data(), 1, true);
    if (!c.User.empty() || withPassword)
        mosquitto_username_pw_set(client, c.User.empty() ? nullptr : c.User.c_str(),
                                  withPassword ? password.c_str() : nullptr);
    // The local copy of the password is overwritten once it has been passed on.
    std::fill(password.begin(), password.end(), '\0');
    if (!c.CaFile.empty() &&
        mosquitto_tls_set(client, c.CaFile.c_str(), nullptr, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS) {
        Failed(LinkPhase::CaFileUnreadable, c.CaFile);
        return;
    }
    // Only the first attempt says "verbinde": a retry keeps the reason of the last failure, so a
    // long absence of the broker does not fill the console with lines.
    if (!everConnected && failures == 0) {
        phase = LinkPhase::Connecting;
        detail = HostPort(c);
    }
    // -1 means no CONNACK yet; AfterLoop treats codes above zero as a refusal by the broker.
    connackCode = -1;
    Report();
    errno = 0;
    // The Connect option replaces mosquitto_connect_async when set.
    const int rc = options.Connect ? options.Connect(client, c.Host, c.Port, options.KeepAliveSeconds)
                                   : mosquitto_connect_async(client, c.Host.c_str(), c.Port, options.KeepAliveSeconds);
    if (rc == MOSQ_ERR_EAI) {
        Failed(LinkPhase::UnknownHost, c.Host);
        return;
    }
    if (rc == MOSQ_ERR_TLS) {
        Failed(LinkPhase::TlsFailed, HostPort(c));
        return;
    }
    if (rc != MOSQ_ERR_SUCCESS) {
        Failed(LinkPhase::Unreachable, HostPort(c));
        return;
    }
    // AfterLoop fails the attempt with NoAnswer if no CONNACK has arrived by this time.
    connectDeadline = Clock::now() + std::chrono::seconds(c.TimeoutSeconds);
    queue.Restart(); // a fresh client: nothing of an earlier connection is in flight
}

void MqttPublisher::Core::Pump() {
    if (client == nullptr || !connected)
        return;
    // Stops when the window is full, every result is handed over, or a publish fails.
    while (const OutboxEntry* e = queue.Next()) {
        int mid = 0;
        const int rc = mosquitto_publish(client, &mid, resultTopic.c_str(), static_cast<int>(e->Payload.size()),
                                         e->Payload.data(), 1, false);
        if (rc != MOSQ_ERR_SUCCESS)
            return; // the loop reports the lost connection
        // Records the mid that mosquitto_publish filled in, so its acknowledgement maps back to
        // this seq.
        queue.Sent(e->Seq, mid);
    }
    // A status only behind every waiting result, and only while nothing else waits to be written:
    // a slow link skips statuses instead of piling them up.
    if (queue.AllSent() && !mosquitto_want_write(client))
        if (auto next = queue.TakeStatus())
            mosquitto_publish(client, nullptr, statusTopic.c_str(), static_cast<int>(next->size()), next->data(),
                              0, true);
}

void MqttPublisher::Core::Service(short revents) {
    if (client == nullptr)
        return;
    // An error that came without the disconnect callback counts as one too.
    auto check = [this](int rc) {
        if (rc != MOSQ_ERR_SUCCESS && !lost) {
            lost = true;
            lostCode = rc;
        }
    };
    // Read, write, then misc; after a loss, the remaining calls are skipped. With revents 0 only
    // loop_misc runs, which keeps keep-alive and timeouts going.
    if ((revents & (POLLIN | POLLERR | POLLHUP)) != 0 && !lost)
        check(mosquitto_loop_read(client, 1));
    if (!lost && (revents & POLLOUT) != 0)
        check(mosquitto_loop_write(client, 1));
    if (!lost)
        check(mosquitto_loop_misc(client));
    AfterLoop();
}

void MqttPublisher::Core::AfterLoop() {
    // Acknowledgements are handled before a loss, so those read just before the connection dropped
    // still reach the store.
    for (const int mid : acks) {
        if (mid == onlineMid)
            onlineFalseAcked = true;
        if (auto seq = queue.Acked(mid))
            outbox->Ack(*seq);
    }
    acks.clear();
    if (justConnected && !lost) {
        justConnected = false;
        connected = true;
        everConnected = true;
        failures = 0;
        phase = LinkPhase::Connected;
        detail.clear();
        const std::string online = OnlinePayload(options.Station, true);
        // Retained QoS 1 with no mid recorded; its acknowledgement finds no entry in the queue and
        // is ignored there.
        mosquitto_publish(client, nullptr, onlineTopic.c_str(), static_cast<int>(online.size()), online.data(), 1,
                          true);
    }
    if (lost) {
        const int code = connackCode;
        const bool wasConnected = connected;
        // In MQTT 3.1.1, CONNACK codes 4 and 5 mean bad username or password and not authorized.
        if (code == 4 || code == 5)
            Failed(LinkPhase::LoginRefused, {});
        else if (code > 0)
            Failed(LinkPhase::Refused, mosquitto_connack_string(code));
        else if (lostCode == MOSQ_ERR_TLS)
            Failed(LinkPhase::TlsFailed, {});
        else if (wasConnected)
            Failed(LinkPhase::Disconnected, {});
        else
            Failed(LinkPhase::Unreachable, HostPort(options.Config));
        // Overrides the back-off set by Failed, so the first retry after an established connection
        // comes quickly.
        if (wasConnected)
            nextAttempt = Clock::now() + options.RetryMin; // a broker that went away may be back at once
        return;
    }
    if (client != nullptr && !connected && Clock::now() >= connectDeadline)
        Failed(LinkPhase::NoAnswer, HostPort(options.Config));
}

void MqttPublisher::Core::Report() {
    // The detail is dropped while connected, so a stale failure text never shows with the
    // Connected phase.
    MqttStatus s{phase, queue.Waiting(), phase == LinkPhase::Connected ? std::string() : detail,
                 outbox != nullptr && outbox->Failing()};
    {
        std::lock_guard lock(mutex);
        // Only a changed status reaches the callback; the callback runs outside the mutex but
        // under callMutex, so Stop waits for a call in progress.
        if (s == status)
            return;
        status = s;
    }
    std::lock_guard call(callMutex);
    if (statusChanged)
        statusChanged(s);
}

void MqttPublisher::Core::Run() {
    std::call_once(libraryReady, [] { mosquitto_lib_init(); });
    // Waits, bounded by StopGrace plus 500 ms, for the publisher this one replaces, before opening
    // the same store.
    if (options.After.valid())
        options.After.wait_for(options.StopGrace + std::chrono::milliseconds(500));
    outbox = std::make_unique<ResultOutbox>(options.Folder, options.Today());
    outbox->Load();
    // Unacknowledged results from the store are queued first, under their stored seqs; the
    // journal's unknown results then get new numbers.
    for (const auto& e : outbox->Unacked())
        queue.Push(e);
    if (options.ReadJournal)
        for (const auto& r : SavedResultsInJournal(options.Folder, outbox->Today()))
            if (!outbox->Knows(r.Id))
                QueueResult(r.Id, r.Result);
    Report();

    while (true) {
        // The wake-up is taken first, then the flag cleared, then the inbox read: a call after the
        // flag was cleared writes again, and one before it is found in the inbox.
        std::uint64_t count = 0;
        // Drains the eventfd until the non-blocking read fails.
        while (::read(wakeFd, &count, sizeof count) > 0) {
        }
        woken.store(false);
        bool stop = false;
        TakeInbox(stop);
        if (stop)
            break;
        // At a change of date, the store moves to the new day.
        if (const JournalTime today = options.Today(); !SameDay(today, outbox->Today()))
            outbox->NewDay(today);
        const auto now = Clock::now();
        if (client == nullptr && now >= nextAttempt)
            StartConnect(); // a name lookup may block here, on this thread only
        // Sends what the inbox just queued before going to sleep in poll.
        Pump();
        Report();

        pollfd fds[2] = {{wakeFd, POLLIN, 0}, {-1, 0, 0}};
        nfds_t n = 1;
        auto wait = std::chrono::milliseconds(1000);
        if (client != nullptr && mosquitto_socket(client) >= 0) {
            fds[1].fd = mosquitto_socket(client);
            // POLLOUT is requested only when libmosquitto has data to write; otherwise poll would
            // return at once.
            fds[1].events = static_cast<short>(POLLIN | (mosquitto_want_write(client) ? POLLOUT : 0));
            n = 2;
        }
        // The wake-up time is the next attempt when there is no client, the connect deadline while
        // connecting, and none once connected; the wait is clamped to 0 to 1000 ms, so an attempt
        // due in 300 ms waits 300 ms and a passed deadline waits 0.
        const auto until = client == nullptr ? nextAttempt : connected ? Clock::time_point::max() : connectDeadline;
        if (until != Clock::time_point::max())
            wait = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()),
                              std::chrono::milliseconds(0), wait);
        ::poll(fds, n, static_cast<int>(wait.count()));
        if (client != nullptr)
            Service(n == 2 ? fds[1].revents : 0);
        Pump();
        Report();
    }
    Shutdown();
}

// Only a connected client says goodbye: online=false is published with QoS 1 and retained, then
// the socket is serviced until it is acknowledged, the link is lost or StopGrace passes, and a
// DISCONNECT follows. Results handed over but not acknowledged stay unacknowledged in the store.
void MqttPublisher::Core::Shutdown() {
    if (client != nullptr && connected) {
        const std::string offline = OnlinePayload(options.Station, false);
        // Cleared before the publish, so only the ack of this message ends the wait.
        onlineFalseAcked = false;
        if (mosquitto_publish(client, &onlineMid, onlineTopic.c_str(), static_cast<int>(offline.size()),
                              offline.data(), 1, true) == MOSQ_ERR_SUCCESS) {
            const auto deadline = Clock::now() + options.StopGrace;
            while (!onlineFalseAcked && client != nullptr && !lost && Clock::now() < deadline) {
                pollfd p{mosquitto_socket(client), static_cast<short>(POLLIN | (mosquitto_want_write(client) ? POLLOUT : 0)), 0};
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                ::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
                Service(p.revents);
            }
        }
        if (client != nullptr && !lost) {
            mosquitto_disconnect(client);
            // One write to push the DISCONNECT out before the client is destroyed.
            mosquitto_loop_write(client, 1);
        }
    }
    DestroyClient();
}

// --- The owner's side ---------------------------------------------------------------------------

MqttPublisher::MqttPublisher(PublisherOptions options) : core_(std::make_shared<Core>(std::move(options))) {
    // Set before the thread starts, so Status() has a value before the first Report.
    core_->statusChanged = core_->options.StatusChanged;
    core_->status = MqttStatus{LinkPhase::Connecting, 0, core_->detail, false};
    done_ = core_->done.get_future().share();
    // The thread holds its own shared_ptr to Core, so Core outlives this object when Stop's wait
    // times out. It sets ended for Stop's wait and fulfils the promise that a successor's After
    // waits on.
    std::thread([core = core_] {
        core->Run();
        {
            std::lock_guard lock(core->endMutex);
            core->ended = true;
        }
        core->endCv.notify_all();
        core->done.set_value();
    }).detach();
}

MqttPublisher::~MqttPublisher() {
    Stop(true);
}

// The copy is taken under the lock; the wake-up happens outside it.
void MqttPublisher::OnRefresh(const FeedRefresh& refresh) {
    {
        std::lock_guard lock(core_->mutex);
        core_->refreshIn = refresh;
        core_->statusDirty = true;
    }
    core_->Wake();
}

void MqttPublisher::OnResult(const FeedResult& result) {
    {
        std::lock_guard lock(core_->mutex);
        core_->lastResultIn = result;
        core_->statusDirty = true;
        // Every result becomes the status's last result; only saved ones are queued for sending.
        if (result.Kind == FeedResultKind::Saved)
            core_->savedIn.push_back(result);
    }
    core_->Wake();
}

std::shared_future<void> MqttPublisher::Stop(bool wait) {
    // stopped_ makes repeated calls only wait again, without setting the stop flag or waking the
    // thread a second time.
    if (!stopped_) {
        stopped_ = true;
        {
            std::lock_guard lock(core_->mutex);
            core_->stopping = true;
        }
        core_->Wake();
    }
    if (wait) {
        std::unique_lock lock(core_->endMutex);
        // Bounded by StopGrace plus 500 ms, matching the thread's own shutdown grace.
        core_->endCv.wait_for(lock, core_->options.StopGrace + std::chrono::milliseconds(500),
                              [&] { return core_->ended; });
    }
    {
        // From here on the thread tells no one: its owner may be going away.
        std::lock_guard call(core_->callMutex);
        // Blocks until a callback in progress returns; afterwards Report finds no callback.
        core_->statusChanged = nullptr;
    }
    return done_;
}

MqttStatus MqttPublisher::Status() const {
    std::lock_guard lock(core_->mutex);
    return core_->status;
}

} // namespace qrt::mqtt
