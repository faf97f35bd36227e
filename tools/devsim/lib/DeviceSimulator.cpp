/*
 * Simulates the device against a clock owned by the caller. The caller reports the PC opening,
 * closing and sending bytes, asks NextDeadline when to call again, and calls Advance, which is
 * where time passes. Advance emits ticks each tickPeriod_, answers probes, and runs queued script
 * commands in order, with Wait, Silence and WaitProbe holding them through resumeAt_ and
 * awaitingProbe_. PC bytes go through decoder_, whose events update status_ and the log;
 * everything sent goes through Send, which honours silence and counts drops when the output is
 * full. Nothing advances before Start, and once finished_ is set nothing runs.
 */
#include "lib/DeviceSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qrt::devsim {
namespace {

// A value the PC never set prints as "<name> -"; otherwise it is formatted as an event of that
// kind, so the status reads like the log.
std::string OptionalText(const std::optional<int>& value, const PcEventKind kind) {
    if (!value) {
        return std::string(PcEventName(kind)) + " -";
    }
    return DescribePcEvent(PcEvent{kind, static_cast<std::uint8_t>(*value), {}});
}

} // namespace

DeviceSimulator::DeviceSimulator(const SimulatorSettings& settings, DeviceOutput& output)
    : settings_(settings), output_(output),
      decoder_(settings.DisplayPort ? PortRole::Display : PortRole::Device) {
    // Speed is clamped so DeviceDuration never divides by zero; the version is kept to seven bits.
    settings_.Speed = std::clamp(settings_.Speed, 0.01, 1000.0);
    settings_.VersionByte &= 0x7F;
    // Advance divides by tickPeriod_, so it is kept at least 1.
    tickPeriod_ = std::max<Nanos>(1, DeviceDuration(0.1));
}

Nanos DeviceSimulator::DeviceDuration(double seconds) const {
    // Device seconds to real nanoseconds: at Speed 2 a 0.1 s tick takes half the real time it
    // takes at Speed 1.
    return static_cast<Nanos>(std::llround(seconds * static_cast<double>(kNanosPerSecond) / settings_.Speed));
}

// Every timer starts at `now`, so the first tick is due at once and queued commands can run at
// once.
void DeviceSimulator::Start(Nanos now) {
    start_ = now;
    started_ = true;
    nextTickAt_ = now;
    resumeAt_ = now;
    lastPcByteAt_ = now;
    if (settings_.DisplayPort) {
        Log(now, "sim display modules on their own port: decoding frames 2 ... 3, sending nothing");
    }
}

void DeviceSimulator::Log(Nanos at, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%10.3f] ", static_cast<double>(at - start_) / 1e9);
    output_.Log(stamp + text);
}

void DeviceSimulator::OnPcOpened(Nanos now) {
    Log(now, "sim PC opened the port");
}

// Any pending drop summary is logged, and the decoder's unfinished message is flushed, so its
// bytes are logged now instead of joining the next session's.
void DeviceSimulator::OnPcClosed(Nanos now) {
    ReportDrops(now);
    std::vector<PcEvent> events;
    decoder_.Flush(events);
    for (const PcEvent& event : events) {
        HandleEvent(now, event);
    }
    Log(now, "sim PC closed the port; still serving");
}

void DeviceSimulator::OnPcBytes(Nanos now, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    // An unfinished message that has been quiet too long is given up before new bytes are read.
    Advance(now);
    // Set after Advance, so the quiet check there measures the gap that ended with these bytes.
    lastPcByteAt_ = now;
    std::vector<PcEvent> events;
    decoder_.Feed(bytes, events);
    for (const PcEvent& event : events) {
        HandleEvent(now, event);
    }
}

void DeviceSimulator::HandleEvent(Nanos now, const PcEvent& event) {
    std::string note;
    switch (event.Kind) {
    case PcEventKind::Probe:
        ++status_.Probes;
        if (settings_.SilentProbe) {
            note = "  (not answered: --silent-probe)";
        } else {
            // ReplyDelay is applied in real seconds; unlike DeviceDuration, it is not divided by
            // Speed.
            probeReplies_.push_back(now + static_cast<Nanos>(std::llround(settings_.ReplyDelay * 1e9)));
        }
        if (awaitingProbe_) {
            // The held commands follow the answer, not the probe.
            awaitingProbe_ = false;
            // With a silent probe no reply is queued, so commands resume at `now`; otherwise they
            // resume at the latest reply's time.
            resumeAt_ = std::max(resumeAt_, probeReplies_.empty() ? now : probeReplies_.back());
        }
        break;
    case PcEventKind::SetTime:
        status_.SetTime = event.Value;
        break;
    case PcEventKind::ReleaseTime:
        status_.ReleaseTime = event.Value;
        break;
    case PcEventKind::State:
        status_.State = event.Value;
        break;
    case PcEventKind::Light:
        status_.Light = event.Value;
        break;
    case PcEventKind::Roles:
        status_.Roles = event.Value;
        break;
    case PcEventKind::Frame:
        ++status_.Frames;
        break;
    case PcEventKind::Skipped:
        status_.SkippedBytes += static_cast<long>(event.Bytes.size());
        break;
    }
    const std::string text = DescribePcEvent(event);
    if (event.Kind == PcEventKind::Frame) {
        // Kept for StatusText's "last frame" line.
        status_.LastFrame = text;
    }
    Log(now, "pc  " + text + note);
}

// Lines that do not parse are reported with their origin and dropped, and empty ones are not
// queued. Each command is stamped with its arrival time, so a Wait only delays what comes after
// it.
void DeviceSimulator::AddCommandLine(Nanos now, std::string_view line, const std::string& origin) {
    ParsedLine parsed = ParseScriptLine(line);
    if (!parsed.Ok) {
        output_.Problem(origin + ": " + parsed.Error + "; skipped");
        return;
    }
    if (parsed.Command.Kind == ScriptKind::Nothing) {
        return;
    }
    commands_.push_back(QueuedCommand{std::move(parsed.Command), now});
}

void DeviceSimulator::EndOfCommands(bool quitWhenDone) {
    endOfCommands_ = true;
    quitWhenDone_ = quitWhenDone;
}

// Nothing runs while a probe is awaited. Otherwise the front command runs no earlier than its own
// arrival or the end of the last Wait, Silence or probe hold.
Nanos DeviceSimulator::NextCommandTime() const {
    if (commands_.empty() || awaitingProbe_) {
        return kNever;
    }
    return std::max(resumeAt_, commands_.front().Arrival);
}

// The earliest of the pending due times: the next tick (only when ticking), the first probe reply,
// the quiet flush of a half-read message, and the end of a finished script.
Nanos DeviceSimulator::NextDeadline() const {
    if (!started_ || finished_) {
        return kNever;
    }
    Nanos next = NextCommandTime();
    if (!settings_.Step && !settings_.DisplayPort) {
        next = std::min(next, nextTickAt_);
    }
    if (!probeReplies_.empty()) {
        next = std::min(next, probeReplies_.front());
    }
    if (!decoder_.Idle()) {
        next = std::min(next, lastPcByteAt_ + kQuietFlush);
    }
    // Lets a script that ends in a Wait finish as soon as that wait is over.
    if (endOfCommands_ && quitWhenDone_ && commands_.empty() && !awaitingProbe_) {
        next = std::min(next, resumeAt_);
    }
    return next;
}

void DeviceSimulator::Advance(Nanos now) {
    if (!started_ || finished_) {
        return;
    }
    const bool ticking = !settings_.Step && !settings_.DisplayPort;
    if (ticking && now - nextTickAt_ > kMaxTickLag) {
        // The process was held up (suspended, overloaded): the device's counter ran on, but the
        // lost ticks are not sent in a burst.
        const Nanos missed = (now - nextTickAt_) / tickPeriod_;
        // The counter repeats every ten ticks, so only `missed % 10` steps matter: 23 missed ticks
        // step it 3 times and leave it where 23 ticks would have.
        for (Nanos i = 0; i < missed % 10; ++i) {
            counter_.NextTick();
        }
        // Moving by whole periods keeps the tick schedule's phase, and the lag left is under one
        // period, so the loop below sends at most one tick.
        nextTickAt_ += missed * tickPeriod_;
        Log(now, "sim clock held up: " + std::to_string(missed) + " ticks not sent");
    }
    // A half-read PC message quiet for kQuietFlush is given up before anything due now runs.
    if (!decoder_.Idle() && now - lastPcByteAt_ >= kQuietFlush) {
        std::vector<PcEvent> events;
        decoder_.Flush(events);
        for (const PcEvent& event : events) {
            HandleEvent(now, event);
        }
    }
    // Each pass takes whatever is due first; on equal times the tick goes first, then the reply,
    // then the command. Execute can change resumeAt_ or awaitingProbe_, which NextCommandTime
    // reads again each pass, or set finished_.
    while (!finished_) {
        const Nanos tickAt = ticking ? nextTickAt_ : kNever;
        const Nanos replyAt = probeReplies_.empty() ? kNever : probeReplies_.front();
        const Nanos commandAt = NextCommandTime();
        const Nanos at = std::min({tickAt, replyAt, commandAt});
        if (at > now) {
            break;
        }
        if (at == tickAt) {
            EmitTick(at);
            nextTickAt_ += tickPeriod_;
        } else if (at == replyAt) {
            probeReplies_.pop_front();
            const DeviceMessage reply = IdentReport(settings_.VersionByte);
            Send(at, reply.View(), false);
        } else {
            const QueuedCommand entry = std::move(commands_.front());
            commands_.pop_front();
            Execute(entry.Command, at);
        }
    }
    // The script ends only when every command has run and the last hold is over, e.g. a final
    // "wait 2" keeps ticking for two device seconds.
    if (!finished_ && endOfCommands_ && quitWhenDone_ && commands_.empty() && !awaitingProbe_ &&
        now >= resumeAt_) {
        Log(now, "sim end of script");
        finished_ = true;
    }
}

// The counter steps even when Send withholds the tick for silence, so after a silence the ticks
// carry on from where they would have been.
void DeviceSimulator::EmitTick(Nanos at) {
    const DeviceMessage tick = counter_.NextTick();
    Send(at, tick.View(), true);
}

void DeviceSimulator::Send(Nanos at, std::span<const std::uint8_t> bytes, bool isTick) {
    const std::string text = "dev " + DescribeDeviceMessage(bytes);
    // A silenced message is neither sent nor counted as dropped. Ticks are logged only when
    // verbose, as in the normal path.
    if (Silenced(at)) {
        if (!isTick || settings_.Verbose) {
            Log(at, text + "  [not sent: silence]");
        }
        return;
    }
    const SendOutcome outcome = output_.SendToPc(bytes);
    // A full queue counts a drop; the first message sent after a run of drops logs the summary, so
    // a run of drops costs two log lines.
    if (outcome == SendOutcome::Full) {
        CountDrop(at, bytes.size(), isTick);
    } else if (outcome == SendOutcome::Sent && dropping_) {
        ReportDrops(at);
    }
    if (!isTick || settings_.Verbose) {
        const char* note = outcome == SendOutcome::Sent   ? ""
                           : outcome == SendOutcome::NoPc ? "  [not sent: no PC reading the port]"
                                                          : "  [not sent: output queue full]";
        Log(at, text + note);
    }
}

// The first drop of a run logs a notice. The run's counters feed ReportDrops, and status_ keeps
// running totals.
void DeviceSimulator::CountDrop(Nanos at, std::size_t bytes, bool isTick) {
    if (!dropping_) {
        dropping_ = true;
        Log(at, "sim dropping output: the PC does not read and the output queue is full");
    }
    const long size = static_cast<long>(bytes);
    (isTick ? dropTicks_ : dropMessages_) += 1;
    dropBytes_ += size;
    (isTick ? status_.DroppedTicks : status_.DroppedMessages) += 1;
    status_.DroppedBytes += size;
}

// Clears only the run's counters; the totals in status_ remain for StatusText.
void DeviceSimulator::ReportDrops(Nanos now) {
    if (!dropping_) {
        return;
    }
    Log(now, "sim dropped " + std::to_string(dropTicks_) + " tick(s) and " + std::to_string(dropMessages_) +
                 " other message(s), " + std::to_string(dropBytes_) + " bytes, while the PC did not read");
    dropping_ = false;
    dropTicks_ = dropMessages_ = dropBytes_ = 0;
}

void DeviceSimulator::Execute(const ScriptCommand& command, Nanos at) {
    switch (command.Kind) {
    case ScriptKind::Nothing:
        return;
    case ScriptKind::Barrier: {
        // The barrier value is the last tick plus the command's hundredths, as
        // TickCounter::Barrier computes.
        const DeviceMessage m = counter_.Barrier(command.Barrier, command.Value);
        Send(at, m.View(), false);
        return;
    }
    case ScriptKind::Button:
        Send(at, ButtonReport(command.Value).View(), false);
        return;
    case ScriptKind::Warn:
        Send(at, BarrierWarning(command.Value).View(), false);
        return;
    case ScriptKind::Alarm:
        Send(at, BarrierAlarm().View(), false);
        return;
    case ScriptKind::Role:
        Send(at, RoleReport(command.Value).View(), false);
        return;
    case ScriptKind::Tick:
        // Every tick here gets the same timestamp, outside the tick period; it steps the counter
        // as a timed tick would. When not verbose, each tick is otherwise unlogged, so one summary
        // line follows.
        for (int i = 0; i < command.Value; ++i) {
            EmitTick(at);
        }
        if (!settings_.Verbose) {
            Log(at, "dev " + std::to_string(command.Value) + " tick(s), last TickReport " +
                        std::to_string(counter_.LastTick()));
        }
        return;
    case ScriptKind::Silence:
        // A silence also holds the following commands until it ends.
        silenceUntil_ = at + DeviceDuration(command.Seconds);
        resumeAt_ = silenceUntil_;
        Log(at, "sim silence for " + std::to_string(command.Seconds) + " s");
        return;
    case ScriptKind::Wait:
        resumeAt_ = at + DeviceDuration(command.Seconds);
        return;
    case ScriptKind::WaitProbe:
        awaitingProbe_ = true;
        Log(at, "sim holding the commands until the PC probes");
        return;
    case ScriptKind::Raw:
        Send(at, command.Bytes, false);
        return;
    case ScriptKind::Version:
        // Stored as given; IdentReport masks it when the reply is built.
        settings_.VersionByte = command.Value;
        Log(at, "sim probes are answered with version " + std::to_string(command.Value));
        return;
    case ScriptKind::Status:
        output_.Answer(StatusText());
        return;
    case ScriptKind::Help:
        output_.Answer(ScriptHelpText());
        return;
    case ScriptKind::Quit:
        Log(at, "sim quit");
        // Quit ends at once, even with commands still queued.
        finished_ = true;
        return;
    }
}

std::string DeviceSimulator::StatusText() const {
    std::string text = "status: last TickReport " + std::to_string(counter_.LastTick()) + "\n";
    text += "  " + OptionalText(status_.State, PcEventKind::State) + "\n";
    text += "  " + OptionalText(status_.Light, PcEventKind::Light) + "\n";
    text += "  " + OptionalText(status_.Roles, PcEventKind::Roles) + "\n";
    text += "  " + OptionalText(status_.SetTime, PcEventKind::SetTime) + "\n";
    text += "  " + OptionalText(status_.ReleaseTime, PcEventKind::ReleaseTime) + "\n";
    // A status requested before any frame shows "frame: -".
    text += "  last " + (status_.LastFrame.empty() ? std::string("frame: -") : status_.LastFrame) + "\n";
    text += "  probes " + std::to_string(status_.Probes) + ", frames " + std::to_string(status_.Frames) +
            ", skipped bytes " + std::to_string(status_.SkippedBytes) + "\n";
    text += "  dropped (PC not reading): " + std::to_string(status_.DroppedTicks) + " tick(s), " +
            std::to_string(status_.DroppedMessages) + " other message(s), " +
            std::to_string(status_.DroppedBytes) + " bytes\n";
    return text;
}

} // namespace qrt::devsim
