#pragma once
// The run context: every program-wide variable of the current run, of the barrier roles and
// options, and the indicators the timing logic shows. One object, owned by the program and handed
// to its parts; nothing else holds run state. Times are signed counts of hundredths of a second.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/RunState.h"

namespace qrt {

// Slots of the byte interpreter, kept between calls.
struct DecoderSlots {
    bool PrefixPending = false;
    bool TickPending = false;
    bool StartPending = false;
    bool StopPending = false;
    bool SplitPending = false;
    bool CheckPending = false;
    bool ButtonPending = false;
    bool RolePending = false;
    bool VersionPending = false;
    double CountdownSecond = 0.0;
    std::array<int, 3> LedHold{}; // LedHoldA, LedHoldB, LedHoldC
    int SourceHold = 0;
    int CheckHold = 0;
    std::optional<RunState> LastReportedState; // empty until the first report
    std::uint8_t InputByte = 0;
};

enum class Barrier : std::uint8_t { A = 0, B = 1, C = 2 };
inline constexpr int kBarrierCount = 3;

struct BarrierRole {
    bool Start = false;
    bool Stop = false;
    bool Split = false;
    bool operator==(const BarrierRole&) const = default;
};

// Fill colour of the entry box Text1, which tells the state of the name text.
enum class TextEntryColour : std::uint8_t { LightYellow, Green, LightGreen, LightOrange };

// Short-lived indicators the timing logic lights on the main window.
struct Indicators {
    std::array<bool, 3> Led{};  // ledA, ledB, ledC
    std::string Label9;         // barrier name of the last interruption
    bool LblErrVisible = false; // "Ckeck LS    "
    bool Lbler2Visible = false;
    int Lbler2Code = 0; // character code of the barrier letter (65 = "A")
    std::string Label7; // "Auto: 04 sec"
    bool Label7Visible = false;
    bool Check04Enabled = true;                   // "Anz: 99:59.99", disabled near overflow in seconds format
    bool StopButtonEnabled = true;                // Command8, follows Check77 "Stopp-Taste"
    std::array<bool, 3> DemoBarrierHighlighted{}; // labdemo pressed
};

// Selected entries of the run-option lists (see RunOptionLists.h for their values).
struct RunOptionSelection {
    int CountdownIndex = 0; // Combo1 "CD-Zeit:"
    int SplitHoldIndex = 0; // Combo2 "ZwZ-Anz.:"
    int LockTimeIndex = 0;  // Combo3 "StSpVerzg.:"
    int AutoTimeIndex = 0;  // Combo4 "Auto-Zeit:"
};

// Pacing of one remote link while it searches for its partner.
struct RemoteLinkPacing {
    bool Searching = false;
    int Ticks = 0;
};

// TimeFormat: how the time is displayed (set in the main-window handling).
inline constexpr int kTimeFormatMinutes = 0; // mm:ss.hh
inline constexpr int kTimeFormatSeconds = 1; // ssss.hh

// The largest time each format can show; the overflow rule of the byte interpreter ends a run
// there, and the displays never show more.
inline constexpr std::int32_t kMaxTimeMinutesFormat = 599999; // 99:59.99
inline constexpr std::int32_t kMaxTimeSecondsFormat = 999999; // 9999.99
// In seconds format Check04 ("Anz: 99:59.99") is disabled from here on: the minutes format could
// no longer show the time.
inline constexpr std::int32_t kCheck04DisabledFrom = 599990;

constexpr std::int32_t MaxDisplayTime(int timeFormat) {
    return timeFormat == kTimeFormatMinutes ? kMaxTimeMinutesFormat : kMaxTimeSecondsFormat;
}

// Indexes of the transfer items trans0..trans14 (RunContext::Trans) offered to other programs.
enum TransItem : std::size_t {
    kTransText = 0,    // trans0: confirmed name text
    kTransEndTime = 1, // trans1: final time, only while finished
    kTransPoints = 2,  // trans2: points x 100
    kTransSpeed = 3,   // trans3: speed
    kTransSplit1 = 4,  // trans4..trans12: split times 1..9
    kTransSplit2 = 5,
    kTransSplit3 = 6,
    kTransSplit4 = 7,
    kTransSplit5 = 8,
    kTransSplit6 = 9,
    kTransSplit7 = 10,
    kTransSplit8 = 11,
    kTransSplit9 = 12, // also the plain number of each new split until the next result update
    kTransState = 13,  // trans13: RunState code
    kTransTime = 14,   // trans14: RunTime "000000"
    kTransCount = 15,
};

struct RunContext {
    // Run
    qrt::RunState RunState = qrt::RunState::Sfc;
    std::int32_t RunTime = 0;
    std::int32_t ExpectedTick = 0;
    std::int32_t LastTickValue = 0;
    bool TickSynced = false;
    std::int32_t LastSplit = 0;
    std::array<std::int32_t, 9> SplitTimes{};
    int SplitCount = 0;
    std::int32_t SplitHoldLeft = 0;
    int FinishCycle = 0;
    int IdleTicks = 0;
    int IdleMinutes = 0;
    bool ByteReceived = false;
    bool DeviceConnected = false;
    int HardwareVersion = 0;

    // Name text
    std::string Text1;                  // content of the entry box (UTF-8)
    std::string EnteredText = "      "; // always 6 characters
    std::string ConfirmedText = "      ";
    bool TextConfirmed = false;
    TextEntryColour Text1Colour = TextEntryColour::LightYellow;

    // Roles and options
    std::array<BarrierRole, 3> BarrierRoles{};
    bool StartStopBarrier = false;
    std::uint8_t RoleBits = 0;
    bool RestartEnabled = false;
    bool AutoResetEnabled = false;
    bool AutoReleaseEnabled = false;
    std::int32_t StartStopLockTime = 100;
    std::int32_t AutoResetTime = 400;
    std::int32_t AutoReleaseTime = 400;
    std::int32_t AutoResetElapsed = 0;
    std::int32_t AutoReleaseElapsed = 0;
    int LightDimLevel = 0;
    int BarrierSetTimeIndex = 0;
    int BarrierReleaseTimeIndex = 0;
    RunOptionSelection Options;
    int TimeFormat = kTimeFormatMinutes; // kTimeFormatMinutes or kTimeFormatSeconds

    // Periodic work
    int SilenceCount = 0;
    int BlinkCounter = 0;
    int BlinkPhase = 0;
    std::string MarqueeText;
    int MarqueePos = 0;
    bool MarqueeArmed = false;
    std::array<RemoteLinkPacing, 3> RemoteLinks{}; // text, display, distance

    // Demo mode and start-up flags
    bool DemoMode = false;
    bool DemoOffered = true;
    int DemoTick = 0;
    bool DemoAtStart = false;
    bool SpaceKeyControl = false;

    // Ports
    int DevicePortSetting = -1;
    int CurrentPort = 0;
    bool PortAvailable = false;
    int DisplayPortMode = 0;
    int DisplayPortNumber = 0;
    int DisplayPortBaud = 0;

    // Result values shared with speed, points and the result output
    std::int32_t Distance = 0; // centimetres
    int SpeedMode = 0;
    int SpeedInMps = 0;
    std::int32_t Speed = 0;
    std::int32_t Points = 0;
    bool ResultSaved = false;
    // A new number at every reset of a run: a record that reaches the disk after the reset marks
    // nothing saved, even when the new run holds the same values.
    std::uint64_t ResultGeneration = 0;
    bool QuestionOpen = false; // an unsaved-result question is on screen; no second one may nest

    // Transfer items trans0..trans14 offered to other programs
    std::array<std::string, kTransCount> Trans{}; // indexed by TransItem

    Indicators Ui;
    DecoderSlots Slots;
};

} // namespace qrt
