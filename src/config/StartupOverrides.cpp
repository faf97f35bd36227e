#include "config/StartupOverrides.h"

#include "config/ControlLists.h"

namespace qrt {

StartupOverrides ApplyCommandLineOverrides(const CommandLineOptions& o, ProgramSettings& s) {
    StartupOverrides r;
    r.DemoMode = o.DemoAtStart;
    r.DisableStopButton = o.NoStopButton;
    r.WindowHeight = o.StartFolded ? kFoldedHeight : kUnfoldedHeight;
    if (o.StartLeft > 0)
        s.WindowLeft = o.StartLeft;
    if (o.StartTop > 0)
        s.WindowTop = o.StartTop;
    if (o.AlwaysOnTop)
        s.Check01 = 1;
    r.HideExitButton = o.ExitWithoutQuestion && !o.TextRemoteSpec.empty();
    if (o.CountdownRow >= 0)
        s.Combo1 = o.CountdownRow;
    if (o.DisplayCountRow >= 0)
        s.Combo9 = o.DisplayCountRow;

    if (o.SpeedAddonValue >= 0) {
        s.AddonActive[kSpeedAddon] = o.SpeedAddonValue >= 1;
        // "Sta <> Stp" and "Zwz <> Stp" exclude each other: checking one clears a stored other.
        switch (o.SpeedAddonValue) {
        case 1:
            s.Chksf201 = 1;
            s.Chksf202 = 0;
            s.Chksf203 = 0;
            break;
        case 2:
            s.Chksf201 = 0;
            s.Chksf202 = 1;
            s.Chksf203 = 0;
            break;
        case 3:
            s.Chksf201 = 1;
            s.Chksf202 = 0;
            s.Chksf203 = 1;
            break;
        case 4:
            s.Chksf201 = 0;
            s.Chksf202 = 1;
            s.Chksf203 = 1;
            break;
        default:
            break;
        }
    }
    if (o.PointsAddonValue >= 0)
        s.AddonActive[kPointsAddon] = o.PointsAddonValue >= 1;

    if (auto names = SplitRemoteSpec(o.TextRemoteSpec)) {
        s.RemoteNames.TextRemoteApp = names->App;
        s.RemoteNames.TextRemoteTopic = names->Topic;
        s.RemoteNames.TextRemoteItem = names->Item;
        r.TextRemote = names;
    }
    if (auto names = SplitRemoteSpec(o.DisplayRemoteSpec)) {
        s.RemoteNames.DisplayRemoteApp = names->App;
        s.RemoteNames.DisplayRemoteTopic = names->Topic;
        s.RemoteNames.DisplayRemoteItem = names->Item;
        r.DisplayRemote = names;
    }
    r.DistanceRemote = SplitRemoteSpec(o.DistanceRemoteSpec);
    return r;
}

} // namespace qrt
