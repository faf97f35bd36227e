#include "app/Startup.h"

#include <cstdio>

#include "config/ControlLists.h"
#include "config/EngineSettingsTarget.h"
#include "config/Folders.h"
#include "config/Settings.h"
#include "sound/EventSounds.h"
#include "sound/SoundFiles.h"

namespace qrt {

namespace {

// Hands the stored values to the program's controls, each with the reaction a user's change runs,
// and records them, so the command line can be applied on top and the exit can store them again.
class ProgramTarget final : public SettingsRecorder {
public:
    ProgramTarget(Program& p, ProgramSettings start) : SettingsRecorder(std::move(start)), p_(p) {}

    void SetCheck(CheckControl control, int value) override {
        SettingsRecorder::SetCheck(control, value);
        const bool on = value == 1;
        auto& ctx = p_.Context();
        auto& results = p_.ResultSettings();
        switch (control) {
        case CheckControl::Check04:
            if (on)
                ctx.TimeFormat = 0;
            break;
        case CheckControl::Check05:
            if (on)
                ctx.TimeFormat = 1;
            break;
        case CheckControl::Check06:
            p_.Results().SetAutoSave(on);
            break;
        case CheckControl::Check08:
            p_.Sounds().Check08 = on;
            break;
        case CheckControl::Check09:
            results.Check09 = on;
            break;
        case CheckControl::Check10:
            results.Check10 = on;
            break;
        case CheckControl::Check11:
            results.Check11 = on;
            break;
        case CheckControl::Check12:
            results.Check12 = on;
            break;
        case CheckControl::Check13:
            results.Check13 = on;
            break;
        case CheckControl::Chksf201:
            if (on)
                ClickSpeedMode(ctx, p_.Speed(), 1, true);
            break;
        case CheckControl::Chksf202:
            if (on)
                ClickSpeedMode(ctx, p_.Speed(), 2, true);
            break;
        case CheckControl::Chksf203:
            ClickSpeedUnit(ctx, p_.Speed(), on);
            break;
        default:
            break; // window-only boxes (Vordergrund, second monitor) belong to the windows
        }
    }

    void SelectRow(ListControl control, int row) override {
        SettingsRecorder::SelectRow(control, row);
        auto& ctx = p_.Context();
        switch (control) {
        case ListControl::Combo5:
            p_.ResultSettings().Combo5 = row;
            break;
        case ListControl::Combo9:
            p_.Modules().DisplayCount = row;
            break;
        case ListControl::Combo10:
            if (row >= 0 && row < 16)
                ctx.DevicePortSetting = row + 1;
            break;
        case ListControl::Combo12:
            ctx.DisplayPortNumber = row >= 0 && row < 16 ? row + 1 : 0;
            p_.ConfigureDisplayPort();
            break;
        case ListControl::Cmbsf21:
            p_.Speed().Cmbsf21 = row;
            ClickDistanceList(ctx, p_.Speed());
            p_.AfterSpeedChange();
            break;
        case ListControl::Cmbsf22:
            p_.Speed().Cmbsf22 = row;
            ClickDistanceList(ctx, p_.Speed());
            p_.AfterSpeedChange();
            break;
        case ListControl::Cmbsf31:
            p_.Speed().Cmbsf31 = row;
            break;
        default:
            break; // the run-option lists went to the engine
        }
    }

    void SelectOption(OptionControl control, int index) override {
        SettingsRecorder::SelectOption(control, index);
        auto& ctx = p_.Context();
        if (control == OptionControl::Option2)
            ctx.DisplayPortMode = index == 1 ? 1 : 0;
        else
            ctx.DisplayPortBaud = index == 1 ? 1 : 0;
        p_.ConfigureDisplayPort();
    }

    void SetExportFolder(const std::string& folder, const std::string& path) override {
        SettingsRecorder::SetExportFolder(folder, path);
        p_.Results().SetExportFolder(folder);
    }

    void ShowMissingSound(const std::string& message) override {
        SettingsRecorder::ShowMissingSound(message);
        p_.ShowMessage(message); // a modal box; the next entry is read once it is closed
    }

    void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) override {
        SettingsRecorder::SetEventSounds(sounds);
        auto& events = p_.Sounds().Events;
        for (std::size_t row = 0; row < sounds.size() && row < events.size(); ++row) {
            if (!sounds[row].Assigned())
                continue;
            events[row].SoundFile = sounds[row].FileName;
            events[row].Volume = std::to_string(sounds[row].Volume);
        }
    }

private:
    Program& p_;
};

// Assigns what the command line changed, through the same reactions.
void ApplyChanged(const ProgramSettings& before, const ProgramSettings& after, SettingsTarget& target) {
    static constexpr CheckControl kChecks[] = {
        CheckControl::Check01,  CheckControl::Check02,  CheckControl::Check03,  CheckControl::Check04,
        CheckControl::Check05,  CheckControl::Check06,  CheckControl::Check07,  CheckControl::Check08,
        CheckControl::Check09,  CheckControl::Check10,  CheckControl::Check11,  CheckControl::Check12,
        CheckControl::Check13,  CheckControl::Chksf201, CheckControl::Chksf202, CheckControl::Chksf203,
        CheckControl::Chksf204, CheckControl::Chksf301};
    static constexpr ListControl kLists[] = {ListControl::Combo1, ListControl::Combo9};
    ProgramSettings b = before; // the accessors hand out references to assign through
    ProgramSettings a = after;
    for (auto c : kChecks)
        if (CheckValue(b, c) != CheckValue(a, c))
            target.SetCheck(c, CheckValue(a, c));
    for (auto l : kLists)
        if (RowValue(b, l) != RowValue(a, l))
            target.SelectRow(l, RowValue(a, l));
    if (before.AddonActive != after.AddonActive)
        target.SetAddonActive(after.AddonActive);
    if (before.RemoteNames != after.RemoteNames)
        target.SetRemoteNames(after.RemoteNames);
    if (before.WindowLeft != after.WindowLeft || before.WindowTop != after.WindowTop)
        target.SetWindowPosition(after.WindowLeft, after.WindowTop);
}

} // namespace

StartupOutcome RunStartup(Program& program, SettingsStore& store, const StartupInputs& in) {
    StartupOutcome out;
    auto& ctx = program.Context();

    out.Options = ScanCommandLine(in.CommandLine);
    out.Messages = out.Options.Messages;

    const StartupFolders folders =
        MakeStartupFolders(in.ProgramFolder, in.SoundFolderOverride, in.DocumentsFolder, in.Now);
    program.Results().SetExportFile(folders.ExportFolder, folders.ExportFileName);
    ctx.DemoOffered = true;

    SettingsEnvironment env;
    env.ScreenWidth = in.ScreenWidth;
    env.ScreenHeight = in.ScreenHeight;
    env.DefaultExportFolder = folders.ExportFolder;
    env.ExportFileName = folders.ExportFileName;
    env.SoundFolder = folders.SoundFolder;
    env.DevicePortSetting = out.Options.DevicePortSetting;
    out.FirstStart = PrepareFirstStart(store, env, in.Now.Hour, in.Now.Minute, in.Now.Second);

    const auto soundFiles = ListSoundFiles(folders.SoundFolder);
    const ControlLists lists = InitControls(in.MakerAddress.empty() ? kDefaultMakerAddress : in.MakerAddress);
    ctx.MarqueeText = lists.MarqueeText;
    InitSoundState(program.Sounds(), folders.SoundFolder, soundFiles, program.Player());

    ctx.DevicePortSetting = out.Options.DevicePortSetting; // "+c" wins; otherwise the stored row sets it
    ProgramTarget programTarget(program, FirstStartSettings(env));
    EngineSettingsTarget target(program.Engine(), programTarget);
    ApplySettings(store, env, program.Codec(), target);

    ctx.RunState = RunState::Sfc;

    ProgramSettings withCommandLine = programTarget.Settings();
    out.Overrides = ApplyCommandLineOverrides(out.Options, withCommandLine);
    if (out.Options.DemoAtStart) {
        ctx.DemoMode = true;
        ctx.DemoAtStart = true;
    }
    ctx.SpaceKeyControl = out.Options.SpaceKeyControl;
    if (out.Options.NoStopButton)
        program.Engine().SetStopButton(false);
    program.Warnings().NoWarnings = out.Options.NoWarnings;
    ApplyChanged(programTarget.Settings(), withCommandLine, target);
    out.Settings = programTarget.Settings();

    program.ApplyPanelLayout();
    program.ResultSettings().WindowShown = true; // the window is on screen from here on
    program.RefreshDisplay();
    program.Link().SearchHardware();
    return out;
}

} // namespace qrt
