#pragma once
// The three users of the settings store: PrepareFirstStart writes the defaults once per user,
// ApplySettings reads every key at start-up and hands the values to the controls in a fixed order,
// SaveSettings writes every key when the user ends the program asking for it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ProgramSettings.h"
#include "config/SettingsStore.h"
#include "protocol/Cp1252.h"

namespace qrt {

// What the settings need to know about the machine and the start.
struct SettingsEnvironment {
    std::int32_t ScreenWidth = 0;    // twips
    std::int32_t ScreenHeight = 0;   // twips
    std::string DefaultExportFolder; // documents folder + "QRT701"
    std::string ExportFileName;
    std::string SoundFolder;
    int DevicePortSetting = -1; // "+c" given when not -1: the stored port row is not applied
    // True when the bare name exists in the sound folder; empty: SoundFolder + name is looked up
    // in the file system.
    std::function<bool(const std::string&)> SoundFileExists;
};

// Every first-start default, "data01" centred on the screen and "data05" the default folder.
ProgramSettings FirstStartSettings(const SettingsEnvironment& env);

// "data00" has been written: a value greater than 0, or any six digits (a first start at exactly
// midnight writes "000000", which must not turn the next start into a first start again).
bool FirstStartDone(const SettingsStore& store);

// On the first start writes the marker "data00" (hhmmss) and then "data01" to "data12" with their
// defaults, in key order, and returns true: the caller shows the splash. Otherwise returns false and
// writes nothing.
bool PrepareFirstStart(SettingsStore& store, const SettingsEnvironment& env, int hour, int minute,
                       int second);

// The maker's web address for the idle marquee: the optional key "MakerAddress" (never written by
// the program), else the built-in placeholder.
std::string ReadMakerAddress(const SettingsStore& store);

// The message shown for a stored sound whose file is gone.
std::string MissingSoundText(int row);

enum class CheckControl {
    Check01,
    Check02,
    Check03,
    Check04,
    Check05,
    Check06,
    Check07,
    Check08,
    Check09,
    Check10,
    Check11,
    Check12,
    Check13,
    Chksf201,
    Chksf202,
    Chksf203,
    Chksf204,
    Chksf301
};
enum class ListControl {
    Combo1,
    Combo2,
    Combo3,
    Combo4,
    Combo5,
    Combo6,
    Combo7,
    Combo9,
    Combo10,
    Combo12,
    Cmbsf21,
    Cmbsf22,
    Cmbsf31
};
enum class OptionControl { Option2, Option3 };

int& CheckValue(ProgramSettings& s, CheckControl control);
int& RowValue(ProgramSettings& s, ListControl control);
int& OptionValue(ProgramSettings& s, OptionControl control);

// Receives the stored values in the order ApplySettings assigns the controls; each call stands for
// the control's assignment with its own reaction, as a user's change would run it.
class SettingsTarget {
public:
    virtual ~SettingsTarget() = default;
    virtual void SetWindowPosition(std::int32_t left, std::int32_t top) = 0;
    // The role flags; then RepaintBarrierRoles for LS-A, LS-B, LS-C (ToggleBarrierRole with 99).
    virtual void SetBarrierRoles(const std::array<BarrierRole, 3>& roles) = 0;
    virtual void RepaintBarrierRoles(Barrier barrier) = 0;
    virtual void SetCheck(CheckControl control, int value) = 0;
    // Rows of Combo10 and Combo12 come only when a row (0 or more) is stored.
    virtual void SelectRow(ListControl control, int row) = 0;
    virtual void SetExportFolder(const std::string& folder, const std::string& path) = 0;
    // Modal information message; the next entry is read after it is closed.
    virtual void ShowMissingSound(const std::string& message) = 0;
    // Rows 0..41 after all three sound keys; the event list is redrawn from it.
    virtual void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) = 0;
    virtual void SetAddonActive(const std::array<bool, kAddonSlots>& active) = 0;
    virtual void SetRemoteNames(const RemoteLinkNames& names) = 0;
    virtual void SelectOption(OptionControl control, int index) = 0;
};

// A target that only records the values.
class SettingsRecorder : public SettingsTarget {
public:
    explicit SettingsRecorder(ProgramSettings start = {}) : settings_(std::move(start)) {}
    const ProgramSettings& Settings() const { return settings_; }
    const std::vector<std::string>& Messages() const { return messages_; }

    void SetWindowPosition(std::int32_t left, std::int32_t top) override;
    void SetBarrierRoles(const std::array<BarrierRole, 3>& roles) override;
    void RepaintBarrierRoles(Barrier) override {}
    void SetCheck(CheckControl control, int value) override;
    void SelectRow(ListControl control, int row) override;
    void SetExportFolder(const std::string& folder, const std::string& path) override;
    void ShowMissingSound(const std::string& message) override;
    void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) override;
    void SetAddonActive(const std::array<bool, kAddonSlots>& active) override;
    void SetRemoteNames(const RemoteLinkNames& names) override;
    void SelectOption(OptionControl control, int index) override;

private:
    ProgramSettings settings_;
    std::vector<std::string> messages_;
};

// Reads every key and assigns it through the target, in this order: window position, roles (then
// the three repaints), Check01..Check13, Combo1..Combo7 and Combo9, export folder, sounds, add-ons,
// link names, Cmbsf21, Cmbsf22, Chksf201..Chksf204, Cmbsf31, Chksf301, Combo10 (only without "+c"),
// Option2, Option3, Combo12. Every value comes from the store as the codec reads it
// (config/SettingsCodec.h): a missing key is an empty text, which clears check boxes and selects
// first rows; "data24" to "data27" give -1, 0, 0, -1 and "data05" the default folder.
// The codec is the program's CP1252 converter (stored sound names).
void ApplySettings(const SettingsStore& store, const SettingsEnvironment& env, Cp1252Codec& codec,
                   SettingsTarget& target);

// The values ApplySettings would assign; missing-sound messages are collected in `messages`.
ProgramSettings ReadSettings(const SettingsStore& store, const SettingsEnvironment& env, Cp1252Codec& codec,
                             std::vector<std::string>* messages = nullptr);

struct WindowAndScreen {
    std::int32_t WindowWidth = 0;
    std::int32_t WindowHeight = 0;
    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;
};

struct SaveResult {
    bool Written = false;        // the store accepted every key
    bool WindowMoved = false;    // a negative edge was moved to 0: move the window there
    std::int32_t WindowLeft = 0; // the window's edges after that move
    std::int32_t WindowTop = 0;
    std::vector<int> UnsavedSoundRows; // rows whose file name the stored form cannot hold
};

// Writes every key from the control values; s.WindowLeft and s.WindowTop are the window's edges.
// The stored position is pulled back so the window fits on the screen (right edge, and bottom edge
// 400 twips above the screen's bottom) but never below 0; the window itself stays.
SaveResult SaveSettings(SettingsStore& store, const ProgramSettings& s, const WindowAndScreen& geometry,
                        Cp1252Codec& codec);

} // namespace qrt
