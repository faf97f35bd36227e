// Barrier roles and run options.

#include "engine/RunOptionLists.h"
#include "engine/TimingEngine.h"
#include "protocol/Commands.h"

namespace qrt {

namespace {
// The codes are OR-ed, and split is 3, so split alone, start with split and start with stop all
// give 3; start alone gives 1 and stop alone 2.
std::uint8_t RoleCode(const BarrierRole& r) {
    // OR of 1 (start), 2 (stop), 3 (split): start with stop or split gives 3 as well.
    return static_cast<std::uint8_t>((r.Start ? 1 : 0) | (r.Stop ? 2 : 0) | (r.Split ? 3 : 0));
}
} // namespace

// The rules run only on a set: with Re-Start on, start and stop exclude each other; stop always
// clears split and split clears stop. Any other role index changes no role but still recomputes
// and resends. A barrier index outside the role array sends nothing.
void TimingEngine::ToggleBarrierRole(Barrier barrier, int roleIndex) {
    const auto i = static_cast<std::size_t>(barrier);
    if (i >= ctx_.BarrierRoles.size())
        return;
    BarrierRole& r = ctx_.BarrierRoles[i];
    switch (roleIndex) {
    case kRoleStart:
        r.Start = !r.Start;
        if (r.Start && ctx_.RestartEnabled)
            r.Stop = false;
        break;
    case kRoleStop:
        r.Stop = !r.Stop;
        if (r.Stop) {
            r.Split = false;
            if (ctx_.RestartEnabled)
                r.Start = false;
        }
        break;
    case kRoleSplit:
        r.Split = !r.Split;
        if (r.Split)
            r.Stop = false;
        break;
    default:
        break; // only repaint, recompute and resend
    }
    // Recomputed over all barriers, not only the one changed, so clearing the last
    // start-with-stop-or-split barrier turns the flag off again.
    ctx_.StartStopBarrier = false;
    for (const auto& b : ctx_.BarrierRoles)
        if (b.Start && (b.Stop || b.Split))
            ctx_.StartStopBarrier = true;
    const int shift = static_cast<int>(i) * 2;
    // Barrier i owns bits 2i and 2i+1: for C (i = 2) the shift is 4, and only bits 4 and 5 are
    // cleared and rewritten before the whole byte is sent.
    ctx_.RoleBits = static_cast<std::uint8_t>((ctx_.RoleBits & ~(3u << shift)) | (RoleCode(r) << shift));
    Send(wire::RolesCommand(ctx_.RoleBits));
}

void TimingEngine::SetRestart(bool on) {
    // Re-Start cannot be on while a barrier is start together with stop or split.
    ctx_.RestartEnabled = on && !ctx_.StartStopBarrier;
}

// Elapsed restarts at 0, so turning the option on gives the full delay. Label7 stays visible while
// either automatic option is on.
void TimingEngine::SetAutoReset(bool on) {
    ctx_.AutoResetEnabled = on;
    ctx_.AutoResetElapsed = 0;
    ctx_.Ui.Label7Visible = ctx_.AutoResetEnabled || ctx_.AutoReleaseEnabled;
    ctx_.Ui.Label7 = AutoLabelText(ctx_.AutoResetTime);
}

void TimingEngine::SetAutoRelease(bool on) {
    ctx_.AutoReleaseEnabled = on;
    ctx_.AutoReleaseElapsed = 0;
    ctx_.Ui.Label7Visible = ctx_.AutoResetEnabled || ctx_.AutoReleaseEnabled;
    ctx_.Ui.Label7 = AutoLabelText(ctx_.AutoReleaseTime);
}

void TimingEngine::SelectCountdown(int index) {
    ctx_.Options.CountdownIndex = index;
}
void TimingEngine::SelectSplitHold(int index) {
    ctx_.Options.SplitHoldIndex = index;
}

void TimingEngine::SelectLockTime(int index) {
    ctx_.Options.LockTimeIndex = index;
    ctx_.StartStopLockTime = ListValue(LockTimeList(), index);
}

void TimingEngine::SelectAutoTime(int index) {
    // The running counters are kept, so the new delay applies at once.
    ctx_.Options.AutoTimeIndex = index;
    // Reset and release share one list value; the label shows it as whole seconds.
    ctx_.AutoResetTime = ctx_.AutoReleaseTime = ListValue(AutoTimeList(), index);
    ctx_.Ui.Label7 = AutoLabelText(ctx_.AutoResetTime);
}

void TimingEngine::SelectBarrierSetTime(int index) {
    // The stored value is the list entry for the index, not the index itself, and the device gets
    // it at once.
    ctx_.BarrierSetTimeIndex = ListValue(BarrierSetTimeList(), index);
    Send(wire::SetTimeCommand(ctx_.BarrierSetTimeIndex));
}

void TimingEngine::SelectBarrierReleaseTime(int index) {
    ctx_.BarrierReleaseTimeIndex = ListValue(BarrierReleaseTimeList(), index);
    Send(wire::ReleaseTimeCommand(ctx_.BarrierReleaseTimeIndex));
}

// Works only in "nul". The dim level moves in steps of 4 between 0 and 28, and the command always
// carries the not-released offset on top of it.
void TimingEngine::LightBrighter() {
    if (ctx_.RunState != RunState::Nul)
        return;
    if (ctx_.LightDimLevel > 0)
        ctx_.LightDimLevel -= 4;
    Send(wire::LightCommand(ctx_.LightDimLevel + wire::kLightNotReleased));
}

void TimingEngine::LightDarker() {
    if (ctx_.RunState != RunState::Nul)
        return;
    if (ctx_.LightDimLevel < 28)
        ctx_.LightDimLevel += 4;
    Send(wire::LightCommand(ctx_.LightDimLevel + wire::kLightNotReleased));
}

} // namespace qrt
