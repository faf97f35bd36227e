/*
 * Builds the PC's multi-command sequences and the display frame envelopes out of the
 * single-command encoders. The two sequences join two-byte commands into buffers sized to hold
 * them exactly, and both frame functions share Envelope, which differs between them only in the
 * lead byte.
 */
#include "protocol/Commands.h"

#include <algorithm>

namespace qrt::wire {

ByteBuffer<10> ConnectionSequence(int setTimeIndex, int releaseTimeIndex, std::uint8_t roleBits) {
    // Five two-byte commands fill the ten bytes exactly; a sixth would be dropped and set
    // Overflowed.
    ByteBuffer<10> out;
    out.Append(SetTimeCommand(setTimeIndex));
    out.Append(ReleaseTimeCommand(releaseTimeIndex));
    out.Append(StateCommand(kStateReset));
    out.Append(LightCommand(kLightNotReleased)); // full brightness whatever the dim level
    out.Append(RolesCommand(roleBits));
    return out;
}

ByteBuffer<6> ResetSequence(int lightDimLevel, std::uint8_t roleBits) {
    ByteBuffer<6> out;
    out.Append(StateCommand(kStateReset));
    // The dim level plus one, masked to 0..127 by DataByte: dim level 3 sends 4.
    out.Append(LightCommand(lightDimLevel + kLightNotReleased));
    out.Append(RolesCommand(roleBits));
    return out;
}

namespace {
Frame Envelope(bool lead, std::span<const std::uint8_t> content) {
    Frame f;
    if (lead)
        f.Push(kDisplayFrameLead);
    f.Push(kFrameStart);
    // Content past 64 bytes is cut, so lead, start, 64 content bytes and end fill the 67-byte
    // Frame exactly.
    for (auto b : content.first(std::min(content.size(), kMaxFrameContent)))
        f.Push(b == kFrameEnd ? std::uint8_t{' '} : b); // an end mark inside would cut the frame
    f.Push(kFrameEnd);
    return f;
}
} // namespace

Frame DisplayFrameForDevicePort(std::span<const std::uint8_t> content) {
    return Envelope(true, content);
}
Frame DisplayFrameForDisplayPort(std::span<const std::uint8_t> content) {
    return Envelope(false, content);
}

} // namespace qrt::wire
