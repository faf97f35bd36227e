#pragma once
// The broker publisher as the programs use it: the settings it reads and writes, the command line's
// broker over the stored one, the publisher on the live feed while a broker is set, and its status
// brought to the UI thread. ProgramHost owns one; the window's "MQTT..." group and the console
// program show its status.
//
//     MqttService mqtt(program.Feed(), access);
//     mqtt.SetCommandLineBroker(own.Broker);        // --mqtt=HOST[:PORT], before Start
//     mqtt.Start(exportFolder);                     // after the start-up: reads [Settings]
//     connect(&mqtt, &MqttService::StatusChanged, ...);   // on the UI thread
//
// Every call on the UI thread. Nothing here waits for the network; Apply and the destructor wait at
// most the publisher's stop grace (about a second) for a clean "online=false".

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "feed/LiveFeed.h"
#include "mqtt/MqttConfig.h"
#include "mqtt/MqttStatus.h"
#include "mqtt/qt/MqttPublisher.h"

namespace qrt::mqtt {

// The settings store as the service sees it.
struct SettingsAccess {
    SettingGetter Get;
    SettingSetter Set;
    std::function<bool()> Flush; // false when the settings could not be written
};

class MqttService final : public QObject {
    Q_OBJECT
public:
    MqttService(LiveFeed& feed, SettingsAccess settings, QObject* parent = nullptr);
    ~MqttService() override;

    void SetCommandLineBroker(std::optional<BrokerAddress> broker) { commandLine_ = std::move(broker); }
    // Reads the stored settings and starts publishing when a broker is set; the store of waiting
    // results lives in `folder` (the export folder). Lines about ignored values go to stderr.
    void Start(const std::string& folder);
    // The settings as stored, and as the publisher runs now (the command line's broker included).
    MqttConfig StoredConfig() const;
    const MqttConfig& RunningConfig() const { return running_; }
    // The station name used in the topics.
    const std::string& Station() const { return station_; }
    // The operator confirmed the settings dialog: stored, then the publisher starts again with them
    // (the command line's broker no longer counts). False when the settings could not be written;
    // the publisher runs with the new values all the same.
    bool Apply(const MqttConfig& config);

    const MqttStatus& Status() const { return status_; }
    QString StatusText() const;

    // For tests and benchmarks: the running publisher, if any.
    MqttPublisher* Publisher() { return publisher_.get(); }

signals:
    void StatusChanged(const QString& text);

private:
    void Run(const MqttConfig& config);
    void Show(const MqttStatus& status);

    LiveFeed& feed_;
    SettingsAccess settings_;
    std::optional<BrokerAddress> commandLine_;
    std::string folder_;
    MqttConfig running_;
    std::string station_;
    MqttStatus status_;
    std::unique_ptr<MqttPublisher> publisher_;
    unsigned generation_ = 0; // of the running publisher
};

} // namespace qrt::mqtt
