/*
 * Turns the PC's byte stream into PcEvents with a small state machine. Feed runs every byte
 * through Process, which calls Step and then drains replay_, the queue of bytes pushed back when a
 * half-read message is abandoned. Step moves between four states: Idle, Data (a command waiting
 * for its data byte), FrameStart (lead seen, frame start expected) and Frame (collecting content).
 * Bytes that fit nowhere collect in skipped_ and leave as one Skipped event before the next real
 * event, when the run reaches its cap, or at the end of Feed and Flush.
 */
#include "lib/PcDecoder.h"

#include "lib/DeviceWire.h"
#include "lib/FrameView.h"

namespace qrt::devsim {
namespace {

// Caps one Skipped event, so a long burst of noise is logged as several events rather than held
// back.
constexpr std::size_t kMaxSkippedRun = 64;

bool CommandKind(std::uint8_t b, PcEventKind& kind) {
    switch (b) {
    case wire::kSetTime:
        kind = PcEventKind::SetTime;
        return true;
    case wire::kReleaseTime:
        kind = PcEventKind::ReleaseTime;
        return true;
    case wire::kState:
        kind = PcEventKind::State;
        return true;
    case wire::kLight:
        kind = PcEventKind::Light;
        return true;
    case wire::kRoles:
        kind = PcEventKind::Roles;
        return true;
    default:
        return false;
    }
}

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(b);
    }
    return text;
}

// The result is index times step. An index past maxIndex is shown as out of range instead of a
// time.
std::string Milliseconds(int index, int maxIndex, int step) {
    if (index > maxIndex) {
        return " (out of range 0.." + std::to_string(maxIndex) + ")";
    }
    return " (" + std::to_string(index * step) + " ms)";
}

std::string StateMeaning(int s) {
    switch (s) {
    case 0:
        return " (released or finished)";
    case 1:
        return " (reset)";
    case 2:
        return " (running)";
    case 4:
        return " (paused)";
    default:
        return " (unknown)";
    }
}

std::string LightMeaning(int v) {
    // For v >= 1, dim is v rounded down to the multiple of 4 below it. v = 6 gives (5 % 4) + 1 =
    // 2, so dim 4, and remainder 2 means start released; v = 5 gives dim 4, start not released.
    // Remainders 3 and 0, v = 0 and dims above kMaxDimLevel are unknown.
    const int dim = v - ((v - 1) % 4 + 1);
    const bool valid = v >= 1 && (v % 4 == 1 || v % 4 == 2) && dim <= wire::kMaxDimLevel;
    if (!valid) {
        return " (unknown)";
    }
    return " (dim " + std::to_string(dim) + (v % 4 == 2 ? ", start released)" : ", start not released)");
}

std::string RolesMeaning(int r) {
    // Two bits per barrier from the low end, bit 6 flagged, bit 7 ignored. For example, r = 9
    // gives A start, B stop, C none.
    static constexpr const char* kNames[] = {"none", "start", "stop", "split/combined"};
    std::string text = " (A ";
    text += kNames[r & 3];
    text += ", B ";
    text += kNames[(r >> 2) & 3];
    text += ", C ";
    text += kNames[(r >> 4) & 3];
    text += (r & 64) != 0 ? ", extra bit 6)" : ")";
    return text;
}

} // namespace

void PcDecoder::Feed(std::span<const std::uint8_t> bytes, std::vector<PcEvent>& out) {
    for (std::uint8_t b : bytes) {
        Process(b, out);
    }
    // Reports skipped bytes even when no event followed them, so a trailing stray byte is not held
    // back until the next read.
    EmitSkipped(out);
}

void PcDecoder::Flush(std::vector<PcEvent>& out) {
    // Each Abandon drops one byte for good, so the loop ends. Replayed bytes can start a new
    // message, which is why the state is checked again.
    while (state_ != State::Idle) {
        Abandon();
        while (!replay_.empty()) {
            const std::uint8_t b = replay_.front();
            replay_.pop_front();
            Step(b, out);
        }
    }
    EmitSkipped(out);
}

void PcDecoder::Process(std::uint8_t b, std::vector<PcEvent>& out) {
    Step(b, out);
    // Step can push bytes back, and replaying them can push more. Draining the queue here keeps
    // stream order before the next input byte.
    while (!replay_.empty()) {
        const std::uint8_t next = replay_.front();
        replay_.pop_front();
        Step(next, out);
    }
}

void PcDecoder::Step(std::uint8_t b, std::vector<PcEvent>& out) {
    switch (state_) {
    case State::Idle: {
        PcEventKind kind{};
        // On the display port only frame starts matter; probes, commands and leads are skipped
        // there.
        if (role_ == PortRole::Display) {
            if (b == wire::kFrameStart) {
                state_ = State::Frame;
                lead_ = false;
                content_.clear();
            } else {
                Skip(b, out);
            }
        } else if (b == wire::kProbe) {
            Emit(PcEvent{PcEventKind::Probe, 0, {}}, out);
        } else if (CommandKind(b, kind)) {
            command_ = b;
            state_ = State::Data;
        } else if (b == wire::kFrameLead) {
            state_ = State::FrameStart;
        } else {
            Skip(b, out);
        }
        return;
    }
    case State::Data:
        if (!wire::IsCommand(b)) {
            PcEventKind kind{};
            // Cannot fail, because command_ was stored only after CommandKind accepted it.
            CommandKind(command_, kind);
            state_ = State::Idle;
            Emit(PcEvent{kind, b, {}}, out);
            return;
        }
        // A command byte where the data byte belongs: the earlier command lost its data.
        Skip(command_, out);
        state_ = State::Idle;
        Step(b, out);
        return;
    case State::FrameStart:
        if (b == wire::kFrameStart) {
            state_ = State::Frame;
            lead_ = true;
            content_.clear();
            return;
        }
        Skip(wire::kFrameLead, out);
        state_ = State::Idle;
        Step(b, out);
        return;
    case State::Frame:
        if (b == wire::kFrameEnd) {
            state_ = State::Idle;
            // The moved-from vector is in an unspecified state; the clear that follows makes it
            // empty for the next frame.
            Emit(PcEvent{PcEventKind::Frame, 0, std::move(content_)}, out);
            content_.clear();
            return;
        }
        // A frame may hold exactly kMaxFrameContent bytes; the next byte that is not an end mark
        // abandons it.
        if (content_.size() >= kMaxFrameContent) {
            // No end mark in sight: the frame start was probably a stray byte.
            replay_.push_front(b);
            Abandon();
            return;
        }
        content_.push_back(b);
        return;
    }
}

void PcDecoder::Abandon() {
    switch (state_) {
    case State::Idle:
        return;
    case State::Data:
        skipped_.push_back(command_);
        break;
    case State::FrameStart:
        skipped_.push_back(wire::kFrameLead);
        break;
    case State::Frame:
        if (lead_) {
            skipped_.push_back(wire::kFrameLead);
            // The 2 after the lead is decoded again: alone it is a stray data byte.
            replay_.insert(replay_.begin(), content_.begin(), content_.end());
            // The content is inserted first and the start byte pushed in front of it, giving
            // start, content, then whatever was already queued.
            replay_.push_front(wire::kFrameStart);
        } else {
            // Without a lead, the frame start itself is dropped and only the content is decoded
            // again.
            skipped_.push_back(wire::kFrameStart);
            replay_.insert(replay_.begin(), content_.begin(), content_.end());
        }
        content_.clear();
        break;
    }
    state_ = State::Idle;
}

void PcDecoder::Skip(std::uint8_t b, std::vector<PcEvent>& out) {
    skipped_.push_back(b);
    if (skipped_.size() >= kMaxSkippedRun) {
        EmitSkipped(out);
    }
}

void PcDecoder::Emit(PcEvent event, std::vector<PcEvent>& out) {
    // Pending skipped bytes go out first, so out keeps the stream order.
    EmitSkipped(out);
    out.push_back(std::move(event));
}

void PcDecoder::EmitSkipped(std::vector<PcEvent>& out) {
    if (!skipped_.empty()) {
        out.push_back(PcEvent{PcEventKind::Skipped, 0, std::move(skipped_)});
        skipped_.clear();
    }
}

const char* PcEventName(PcEventKind kind) {
    switch (kind) {
    case PcEventKind::Probe:
        return "Probe";
    case PcEventKind::SetTime:
        return "SetTime";
    case PcEventKind::ReleaseTime:
        return "ReleaseTime";
    case PcEventKind::State:
        return "State";
    case PcEventKind::Light:
        return "Light";
    case PcEventKind::Roles:
        return "Roles";
    case PcEventKind::Frame:
        return "frame";
    case PcEventKind::Skipped:
        return "skipped";
    }
    // Reached only for values outside the enum.
    return "?";
}

std::string DescribePcEvent(const PcEvent& event) {
    const std::string name = PcEventName(event.Kind);
    const int v = event.Value;
    // Built for every kind, although Probe, Frame and Skipped use their own text.
    const std::string head = name + " " + std::to_string(v);
    switch (event.Kind) {
    case PcEventKind::Probe:
        return name;
    case PcEventKind::SetTime:
        return head + Milliseconds(v, wire::kMaxSetTimeIndex, wire::kSetTimeStepMs);
    case PcEventKind::ReleaseTime:
        return head + Milliseconds(v, wire::kMaxReleaseTimeIndex, wire::kReleaseTimeStepMs);
    case PcEventKind::State:
        return head + StateMeaning(v);
    case PcEventKind::Light:
        return head + LightMeaning(v);
    case PcEventKind::Roles:
        return head + RolesMeaning(v);
    case PcEventKind::Frame:
        // Decodes the content again on each call.
        return "frame: " + ViewFrame(event.Bytes).Text();
    case PcEventKind::Skipped:
        return "skipped: " + Bytes(event.Bytes);
    }
    return name;
}

} // namespace qrt::devsim
