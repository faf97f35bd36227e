// The start-up's values applied in their order, and each stored or command-line value to its
// control.

#include <type_traits>

#include "app/Program.h"

namespace qrt {

void Program::ApplyStartup(const StartupValues& v) {
    // Folders and the day's export file; a settings file that could not be read says so first.
    ChangeExportFile(v.ExportFolder, v.ExportFileName);
    if (!v.SettingsProblem.empty())
        ShowMessage(v.SettingsProblem);
    if (v.FirstStart)
        window_.HoldSplash(v.SplashSeconds);

    // The fixed lists and tables.
    ctx_.MarqueeText = v.MarqueeText;
    webAddress_ = v.MakerAddress;
    sounds_.Init(v.SoundFolder, v.SoundFiles);

    // The stored settings, each through its control ("+c" wins over the stored port); the journal
    // in the export folder they chose.
    ctx_.DevicePortSetting = v.DevicePortSetting;
    for (const StartupAssignment& a : v.Stored)
        Assign(a);
    StartJournal(v.JournalEnabled);

    // Searching for the device; then the command line over the stored settings.
    engine_.SetRunState(RunState::Sfc, "start");
    if (v.DemoAtStart) {
        ctx_.DemoMode = true;
        ctx_.DemoAtStart = true;
    }
    if (v.NoStopButton)
        AssignCheck(CheckId::Check77, false);
    window_.SetHeight(v.WindowHeight);
    flags_ = v.Flags;
    ctx_.SpaceKeyControl = v.SpaceKeyControl;
    warnings_.NoWarnings = v.NoWarnings;
    if (v.HideExitButton)
        form_.Command10Visible = false;
    for (const StartupAssignment& a : v.CommandLine)
        Assign(a);
    if (v.HideDistanceChoice)
        HideDistanceChoice();
    remote_.Start(v.Remote, v.ApplicationName);

    // The add-on layout, the window shown, the splash closed, the first refresh, and the search
    // for the device begins.
    ApplyPanelLayout();
    ShowMainWindow();
    if (v.FirstStart)
        window_.CloseSplash();
    RefreshDisplay();
    SearchHardware();
}

void Program::Assign(const StartupAssignment& assignment) {
    std::visit(
        [this](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, assign::Check>)
                AssignCheck(a.Id, a.Value);
            else if constexpr (std::is_same_v<A, assign::Row>)
                AssignRow(a.Id, a.Value);
            else if constexpr (std::is_same_v<A, assign::Option>)
                AssignOption(a.Id, a.Value);
            else if constexpr (std::is_same_v<A, assign::WindowPosition>)
                window_.SetPosition(a.Left, a.Top);
            else if constexpr (std::is_same_v<A, assign::BarrierRoles>)
                ctx_.BarrierRoles = a.Roles; // the repaints follow, and send them to the device
            else if constexpr (std::is_same_v<A, assign::RepaintRoles>)
                ClickRoleLabel(a.Which, kRoleStartup);
            else if constexpr (std::is_same_v<A, assign::ExportFolder>)
                ChangeExportFile(a.Folder, resultOptions_.ExportFileName);
            else if constexpr (std::is_same_v<A, assign::MissingSound>)
                ShowMessage(a.Message); // a modal box; the next value is assigned once it is closed
            else if constexpr (std::is_same_v<A, assign::EventSounds>)
                sounds_.SetEventSounds(a.Sounds);
            else if constexpr (std::is_same_v<A, assign::Addons>)
                form_.AddonActive = a.Active;
            else if constexpr (std::is_same_v<A, assign::RemoteNames>)
                form_.RemoteNames = a.Names;
        },
        assignment);
}

void Program::ShowMainWindow() {
    window_.Show();
    resultOptions_.WindowShown = true; // results may be saved and questions asked from now on
    ShowForm();
}

} // namespace qrt
