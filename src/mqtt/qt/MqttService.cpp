#include "mqtt/qt/MqttService.h"

#include <cstdio>

#include <QMetaObject>
#include <QSysInfo>

namespace qrt::mqtt {

MqttService::MqttService(LiveFeed& feed, SettingsAccess settings, QObject* parent)
    : QObject(parent), feed_(feed), settings_(std::move(settings)) {}

MqttService::~MqttService() {
    if (publisher_) {
        feed_.Unsubscribe(*publisher_);
        publisher_.reset(); // a clean end within the stop grace
    }
}

MqttConfig MqttService::StoredConfig() const {
    return ReadMqttConfig(settings_.Get);
}

void MqttService::Start(const std::string& folder) {
    folder_ = folder;
    std::vector<std::string> messages;
    MqttConfig config = ReadMqttConfig(settings_.Get, &messages);
    for (const auto& m : messages)
        std::fprintf(stderr, "qrt701: %s\n", m.c_str());
    if (commandLine_) {
        config.Host = commandLine_->Host;
        config.Port = commandLine_->Port;
    }
    Run(config);
}

bool MqttService::Apply(const MqttConfig& config) {
    commandLine_.reset();
    WriteMqttConfig(config, settings_.Set);
    const bool written = !settings_.Flush || settings_.Flush();
    Run(config);
    return written;
}

void MqttService::Run(const MqttConfig& config) {
    std::shared_future<void> previous;
    if (publisher_) {
        feed_.Unsubscribe(*publisher_);
        // The new publisher waits for the old one's end itself: the UI thread does not.
        previous = publisher_->Stop(false);
        publisher_.reset();
    }
    running_ = config;
    station_ = StationName(config.Station, QSysInfo::machineHostName().toStdString());
    if (!config.On()) {
        Show(MqttStatus{});
        return;
    }
    PublisherOptions options;
    options.Config = config;
    options.Station = station_;
    options.Folder = folder_;
    options.After = previous;
    const unsigned generation = ++generation_;
    // The publisher's thread: only a post to the UI thread. Stop() ends these calls before this
    // object can go; a post still queued then is dropped with it, one of an earlier publisher by
    // its generation.
    options.StatusChanged = [this, generation](const MqttStatus& status) {
        QMetaObject::invokeMethod(
            this, [this, generation, status] {
                if (generation == generation_)
                    Show(status);
            },
            Qt::QueuedConnection);
    };
    publisher_ = std::make_unique<MqttPublisher>(std::move(options));
    Show(publisher_->Status());
    feed_.Subscribe(*publisher_);
}

void MqttService::Show(const MqttStatus& status) {
    const QString before = StatusText();
    status_ = status;
    const QString now = StatusText();
    if (now != before)
        emit StatusChanged(now);
}

QString MqttService::StatusText() const {
    return QString::fromStdString(mqtt::StatusText(status_));
}

} // namespace qrt::mqtt
