#pragma once
// The simulated device, free of any I/O: it is driven by calls that carry the current time
// (bytes from the PC, command lines, the passing of time) and answers through DeviceOutput.
// The poll loop feeds it from a pseudo-terminal; tests feed it with a hand-stepped clock.

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/DeviceMessages.h"
#include "lib/PcDecoder.h"
#include "lib/ScriptCommand.h"

namespace qrt::devsim {

using Nanos = std::int64_t; // monotonic time in nanoseconds
inline constexpr Nanos kNever = std::numeric_limits<Nanos>::max();
inline constexpr Nanos kNanosPerSecond = 1'000'000'000;
// An unfinished message from the PC is given up after this much quiet (wall time): the PC writes
// every message in one go, so a pause this long inside one means a lost byte.
inline constexpr Nanos kQuietFlush = kNanosPerSecond / 2;
// The tick schedule catches up lost time up to this lag, and skips (without sending) beyond it.
inline constexpr Nanos kMaxTickLag = kNanosPerSecond;

// What became of a message handed to the line.
enum class SendOutcome {
    Sent,
    NoPc, // nobody holds the port open: lost, as on a real line without a PC
    Full, // the PC does not read and the output queue is full: lost, and counted
};

class DeviceOutput {
public:
    virtual ~DeviceOutput() = default;
    // One whole message or raw chunk; a message that is not sent is lost whole.
    virtual SendOutcome SendToPc(std::span<const std::uint8_t> bytes) = 0;
    virtual void Log(const std::string& line) = 0;     // traffic and events, with time stamp
    virtual void Problem(const std::string& line) = 0; // a mistake in a command: standard error
    virtual void Answer(const std::string& text) = 0;  // output of help and status
};

struct SimulatorSettings {
    double Speed = 1.0; // device seconds per wall second
    bool Step = false;  // no periodic ticks
    int VersionByte = 1;
    double ReplyDelay = 0; // wall seconds
    bool SilentProbe = false;
    bool DisplayPort = false; // display modules only: frames 2 ... 3, nothing is sent
    bool Verbose = false;     // log every tick
};

// What the PC has told the device so far.
struct DeviceStatus {
    std::optional<int> SetTime, ReleaseTime, State, Light, Roles;
    std::string LastFrame;
    long Probes = 0;
    long Frames = 0;
    long SkippedBytes = 0;
    // Output lost because the PC did not read (SendOutcome::Full), over the whole run.
    long DroppedTicks = 0;
    long DroppedMessages = 0; // other messages than ticks
    long DroppedBytes = 0;
};

class DeviceSimulator {
public:
    DeviceSimulator(const SimulatorSettings& settings, DeviceOutput& output);

    void Start(Nanos now);
    void OnPcBytes(Nanos now, std::span<const std::uint8_t> bytes);
    void OnPcOpened(Nanos now);
    void OnPcClosed(Nanos now);

    // One command line; `origin` names it in messages ("script line 4", "stdin").
    // A line that cannot be parsed is reported through Problem and skipped.
    void AddCommandLine(Nanos now, std::string_view line, const std::string& origin);
    // No more lines will come; with quitWhenDone the simulator finishes after the last one.
    void EndOfCommands(bool quitWhenDone);

    // Runs everything due up to `now` in time order (ticks before commands at the same moment).
    void Advance(Nanos now);
    // The earliest time at which Advance has something to do; kNever when nothing is scheduled.
    Nanos NextDeadline() const;
    bool Finished() const { return finished_; }
    // Every command given so far has run, including the time of its last wait.
    bool CommandsDone(Nanos now) const { return commands_.empty() && !awaitingProbe_ && now >= resumeAt_; }
    // A line of the simulator's own in the log ("sim ..."), time-stamped like the traffic.
    void Note(Nanos now, const std::string& text) { Log(now, "sim " + text); }

    // While output is being dropped (the PC does not read): logs what has been lost so far and
    // starts counting anew. Called on its own when output flows again and when the PC closes;
    // the loop calls it when it ends.
    void ReportDrops(Nanos now);

    const DeviceStatus& Status() const { return status_; }
    std::string StatusText() const;
    int LastTick() const { return counter_.LastTick(); }

private:
    struct QueuedCommand {
        ScriptCommand Command;
        Nanos Arrival = 0;
    };

    Nanos DeviceDuration(double seconds) const;
    Nanos NextCommandTime() const;
    bool Silenced(Nanos now) const { return now < silenceUntil_; }
    void EmitTick(Nanos at);
    void Send(Nanos at, std::span<const std::uint8_t> bytes, bool isTick);
    void CountDrop(Nanos at, std::size_t bytes, bool isTick);
    void Execute(const ScriptCommand& command, Nanos at);
    void HandleEvent(Nanos now, const PcEvent& event);
    void Log(Nanos at, const std::string& text);

    SimulatorSettings settings_;
    DeviceOutput& output_;
    PcDecoder decoder_;
    TickCounter counter_;
    DeviceStatus status_;
    Nanos start_ = 0;
    bool started_ = false;
    Nanos tickPeriod_ = 0;
    Nanos nextTickAt_ = 0;
    Nanos silenceUntil_ = 0;
    Nanos resumeAt_ = 0;
    Nanos lastPcByteAt_ = 0;
    std::deque<Nanos> probeReplies_;
    std::deque<QueuedCommand> commands_;
    bool awaitingProbe_ = false;
    bool endOfCommands_ = false;
    bool quitWhenDone_ = false;
    bool finished_ = false;
    // The current stretch of dropped output: one line when it starts, one with the count when it
    // ends, none per message.
    bool dropping_ = false;
    long dropTicks_ = 0;
    long dropMessages_ = 0;
    long dropBytes_ = 0;
};

} // namespace qrt::devsim
