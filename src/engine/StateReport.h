#pragma once
// What the device is told when the run phase changes.

#include "engine/RunState.h"
#include "protocol/ByteBuffer.h"

namespace qrt {

// The light and state commands for a new run phase, in sending order (empty for phases the
// device is not told about).
ByteBuffer<4> StateReport(RunState state, int lightDimLevel);

} // namespace qrt
