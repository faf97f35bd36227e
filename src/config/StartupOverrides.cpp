/*
 * Applies the command-line options on top of the stored settings, which must already be decoded
 * into `s`, since each given option overwrites the field it names. Options count only when given:
 * positions above 0, list rows and add-on values 0 or more. What the windows must do (demo mode,
 * hidden or disabled buttons, height, link names to connect) goes into the returned
 * StartupOverrides.
 */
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
    // "-e" alone leaves the exit button shown; it is hidden only when a text link is also given.
    r.HideExitButton = o.ExitWithoutQuestion && !o.TextRemoteSpec.empty();
    if (o.CountdownRow >= 0)
        s.Combo1 = o.CountdownRow;
    if (o.DisplayCountRow >= 0)
        s.Combo9 = o.DisplayCountRow;

    // A negative value means the option was absent. Example: 3 turns the add-on on, sets Chksf201
    // to 1 (odd), Chksf202 to 0 and Chksf203 to 1; a value above 4 turns it on but keeps the
    // stored check boxes.
    if (o.SpeedAddonValue >= 0) {
        s.AddonActive[kSpeedAddon] = o.SpeedAddonValue >= 1;
        // 1..4: "Sta <> Stp" (odd) or "Zwz <> Stp" (even), which exclude each other, so checking one
        // clears a stored other; 3 and 4 also check "m/s", 1 and 2 clear it.
        if (o.SpeedAddonValue >= 1 && o.SpeedAddonValue <= 4) {
            const bool startToStop = o.SpeedAddonValue % 2 == 1;
            s.Chksf201 = startToStop ? 1 : 0;
            s.Chksf202 = startToStop ? 0 : 1;
            s.Chksf203 = o.SpeedAddonValue >= 3 ? 1 : 0;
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
    // Distance link names are only passed on, never written into the settings.
    r.DistanceRemote = SplitRemoteSpec(o.DistanceRemoteSpec);
    return r;
}

} // namespace qrt
