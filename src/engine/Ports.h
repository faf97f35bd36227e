#pragma once
// The ports through which the timing engine reaches everything outside itself. The program
// implements them (serial line, timers, display, results, sound, questions); tests implement
// them with recorders. Calls marked "may re-enter" can let the event loop run, so
// HandleDeviceByte and the timer ticks can run nested inside them.

#include <cstdint>
#include <span>

#include "engine/JournalEvent.h"

namespace qrt {

// The device's serial line. Sends are skipped by the engine while it is closed.
class DeviceLine {
public:
    virtual ~DeviceLine() = default;
    virtual bool IsOpen() const = 0;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
};

// Waiting. ProcessPendingEvents may re-enter; BusyWait never handles events.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void ProcessPendingEvents() = 0;
    virtual void BusyWait(double seconds) = 0;
    virtual double NowSeconds() = 0;
};

enum class TimerId : std::uint8_t { Timer1, Timer2, Timer3 };

// Timer periods in milliseconds.
inline constexpr int kTimer1SearchingMs = 1000; // while no device is connected
inline constexpr int kTimer1ConnectedMs = 250;  // once connected, and in demo mode
inline constexpr int kTimer2MarqueeMs = 500;    // while an idle marquee pass is armed or running
inline constexpr int kTimer3DemoMs = 150;       // the demo time base: one tenth per 150 ms
inline constexpr int kTimerOff = 0;
enum class LinkStep : std::uint8_t { Connect, Active };

// Everything else the engine calls out to.
class EngineHooks {
public:
    virtual ~EngineHooks() = default;
    virtual void RefreshDisplay() = 0;
    virtual void ComputeSpeed() = 0;
    virtual void WriteResults(int mode) = 0;
    // Plays the sound of an event row when one is assigned; otherwise nothing.
    virtual void PlayEventSound(int eventRow) = 0;
    // Plays the sound mapped to a countdown second, when one is assigned.
    virtual void PlayCountdownSound(int second) = 0;
    // The question before a reset discards an unsaved result (mode 1). True lets the reset go on.
    // May re-enter.
    virtual bool CheckUnsavedWarnings(int mode) = 0;
    virtual void Beep() = 0;
    // Interval in milliseconds; 0 switches the timer off. Setting the interval a running timer
    // already has does not restart it.
    virtual void SetTimerInterval(TimerId timer, int milliseconds) = 0;
    virtual void SearchHardware() = 0; // may re-enter
    virtual void RemoteLinkStep(int link, LinkStep step) = 0;
    virtual void ClearSpeedResult() = 0;
    // The digit wipe of a reset hides one digit position (2 also hides the colon).
    virtual void HideDigitPosition(int position) = 0;
    // A simulated barrier button changed its highlight.
    virtual void DemoBarrierHighlight(int barrier, bool on) = 0;
};

// The impulse journal. Record runs on the UI thread inside the rule that decided, so it must return
// at once (no wait for the disk) and must not call back into the engine. Without a journal the
// engine records nothing and behaves exactly the same.
class JournalSink {
public:
    virtual ~JournalSink() = default;
    virtual void Record(const JournalEvent& event) = 0;
};

} // namespace qrt
