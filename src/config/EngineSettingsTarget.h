#pragma once
// Passes the stored settings that shape the timing logic to the engine (roles, Re-Start, automatic
// reset and release, the run-option lists), then on to the next target for the windows and the
// other parts. The engine's reactions run exactly where ApplySettings assigns the control.

#include "config/Settings.h"
#include "engine/TimingEngine.h"

namespace qrt {

class EngineSettingsTarget : public SettingsTarget {
public:
    EngineSettingsTarget(TimingEngine& engine, SettingsTarget& next) : engine_(engine), next_(next) {}

    void SetWindowPosition(std::int32_t left, std::int32_t top) override {
        next_.SetWindowPosition(left, top);
    }
    void SetBarrierRoles(const std::array<BarrierRole, 3>& roles) override;
    void RepaintBarrierRoles(Barrier barrier) override;
    void SetCheck(CheckControl control, int value) override;
    void SelectRow(ListControl control, int row) override;
    void SetExportFolder(const std::string& folder, const std::string& path) override {
        next_.SetExportFolder(folder, path);
    }
    void ShowMissingSound(const std::string& message) override { next_.ShowMissingSound(message); }
    void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) override {
        next_.SetEventSounds(sounds);
    }
    void SetAddonActive(const std::array<bool, kAddonSlots>& active) override {
        next_.SetAddonActive(active);
    }
    void SetRemoteNames(const RemoteLinkNames& names) override { next_.SetRemoteNames(names); }
    void SelectOption(OptionControl control, int index) override { next_.SelectOption(control, index); }

private:
    TimingEngine& engine_;
    SettingsTarget& next_;
};

} // namespace qrt
