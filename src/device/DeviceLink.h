#pragma once
// The device link: the search for the timing device on the serial ports, the device port as the
// engine's line, the separate display port, and the recovery of a device port that disappeared.
//
// Ownership: the program owns the run context, both serial ports, the port table, the pump and
// the hooks, and keeps them alive as long as the link. Everything runs on the UI thread.
// SearchHardware and Timer1Tick let the event loop run while they wait, so device bytes, timer
// ticks and clicks can be handled inside them; a second search started meanwhile does nothing.
//
// Wiring:
//     DeviceLink link(ctx, devicePort, displayPort, table, pump, engineHooks, deviceHooks);
//     TimingEngine engine(ctx, link, pump, engineHooks);
//     link.AttachEngine(engine);
//     Timer1 handler:           link.Timer1Tick(); engine.Timer1Tick();
//     EngineHooks::SearchHardware: link.SearchHardware();
//     RefreshDisplay:           Labstate shows link.StatusOverride() when it has a value;
//                               display frames go out through link.SendDisplayFrame(content).

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/PortTable.h"
#include "device/SerialPort.h"
#include "engine/Ports.h"
#include "engine/RunContext.h"

namespace qrt {

class TimingEngine;

// What the link asks of the main window.
class DeviceHooks {
public:
    virtual ~DeviceHooks() = default;
    // StatusOverride() changed: redraw Labstate (the override when set, else the state's text).
    virtual void StatusOverrideChanged() = 0;
    // The device was found: hide the port chooser Picture7.
    virtual void HidePortChooser() = 0;
    virtual void ApplyPanelLayout() = 0;
    // Label3Visible() changed outside ConfigureDisplayPort (the display port was lost).
    virtual void DisplayPortStateChanged() = 0;
    // A received byte has been handled by the engine (indicators may have changed).
    virtual void DeviceByteHandled() {}
    // The device was found, its port lost, or the lost port reopened (for the journal).
    virtual void LinkChanged(bool /*found*/, std::string_view /*detail*/) {}
    // An attempt on the chosen port COM<com> (a fixed port, not the search of all ports): its path
    // was missing, or there. For the note about a port that does not exist (MissingPortNotice).
    virtual void ChosenPortTried(int /*com*/, bool /*missing*/) {}
};

class DeviceLink final : public DeviceLine {
public:
    static constexpr std::string_view kLabel3Text = "Schnittstelle nicht verfügbar";
    static constexpr double kStatusPause = 0.05;   // after showing the port being tried (busy)
    static constexpr double kReopenPause = 0.4;    // between the test open and the real open
    static constexpr double kReplyWait = 0.3;      // for the device's identification
    static constexpr double kAfterFailPause = 0.4; // after closing a silent port (busy)
    static constexpr int kReopenEveryTicks = 4;    // Timer1 ticks (250 ms) between reopen attempts

    DeviceLink(RunContext& ctx, SerialPort& devicePort, SerialPort& displayPort, const PortTable& table,
               EventPump& pump, EngineHooks& engineHooks, DeviceHooks& deviceHooks);
    ~DeviceLink() override;
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Received device bytes go to this engine's HandleDeviceByte; before, they are dropped.
    void AttachEngine(TimingEngine& engine) { engine_ = &engine; }

    // The engine's line: the device port, written only while it is open.
    bool IsOpen() const override;
    void Write(std::span<const std::uint8_t> bytes) override;

    // Looks for the device on the chosen port or on COM1..COM16. May re-enter.
    void SearchHardware();
    // Call on every Timer1 tick, before TimingEngine::Timer1Tick. While the device port is lost it
    // reopens the same port about once a second and probes it. May re-enter.
    void Timer1Tick();

    // Opens the separate display port as the settings say (DisplayPortMode/Number/Baud).
    void ConfigureDisplayPort();
    // One display frame with this content: on the device port with the lead 239 (DisplayPortMode
    // 0), or on the display port without it (mode 1). Nothing when the chosen port is not open.
    void SendDisplayFrame(std::span<const std::uint8_t> content);

    // Program exit: both ports closed.
    void CloseAll();

    // Text that Labstate shows instead of the run state's text: the port being tried during a
    // search, or empty while no port is chosen. None in demo mode and once connected.
    std::optional<std::string> StatusOverride() const;
    static std::string SearchStatusText(int port); // "Suche Hardware\rcom<port>"

    bool Label3Visible() const { return label3Visible_; }
    // The device port disappeared after the device was found and has not come back yet.
    bool DevicePortLost() const { return devicePortLost_; }
    bool Searching() const { return searching_; }

private:
    struct DevicePortSink final : SerialSink {
        DeviceLink* link;
        explicit DevicePortSink(DeviceLink* l) : link(l) {}
        void OnByte(std::uint8_t byte) override { link->DeviceByte(byte); }
        void OnPortLost() override { link->DevicePortFailed(); }
    };
    struct DisplayPortSink final : SerialSink {
        DeviceLink* link;
        explicit DisplayPortSink(DeviceLink* l) : link(l) {}
        void OnByte(std::uint8_t) override {} // the display modules send nothing we use
        void OnPortLost() override { link->DisplayPortFailed(); }
    };

    void DeviceByte(std::uint8_t byte);
    void AwaitIdentification();
    void ReleaseHeldBytes();
    void DropHeldBytes();
    void DevicePortFailed();
    void DisplayPortFailed();
    void Connected();
    void Reconnect();
    void SendConnectionSequence();
    void SetSearchPort(int port);
    int Timer1Period() const;

    RunContext& ctx_;
    SerialPort& devicePort_;
    SerialPort& displayPort_;
    const PortTable& table_;
    EventPump& pump_;
    EngineHooks& engineHooks_;
    DeviceHooks& deviceHooks_;
    TimingEngine* engine_ = nullptr;
    DevicePortSink deviceSink_{this};
    DisplayPortSink displaySink_{this};

    bool searching_ = false;
    int searchPort_ = 0;     // port shown in the status while searching
    bool identSeen_ = false; // an identification arrived since the last probe
    // While a probe waits for its answer, the bytes behind the identification (the device's
    // first ticks, an early release button) are held until the connection sequence has run, so
    // they meet the "nul" state of a connected device, in order and none lost.
    bool awaitingIdent_ = false;
    bool versionPending_ = false;
    bool holding_ = false;
    std::deque<std::uint8_t> held_;
    bool devicePortLost_ = false;
    bool reconnecting_ = false;
    int lostTicks_ = 0;
    bool label3Visible_ = false;
};

} // namespace qrt
