#pragma once
// Decoder of the bytes the PC sends, as the device (or the display chain) sees them.
// It never trusts the stream: a byte that fits nowhere is reported as skipped and decoding goes
// on with the next byte, so one lost or stray byte costs at most the message it belongs to.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

namespace qrt::devsim {

enum class PcEventKind { Probe, SetTime, ReleaseTime, State, Light, Roles, Frame, Skipped };

struct PcEvent {
    PcEventKind Kind = PcEventKind::Skipped;
    std::uint8_t Value = 0;          // data byte of SetTime .. Roles
    std::vector<std::uint8_t> Bytes; // frame content (without 239, 2 and 3), or the skipped bytes
    friend bool operator==(const PcEvent&, const PcEvent&) = default;
};

// Device port: commands and 239, 2, ..., 3 frames. Display port: only 2, ..., 3 frames.
enum class PortRole { Device, Display };

// Longer frame content than this is taken for a lost end mark.
inline constexpr std::size_t kMaxFrameContent = 256;

class PcDecoder {
public:
    explicit PcDecoder(PortRole role = PortRole::Device) : role_(role) {}

    // Appends the events completed by these bytes. Skipped bytes are reported at the end of the
    // call at the latest, so a caller feeding whole reads sees them promptly.
    void Feed(std::span<const std::uint8_t> bytes, std::vector<PcEvent>& out);
    // Gives up on an unfinished message (the PC went quiet or closed the port): its bytes are
    // decoded again from the second one on, and what stays unfinished is reported as skipped.
    void Flush(std::vector<PcEvent>& out);
    bool Idle() const { return state_ == State::Idle; }

private:
    enum class State { Idle, Data, FrameStart, Frame };

    void Process(std::uint8_t b, std::vector<PcEvent>& out);
    void Step(std::uint8_t b, std::vector<PcEvent>& out);
    void Abandon(); // drops the first byte of the unfinished message, replays the rest
    void Skip(std::uint8_t b, std::vector<PcEvent>& out);
    void Emit(PcEvent event, std::vector<PcEvent>& out);
    void EmitSkipped(std::vector<PcEvent>& out);

    PortRole role_;
    State state_ = State::Idle;
    std::uint8_t command_ = 0;
    bool lead_ = false;
    std::vector<std::uint8_t> content_;
    std::vector<std::uint8_t> skipped_;
    std::deque<std::uint8_t> replay_;
};

// "SetTime 4 (100 ms)", "frame: [   0.00]", "skipped: 7 9".
std::string DescribePcEvent(const PcEvent& event);
const char* PcEventName(PcEventKind kind);

} // namespace qrt::devsim
