#pragma once
// The broker publisher: a live-feed subscriber that sends the station's status, its saved results
// and its presence to an MQTT broker through libmosquitto, on a thread of its own.
//
//   qrt701/<station>/status  retained, QoS 0: the newest picture (phase, digits, name text, last
//                            result), at most once per display refresh, skipped while the link is busy
//   qrt701/<station>/result  QoS 1: every saved result, with its number "seq" and its id
//   qrt701/<station>/online  retained, QoS 1: true after each connect; the broker's last will and
//                            a clean end set it to false
//
// The UI thread only copies: OnRefresh and OnResult take a lock for a copy and wake the thread (one
// eventfd write while it is not already woken), and return. Everything else happens on the
// publisher's thread: the name lookup, the TCP and TLS connection, the password file, the durable
// store of waiting results (ResultOutbox), publishing, acknowledgements and reconnecting. A broker
// that is away, a lookup that hangs or a broker that never answers costs the tick nothing.
//
// Results wait in order while the broker is away and go before any newer status when it is back.
// A result keeps the number it got when it was first queued, also over a restart of the program:
// at start the thread queues what today's store holds unacknowledged and what the journal lists as
// saved but the store does not know.
//
// Ownership: the feed must outlive the subscription (the owner subscribes and unsubscribes). The
// status callback runs on the publisher's thread and must only hand the status on (post it to the
// UI thread); after Stop() it is never called again.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "feed/LiveFeed.h"
#include "journal/JournalRecord.h"
#include "mqtt/MqttConfig.h"
#include "mqtt/MqttStatus.h"

struct mosquitto;

namespace qrt::mqtt {

struct PublisherOptions {
    MqttConfig Config;   // Host set
    std::string Station; // the topic level (StationName)
    std::string Folder;  // where the store of waiting results lives: the export folder
    bool ReadJournal = true;
    // Called on the publisher's thread whenever the status changes; must return at once.
    std::function<void(const MqttStatus&)> StatusChanged;
    // Starts the connection; mosquitto_connect_async when empty. It may block (a name lookup), on the
    // publisher's thread only.
    std::function<int(mosquitto*, const std::string& host, int port, int keepAlive)> Connect;
    // Today's local date; the system clock when empty.
    std::function<JournalTime()> Today;
    int KeepAliveSeconds = 30;
    std::chrono::milliseconds RetryMin{500};
    std::chrono::milliseconds RetryMax{10000};
    // How long a clean end may take (online=false acknowledged, then the disconnect).
    std::chrono::milliseconds StopGrace{1000};
    // The end of the publisher this one replaces: its store is the same file, and its "online=false"
    // must not come after this one's "true". Waited for (at most StopGrace and a little) first.
    std::shared_future<void> After;
};

class MqttPublisher final : public LiveFeedObserver {
public:
    explicit MqttPublisher(PublisherOptions options);
    ~MqttPublisher() override; // Stop(true)
    MqttPublisher(const MqttPublisher&) = delete;
    MqttPublisher& operator=(const MqttPublisher&) = delete;

    // LiveFeedObserver: UI thread, returns at once.
    void OnRefresh(const FeedRefresh& refresh) override;
    void OnResult(const FeedResult& result) override;

    // Ends the thread: results already handed over are stored first; when connected, online=false
    // and a clean disconnect within StopGrace. With `wait`, returns once the thread has ended or the
    // grace (and a little) has passed; a thread still held by a name lookup is left to end by
    // itself, touching nothing of this object. The future is ready when the thread has ended.
    std::shared_future<void> Stop(bool wait);

    MqttStatus Status() const;

    struct Core; // the thread's state, shared with the thread

private:
    std::shared_ptr<Core> core_;
    std::shared_future<void> done_;
    bool stopped_ = false;
};

} // namespace qrt::mqtt
