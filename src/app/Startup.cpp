#include "app/Startup.h"

#include "config/ControlLists.h"
#include "config/Folders.h"
#include "config/Settings.h"
#include "journal/JournalFiles.h"
#include "sound/SoundFiles.h"

namespace qrt {

namespace {

CheckId ToCheck(CheckControl c) {
    switch (c) {
    case CheckControl::Check01:
        return CheckId::Check01;
    case CheckControl::Check02:
        return CheckId::Check02;
    case CheckControl::Check03:
        return CheckId::Check03;
    case CheckControl::Check04:
        return CheckId::Check04;
    case CheckControl::Check05:
        return CheckId::Check05;
    case CheckControl::Check06:
        return CheckId::Check06;
    case CheckControl::Check07:
        return CheckId::Check07;
    case CheckControl::Check08:
        return CheckId::Check08;
    case CheckControl::Check09:
        return CheckId::Check09;
    case CheckControl::Check10:
        return CheckId::Check10;
    case CheckControl::Check11:
        return CheckId::Check11;
    case CheckControl::Check12:
        return CheckId::Check12;
    case CheckControl::Check13:
        return CheckId::Check13;
    case CheckControl::Chksf201:
        return CheckId::Chksf201;
    case CheckControl::Chksf202:
        return CheckId::Chksf202;
    case CheckControl::Chksf203:
        return CheckId::Chksf203;
    case CheckControl::Chksf204:
        return CheckId::Chksf204;
    case CheckControl::Chksf301:
        return CheckId::Chksf301;
    }
    return CheckId::Check01;
}

ListId ToList(ListControl c) {
    switch (c) {
    case ListControl::Combo1:
        return ListId::Combo1;
    case ListControl::Combo2:
        return ListId::Combo2;
    case ListControl::Combo3:
        return ListId::Combo3;
    case ListControl::Combo4:
        return ListId::Combo4;
    case ListControl::Combo5:
        return ListId::Combo5;
    case ListControl::Combo6:
        return ListId::Combo6;
    case ListControl::Combo7:
        return ListId::Combo7;
    case ListControl::Combo9:
        return ListId::Combo9;
    case ListControl::Combo10:
        return ListId::Combo10;
    case ListControl::Combo12:
        return ListId::Combo12;
    case ListControl::Cmbsf21:
        return ListId::Cmbsf21;
    case ListControl::Cmbsf22:
        return ListId::Cmbsf22;
    case ListControl::Cmbsf31:
        return ListId::Cmbsf31;
    }
    return ListId::Combo1;
}

// Records the stored values as assignments to the program's controls, in the order the settings
// give them, beside the values themselves (the command line's overrides start from those).
class AssignmentRecorder final : public SettingsRecorder {
public:
    std::vector<StartupAssignment>* Into = nullptr;

    void SetWindowPosition(std::int32_t left, std::int32_t top) override {
        SettingsRecorder::SetWindowPosition(left, top);
        Into->push_back(assign::WindowPosition{left, top});
    }
    void SetBarrierRoles(const std::array<BarrierRole, 3>& roles) override {
        SettingsRecorder::SetBarrierRoles(roles);
        Into->push_back(assign::BarrierRoles{roles});
    }
    void RepaintBarrierRoles(Barrier barrier) override { Into->push_back(assign::RepaintRoles{barrier}); }
    void SetCheck(CheckControl control, int value) override {
        SettingsRecorder::SetCheck(control, value);
        Into->push_back(assign::Check{ToCheck(control), value == 1});
    }
    void SelectRow(ListControl control, int row) override {
        SettingsRecorder::SelectRow(control, row);
        Into->push_back(assign::Row{ToList(control), row});
    }
    void SelectOption(OptionControl control, int index) override {
        SettingsRecorder::SelectOption(control, index);
        Into->push_back(
            assign::Option{control == OptionControl::Option2 ? OptionId::Option2 : OptionId::Option3, index});
    }
    void SetExportFolder(const std::string& folder, const std::string& path) override {
        SettingsRecorder::SetExportFolder(folder, path);
        Into->push_back(assign::ExportFolder{folder});
    }
    void ShowMissingSound(const std::string& message) override {
        SettingsRecorder::ShowMissingSound(message);
        Into->push_back(assign::MissingSound{message});
    }
    void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) override {
        SettingsRecorder::SetEventSounds(sounds);
        Into->push_back(assign::EventSounds{sounds});
    }
    void SetAddonActive(const std::array<bool, kAddonSlots>& active) override {
        SettingsRecorder::SetAddonActive(active);
        Into->push_back(assign::Addons{active});
    }
    void SetRemoteNames(const RemoteLinkNames& names) override {
        SettingsRecorder::SetRemoteNames(names);
        Into->push_back(assign::RemoteNames{names});
    }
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
    StartupValues v;

    // The command line: tokens, options and the messages about bad ones.
    out.Options = ScanCommandLine(in.CommandLine);
    out.Messages = out.Options.Messages;

    // Folders and names: program, sound and export folder, the day's export file; "DEMO" is
    // offered until a device answers.
    const StartupFolders folders =
        MakeStartupFolders(in.ProgramFolder, in.SoundFolderOverride, in.DocumentsFolder, in.Now);
    v.ExportFolder = folders.ExportFolder;
    v.ExportFileName = folders.ExportFileName;

    // A settings file that cannot be read: the start goes on with the defaults, and says so.
    v.SettingsProblem = store.Problem();

    // The first start writes the defaults (and the program shows the splash for three seconds).
    SettingsEnvironment env;
    env.ScreenWidth = in.ScreenWidth;
    env.ScreenHeight = in.ScreenHeight;
    env.DefaultExportFolder = folders.ExportFolder;
    env.ExportFileName = folders.ExportFileName;
    env.SoundFolder = folders.SoundFolder;
    env.DevicePortSetting = out.Options.DevicePortSetting;
    out.FirstStart = PrepareFirstStart(store, env, in.Now.Hour, in.Now.Minute, in.Now.Second);
    v.FirstStart = out.FirstStart;
    v.SplashSeconds = kSplashSeconds;

    // The fixed lists and tables: the marquee, the maker's address, the sound files.
    const std::string maker = ReadMakerAddress(store);
    v.MarqueeText = InitControls(maker).MarqueeText;
    v.MakerAddress = maker;
    v.SoundFolder = folders.SoundFolder;
    v.SoundFiles = ListSoundFiles(folders.SoundFolder);

    // The stored settings, each to its control ("+c" wins over the stored port).
    v.DevicePortSetting = out.Options.DevicePortSetting;
    AssignmentRecorder target;
    target.Into = &v.Stored;
    ApplySettings(store, env, program.Codec(), target);
    // The journal goes to the export folder the settings chose (a key of our own switches it off).
    v.JournalEnabled = JournalEnabled(store.Get(kJournalSettingKey));

    // The command line's options over the stored settings, and the remote links with the names
    // they then have.
    ProgramSettings withCommandLine = target.Settings();
    out.Overrides = ApplyCommandLineOverrides(out.Options, withCommandLine);
    v.DemoAtStart = out.Options.DemoAtStart;
    v.NoStopButton = out.Options.NoStopButton;
    v.WindowHeight = out.Overrides.WindowHeight;
    v.Flags = ProgramFlags{out.Options.InstantResize, out.Options.ExitWithoutQuestion,
                           out.Overrides.TextRemote.has_value() || out.Overrides.DisplayRemote.has_value()};
    v.SpaceKeyControl = out.Options.SpaceKeyControl;
    v.NoWarnings = out.Options.NoWarnings;
    v.HideExitButton = out.Overrides.HideExitButton;
    target.Into = &v.CommandLine;
    ApplyChanged(target.Settings(), withCommandLine, target);
    v.HideDistanceChoice = out.Overrides.DistanceRemote.has_value();
    auto address = [](const std::optional<RemoteNames>& n) -> std::optional<LinkAddress> {
        if (!n)
            return std::nullopt;
        return LinkAddress{n->App, n->Topic, n->Item};
    };
    v.Remote = RemoteStartOptions{address(out.Overrides.TextRemote), address(out.Overrides.DisplayRemote),
                                  address(out.Overrides.DistanceRemote)};
    v.ApplicationName = in.ApplicationName;

    // The program takes it all in order, shows the window and starts the search for the device.
    program.ApplyStartup(v);
    return out;
}

} // namespace qrt
