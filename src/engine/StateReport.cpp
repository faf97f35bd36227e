/*
 * Turns a new run phase into the light and state commands sent to the device, ready for sending in
 * that order.
 */
#include "engine/StateReport.h"

#include "protocol/Commands.h"

namespace qrt {

// lightDimLevel is added to a released or not-released light offset. Brk, Brd and Fin send only a
// state command. Fre and Pre both send the released light, with different state commands. Nul,
// Lap, Ovl, Err, Sfc and Noc return an empty buffer.
ByteBuffer<4> StateReport(RunState state, int lightDimLevel) {
    using namespace wire;
    ByteBuffer<4> out;
    switch (state) {
    case RunState::Fre:
        out.Append(LightCommand(lightDimLevel + kLightReleased));
        out.Append(StateCommand(kStateReleasedOrFinished));
        break;
    case RunState::Pre:
        out.Append(LightCommand(lightDimLevel + kLightReleased));
        out.Append(StateCommand(kStateRunning));
        break;
    case RunState::Run:
        out.Append(LightCommand(lightDimLevel + kLightNotReleased));
        out.Append(StateCommand(kStateRunning));
        break;
    case RunState::Brk:
    case RunState::Brd:
        out.Append(StateCommand(kStatePaused));
        break;
    case RunState::Fin:
        out.Append(StateCommand(kStateReleasedOrFinished));
        break;
    default:
        break;
    }
    return out;
}

} // namespace qrt
