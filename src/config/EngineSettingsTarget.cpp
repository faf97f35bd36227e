/*
 * Sits in front of the next settings target. A call that concerns timing first updates the engine,
 * then goes on to the next target with the value the engine kept; any other call goes straight
 * through.
 */
#include "config/EngineSettingsTarget.h"

namespace qrt {

void EngineSettingsTarget::SetBarrierRoles(const std::array<BarrierRole, 3>& roles) {
    engine_.Context().BarrierRoles = roles;
    next_.SetBarrierRoles(roles);
}

void EngineSettingsTarget::RepaintBarrierRoles(Barrier barrier) {
    engine_.ToggleBarrierRole(barrier, kRoleStartup);
    next_.RepaintBarrierRoles(barrier);
}

void EngineSettingsTarget::SetCheck(CheckControl control, int value) {
    switch (control) {
    case CheckControl::Check02:
        engine_.SetAutoReset(value == 1);
        break;
    case CheckControl::Check03:
        engine_.SetAutoRelease(value == 1);
        break;
    case CheckControl::Check07:
        // Re-Start clears itself while a barrier starts together with stop or split; the window
        // must show what the engine kept.
        engine_.SetRestart(value == 1);
        // Reading the value back from the engine's context means a 1 the engine refused reaches
        // the next target as 0.
        value = engine_.Context().RestartEnabled ? 1 : 0;
        break;
    // Other check boxes hold no engine state and are passed on unchanged.
    default:
        break;
    }
    next_.SetCheck(control, value);
}

void EngineSettingsTarget::SelectRow(ListControl control, int row) {
    switch (control) {
    case ListControl::Combo1:
        engine_.SelectCountdown(row);
        break;
    case ListControl::Combo2:
        engine_.SelectSplitHold(row);
        break;
    case ListControl::Combo3:
        engine_.SelectLockTime(row);
        break;
    case ListControl::Combo4:
        engine_.SelectAutoTime(row);
        break;
    case ListControl::Combo6:
        engine_.SelectBarrierSetTime(row);
        break;
    case ListControl::Combo7:
        engine_.SelectBarrierReleaseTime(row);
        break;
    // Lists the engine does not use, such as Combo5 or Combo9, only reach the next target.
    default:
        break;
    }
    next_.SelectRow(control, row);
}

} // namespace qrt
