// Port search, the device port as the engine's line, the display port and port-loss recovery.

#include "device/DeviceLink.h"

#include "device/Waits.h"
#include "engine/TimingEngine.h"
#include "protocol/Commands.h"

namespace qrt {

DeviceLink::DeviceLink(RunContext& ctx, SerialPort& devicePort, SerialPort& displayPort,
                       const PortTable& table, EventPump& pump, EngineHooks& engineHooks,
                       DeviceHooks& deviceHooks)
    : ctx_(ctx), devicePort_(devicePort), displayPort_(displayPort), table_(table), pump_(pump),
      engineHooks_(engineHooks), deviceHooks_(deviceHooks) {
    devicePort_.SetSink(&deviceSink_);
    displayPort_.SetSink(&displaySink_);
}

DeviceLink::~DeviceLink() {
    devicePort_.SetSink(nullptr);
    displayPort_.SetSink(nullptr);
}

bool DeviceLink::IsOpen() const {
    return devicePort_.IsOpen();
}

void DeviceLink::Write(std::span<const std::uint8_t> bytes) {
    if (devicePort_.IsOpen())
        devicePort_.Write(bytes);
}

// --- Search ---------------------------------------------------------------------------------------

std::string DeviceLink::SearchStatusText(int port) {
    return "Suche Hardware\rcom" + std::to_string(port);
}

std::optional<std::string> DeviceLink::StatusOverride() const {
    // Demo mode shows its own run on the status line; a search behind it stays silent there.
    if (ctx_.DemoMode || ctx_.DeviceConnected)
        return std::nullopt;
    if (searching_ && searchPort_ > 0)
        return SearchStatusText(searchPort_);
    if (ctx_.DevicePortSetting < 0)
        return std::string{};
    return std::nullopt;
}

void DeviceLink::SetSearchPort(int port) {
    searchPort_ = port;
    deviceHooks_.StatusOverrideChanged();
}

int DeviceLink::Timer1Period() const {
    return ctx_.DeviceConnected || ctx_.DemoMode ? kTimer1ConnectedMs : kTimer1SearchingMs;
}

void DeviceLink::SearchHardware() {
    // Timer1 is off while a search runs, but a click or the demo layout handled inside one of the
    // waits may still ask for another; searches never overlap. Once the device has been found its
    // port stays: a lost port is reopened by Timer1Tick, never searched for again.
    if (searching_ || ctx_.DeviceConnected)
        return;
    searching_ = true;
    engineHooks_.SetTimerInterval(TimerId::Timer1, 0);
    ctx_.PortAvailable = false;

    const int setting = ctx_.DevicePortSetting;
    if (setting < 0) {
        searching_ = false;
        engineHooks_.SetTimerInterval(TimerId::Timer1, Timer1Period());
        deviceHooks_.StatusOverrideChanged();
        return;
    }
    const bool searchMode = setting == 0;
    const int first = searchMode ? PortTable::kFirstCom : setting;
    const int last = searchMode ? PortTable::kLastCom : setting;

    bool found = false;
    for (int port = first; port <= last && !found; ++port) {
        SetSearchPort(port);
        pump_.ProcessPendingEvents();
        pump_.BusyWait(kStatusPause);
        ctx_.CurrentPort = port;
        const std::string path = table_.PathFor(port);

        if (searchMode) {
            if (!devicePort_.Open(path, kDeviceBaud))
                continue; // not there, or in use: does not count as available
        }
        ctx_.PortAvailable = true; // a fixed port always counts, so a missing one gives "sfc"
        if (searchMode) {
            devicePort_.Close();
            WaitWithEvents(pump_, kReopenPause);
        }

        AwaitIdentification();
        const bool opened = devicePort_.Open(path, kDeviceBaud);
        if (!searchMode) {
            const bool missing = !opened && devicePort_.LastOpenFailure() == OpenFailure::Missing;
            deviceHooks_.ChosenPortTried(port, missing);
        }
        if (opened)
            devicePort_.Write(wire::ProbeCommand().Bytes());
        WaitWithEvents(
            pump_, kReplyWait, [this] { return ctx_.DeviceConnected; },
            [this] { devicePort_.ReadPending(); });
        awaitingIdent_ = false;
        if (!ctx_.DeviceConnected) {
            DropHeldBytes();
            devicePort_.Close(); // a late reply is lost with the port; the next search asks again
            pump_.BusyWait(kAfterFailPause);
            continue;
        }
        found = true;
    }
    searching_ = false;
    searchPort_ = 0;

    if (found) {
        Connected();
        return;
    }
    engineHooks_.SetTimerInterval(TimerId::Timer1, kTimer1SearchingMs);
    deviceHooks_.StatusOverrideChanged();
    if (!ctx_.DemoMode) {
        ctx_.RunState = ctx_.PortAvailable ? RunState::Sfc : RunState::Noc;
        engineHooks_.RefreshDisplay();
    }
}

void DeviceLink::Connected() {
    deviceHooks_.LinkChanged(true, "com" + std::to_string(ctx_.CurrentPort));
    engineHooks_.SetTimerInterval(TimerId::Timer1, kTimer1ConnectedMs);
    // A real device ends demo mode for good: with DemoMode still set the layout would start the
    // software time base again and simulated ticks would mix with the device's.
    engineHooks_.SetTimerInterval(TimerId::Timer3, 0);
    ctx_.DemoMode = false;
    deviceHooks_.HidePortChooser();
    ctx_.DemoOffered = false;
    deviceHooks_.ApplyPanelLayout();
    ctx_.RunState = RunState::Nul;
    deviceHooks_.StatusOverrideChanged();
    engineHooks_.RefreshDisplay();
    SendConnectionSequence();
    ReleaseHeldBytes();
    if (!devicePort_.IsOpen()) {
        // The port went away right after the reply, perhaps still inside the wait, where the error
        // state it caused was overwritten above by "nul": show the loss again so Timer1 reopens it.
        devicePortLost_ = false;
        DevicePortFailed();
    }
}

void DeviceLink::SendConnectionSequence() {
    const auto sequence =
        wire::ConnectionSequence(ctx_.BarrierSetTimeIndex, ctx_.BarrierReleaseTimeIndex, ctx_.RoleBits);
    Write(sequence.Bytes());
}

// --- Receive and port loss ------------------------------------------------------------------------

void DeviceLink::AwaitIdentification() {
    identSeen_ = false;
    versionPending_ = false;
    awaitingIdent_ = true;
    DropHeldBytes();
}

void DeviceLink::DeviceByte(std::uint8_t byte) {
    if (holding_) {
        held_.push_back(byte);
        return;
    }
    if (byte == wire::kIdentReport) {
        identSeen_ = true;
        versionPending_ = awaitingIdent_;
    } else if (versionPending_ && !wire::IsCommandByte(byte)) {
        // The identification is complete with its version byte; what follows waits.
        versionPending_ = false;
        holding_ = true;
    }
    if (engine_ != nullptr)
        engine_->HandleDeviceByte(byte);
    deviceHooks_.DeviceByteHandled();
}

void DeviceLink::ReleaseHeldBytes() {
    // Bytes that arrive while these are handled (the engine may let events run) join the queue
    // behind them, so the order holds.
    while (!held_.empty()) {
        const std::uint8_t byte = held_.front();
        held_.pop_front();
        if (engine_ != nullptr)
            engine_->HandleDeviceByte(byte);
        deviceHooks_.DeviceByteHandled();
    }
    holding_ = false;
    versionPending_ = false;
}

void DeviceLink::DropHeldBytes() {
    held_.clear();
    holding_ = false;
    versionPending_ = false;
}

void DeviceLink::DevicePortFailed() {
    devicePort_.Close();
    // A port under test during the search: the search goes on as with a silent port.
    if (!ctx_.DeviceConnected || devicePortLost_)
        return;
    devicePortLost_ = true;
    lostTicks_ = 0;
    deviceHooks_.LinkChanged(false, "port lost");
    // The same picture as a silent device; ByteReceived cleared so the next tick cannot take a
    // byte from before the loss as a sign of life.
    ctx_.RunState = RunState::Err;
    ctx_.BlinkPhase = 0;
    ctx_.RunTime = 0;
    ctx_.SilenceCount = 4;
    ctx_.ByteReceived = false;
    engineHooks_.RefreshDisplay();
}

void DeviceLink::Timer1Tick() {
    if (!devicePortLost_ || reconnecting_)
        return;
    if (++lostTicks_ < kReopenEveryTicks)
        return;
    lostTicks_ = 0;
    Reconnect();
}

void DeviceLink::Reconnect() {
    reconnecting_ = true;
    engineHooks_.SetTimerInterval(TimerId::Timer1, 0);
    AwaitIdentification();
    if (devicePort_.Open(table_.PathFor(ctx_.CurrentPort), kDeviceBaud)) {
        devicePort_.Write(wire::ProbeCommand().Bytes());
        WaitWithEvents(
            pump_, kReplyWait, [this] { return identSeen_ || !devicePort_.IsOpen(); },
            [this] { devicePort_.ReadPending(); });
        awaitingIdent_ = false;
        if (identSeen_ && devicePort_.IsOpen()) {
            // The device may have been powered off with its adapter: it needs its settings again.
            devicePortLost_ = false;
            deviceHooks_.LinkChanged(true, "port reopened");
            ctx_.SilenceCount = 0;
            ctx_.RunState = RunState::Nul;
            engineHooks_.RefreshDisplay();
            SendConnectionSequence();
            ReleaseHeldBytes();
        } else {
            DropHeldBytes();
            devicePort_.Close();
            // Ticks from a port that is closed again are no sign of life: they must not end "err".
            ctx_.ByteReceived = false;
        }
    } else {
        awaitingIdent_ = false;
    }
    engineHooks_.SetTimerInterval(TimerId::Timer1, kTimer1ConnectedMs);
    reconnecting_ = false;
}

// --- Display port ---------------------------------------------------------------------------------

void DeviceLink::ConfigureDisplayPort() {
    if (displayPort_.IsOpen())
        displayPort_.Close();
    if (ctx_.DisplayPortMode == 0 || ctx_.DisplayPortNumber == 0) {
        label3Visible_ = false; // no separate port in use, so none can be missing
        return;
    }
    const std::string path = table_.PathFor(ctx_.DisplayPortNumber);
    const int baud = ctx_.DisplayPortBaud == 1 ? kFastDisplayBaud : kDeviceBaud;
    if (!displayPort_.Open(path, baud)) {
        label3Visible_ = true;
        return;
    }
    label3Visible_ = false;
    displayPort_.Close();
    if (!displayPort_.Open(path, baud))
        label3Visible_ = true;
}

void DeviceLink::DisplayPortFailed() {
    displayPort_.Close();
    label3Visible_ = true;
    deviceHooks_.DisplayPortStateChanged();
}

void DeviceLink::SendDisplayFrame(std::span<const std::uint8_t> content) {
    if (ctx_.DisplayPortMode == 0) {
        if (devicePort_.IsOpen())
            devicePort_.Write(wire::DisplayFrameForDevicePort(content).Bytes());
    } else if (ctx_.DisplayPortMode == 1 && displayPort_.IsOpen()) {
        displayPort_.Write(wire::DisplayFrameForDisplayPort(content).Bytes());
    }
}

void DeviceLink::CloseAll() {
    devicePort_.Close();
    displayPort_.Close();
}

} // namespace qrt
