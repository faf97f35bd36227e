#pragma once
// The effects of the remote links on the rest of the program. The program implements them; the
// links decide when. Calls may let the event loop run (a message box of the result output); the
// links keep no reference into their own state across a call.

#include <cstdint>
#include <optional>
#include <string_view>

#include "display/Colours.h"
#include "remote/LinkTypes.h"

namespace qrt {

class RemoteHooks {
public:
    virtual ~RemoteHooks() = default;
    // Text1 = text (at most 6 characters, already cleaned), coloured light yellow, not confirmed.
    virtual void SetEntryText(std::string_view text) = 0;
    // RemoteDisplayText = text (at most 40 characters), for the display modules.
    virtual void SetRemoteDisplayText(std::string_view text) = 0;
    // RemoteDisplayActive, read by the display modules.
    virtual void SetRemoteDisplayActive(bool active) = 0;
    // One full display refresh (RefreshDisplay).
    virtual void RefreshDisplay() = 0;
    // Distance = centimetres, then ComputeSpeed with its result update and refresh.
    virtual void SetRemoteDistance(std::int64_t centimetres) = 0;
    // The status label of a switch: lblremstat1 (text) or lblremstat2 (display). No colour keeps
    // the label's colour. Never called for the distance link.
    virtual void ShowLinkStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour) = 0;
    // Shows Check73 (text) or Check75 (display) unticked. The links have already switched off; a
    // view whose box then reports a click back (Check73Clicked(false)) does no harm.
    virtual void UntickSwitch(RemoteLink link) = 0;
    // Ends the program at once: no exit question, no settings saved. Nothing of the links is
    // used after this call.
    virtual void EndProgramNow() = 0;
};

} // namespace qrt
