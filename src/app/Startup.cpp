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

// Hands the stored values to the program's controls: an assignment that changes a control's value
// runs its reaction, as a user's change would; the value a control already holds is no click.
class ProgramTarget final : public SettingsRecorder {
public:
    explicit ProgramTarget(Program& p) : p_(p) {}

    void SetWindowPosition(std::int32_t left, std::int32_t top) override {
        SettingsRecorder::SetWindowPosition(left, top);
        p_.SetWindowPosition(left, top);
    }
    void SetBarrierRoles(const std::array<BarrierRole, 3>& roles) override {
        SettingsRecorder::SetBarrierRoles(roles);
        p_.SetStoredBarrierRoles(roles);
    }
    void RepaintBarrierRoles(Barrier barrier) override { p_.ClickRoleLabel(barrier, kRoleStartup); }
    void SetCheck(CheckControl control, int value) override {
        SettingsRecorder::SetCheck(control, value);
        p_.AssignCheck(ToCheck(control), value == 1);
    }
    void SelectRow(ListControl control, int row) override {
        SettingsRecorder::SelectRow(control, row);
        p_.AssignRow(ToList(control), row);
    }
    void SelectOption(OptionControl control, int index) override {
        SettingsRecorder::SelectOption(control, index);
        p_.AssignOption(control == OptionControl::Option2 ? OptionId::Option2 : OptionId::Option3, index);
    }
    void SetExportFolder(const std::string& folder, const std::string& path) override {
        SettingsRecorder::SetExportFolder(folder, path);
        p_.SetExportFolder(folder);
    }
    void ShowMissingSound(const std::string& message) override {
        SettingsRecorder::ShowMissingSound(message);
        p_.ShowMessage(message); // a modal box; the next entry is read once it is closed
    }
    void SetEventSounds(const std::array<SoundAssignment, kSoundEventRows>& sounds) override {
        SettingsRecorder::SetEventSounds(sounds);
        p_.SetEventSounds(sounds);
    }
    void SetAddonActive(const std::array<bool, kAddonSlots>& active) override {
        SettingsRecorder::SetAddonActive(active);
        p_.SetAddonActive(active);
    }
    void SetRemoteNames(const RemoteLinkNames& names) override {
        SettingsRecorder::SetRemoteNames(names);
        p_.SetRemoteNames(names);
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

    // The command line: tokens, options and the messages about bad ones.
    out.Options = ScanCommandLine(in.CommandLine);
    out.Messages = out.Options.Messages;

    // Folders and names: program, sound and export folder, the day's export file; "DEMO" is
    // offered until a device answers.
    const StartupFolders folders =
        MakeStartupFolders(in.ProgramFolder, in.SoundFolderOverride, in.DocumentsFolder, in.Now);
    program.SetExportFile(folders.ExportFolder, folders.ExportFileName);

    // A settings file that cannot be read: the start goes on with the defaults, and says so.
    if (const std::string problem = store.Problem(); !problem.empty())
        program.ShowMessage(problem);

    // The first start writes the defaults and shows the splash for three seconds.
    SettingsEnvironment env;
    env.ScreenWidth = in.ScreenWidth;
    env.ScreenHeight = in.ScreenHeight;
    env.DefaultExportFolder = folders.ExportFolder;
    env.ExportFileName = folders.ExportFileName;
    env.SoundFolder = folders.SoundFolder;
    env.DevicePortSetting = out.Options.DevicePortSetting;
    out.FirstStart = PrepareFirstStart(store, env, in.Now.Hour, in.Now.Minute, in.Now.Second);
    if (out.FirstStart)
        program.HoldFirstStartSplash(kSplashSeconds);

    // The fixed lists and tables: the marquee, the maker's address, the sound files.
    const std::string maker = ReadMakerAddress(store);
    program.SetMarqueeText(InitControls(maker).MarqueeText);
    program.SetWebAddress(maker);
    program.InitSounds(folders.SoundFolder, ListSoundFiles(folders.SoundFolder));

    // The stored settings, each through its control's reaction ("+c" wins over the stored port).
    program.SelectDevicePort(out.Options.DevicePortSetting);
    ProgramTarget target(program);
    ApplySettings(store, env, program.Codec(), target);
    // The journal goes to the export folder the settings chose (a key of our own switches it off).
    program.StartJournal(JournalEnabled(store.Get(kJournalSettingKey)));

    // Searching for the device; then the command line's options over the stored settings, and the
    // remote links with the names they now have.
    program.SetRunState(RunState::Sfc);
    ProgramSettings withCommandLine = target.Settings();
    out.Overrides = ApplyCommandLineOverrides(out.Options, withCommandLine);
    if (out.Options.DemoAtStart)
        program.SetDemoAtStart();
    if (out.Options.NoStopButton)
        program.AssignCheck(CheckId::Check77, false);
    program.SetWindowHeight(out.Overrides.WindowHeight);
    program.SetFlags(
        ProgramFlags{out.Options.InstantResize, out.Options.ExitWithoutQuestion,
                     out.Overrides.TextRemote.has_value() || out.Overrides.DisplayRemote.has_value()});
    program.SetSpaceKeyControl(out.Options.SpaceKeyControl);
    program.SetNoWarnings(out.Options.NoWarnings);
    if (out.Overrides.HideExitButton)
        program.HideExitButton();
    ApplyChanged(target.Settings(), withCommandLine, target);
    if (out.Overrides.DistanceRemote)
        program.HideDistanceChoice();
    auto address = [](const std::optional<RemoteNames>& n) -> std::optional<LinkAddress> {
        if (!n)
            return std::nullopt;
        return LinkAddress{n->App, n->Topic, n->Item};
    };
    program.StartRemoteLinks(RemoteStartOptions{address(out.Overrides.TextRemote),
                                                address(out.Overrides.DisplayRemote),
                                                address(out.Overrides.DistanceRemote)},
                             in.ApplicationName);

    // The add-on layout, the window shown, the splash closed, the first refresh, and the search
    // for the device begins.
    program.ApplyPanelLayout();
    program.ShowMainWindow();
    if (out.FirstStart)
        program.CloseSplash();
    program.RefreshDisplay();
    program.SearchHardware();
    return out;
}

} // namespace qrt
