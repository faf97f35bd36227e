/*
 * Runs the three client links and the result server. Clicks, the command line and the combo box
 * call Act, whose search step marks the link as searching in the run context's pacing. The
 * engine's timer then calls TimerStep, which opens the conversation at the connect step and, at
 * the active step, checks that OnLinkOpened has marked it opened. Transport events come back
 * through Act as data, close and failure. Per-link address, last value, flags and status live in
 * links_, and once ended_ is set every entry point returns at once.
 */
#include "remote/RemoteLinks.h"

#include "remote/LinkRules.h"

namespace qrt {

RemoteLinks::RemoteLinks(RunContext& ctx, LinkTransport& transport, RemoteHooks& hooks)
    : ctx_(ctx), transport_(transport), hooks_(hooks) {
    transport_.SetEvents(this);
}

RemoteLinks::~RemoteLinks() {
    transport_.SetEvents(nullptr);
}

std::optional<RemoteLink> RemoteLinks::FromIndex(int link) {
    // Link numbers from the engine and the transport are plain ints; anything outside 0..2 gives
    // nothing, and the caller drops the call.
    if (link < 0 || link >= kRemoteLinkCount)
        return std::nullopt;
    return static_cast<RemoteLink>(link);
}

// --- Names ------------------------------------------------------------------------------------

void RemoteLinks::SetAddress(RemoteLink link, LinkAddress address) {
    State(link).Address = std::move(address);
}

void RemoteLinks::SetApplication(RemoteLink link, std::string_view app) {
    State(link).Address.App = std::string(app);
}

void RemoteLinks::SetTopic(RemoteLink link, std::string_view topic) {
    State(link).Address.Topic = std::string(topic);
}

void RemoteLinks::SetItem(RemoteLink link, std::string_view item) {
    State(link).Address.Item = std::string(item);
}

const LinkAddress& RemoteLinks::Address(RemoteLink link) const {
    return State(link).Address;
}

std::string RemoteLinks::ChooseRemoteProgram(std::string_view chosenFile) {
    std::string name = RemoteProgramName(chosenFile);
    SetApplication(RemoteLink::Text, name);
    SetApplication(RemoteLink::Display, name);
    return name;
}

bool RemoteLinks::Searching(RemoteLink link) const {
    return ctx_.RemoteLinks[static_cast<std::size_t>(link)].Searching;
}

// --- Switches and start-up --------------------------------------------------------------------

void RemoteLinks::Check73Clicked(bool ticked) {
    if (ended_)
        return;
    State(RemoteLink::Text).Ticked = ticked;
    Act(RemoteLink::Text, ticked ? LinkAction::LinkSearch : LinkAction::LinkOff);
}

bool RemoteLinks::Check75Clicked(bool ticked, int displayCount) {
    if (ended_)
        return false;
    // Only a tick is refused; unticking with fewer than two displays switches the link off as
    // usual.
    if (ticked && displayCount < 2) {
        // The display remote needs at least two displays: the tick is taken back at once.
        UntickAndOff(RemoteLink::Display);
        return false;
    }
    State(RemoteLink::Display).Ticked = ticked;
    Act(RemoteLink::Display, ticked ? LinkAction::LinkSearch : LinkAction::LinkOff);
    return ticked;
}

void RemoteLinks::Combo9Clicked(int previousCount, int newCount) {
    if (ended_)
        return;
    constexpr int kExp = 4;
    // This restarts the link only on a change into Exp. A change from 2 to 4 while active runs
    // Off, then Search, which closes the conversation and counts ticks from 0; a change from 4 to
    // 4, or an inactive display remote, does nothing.
    if (remoteDisplayActive_ && previousCount != kExp && newCount == kExp) {
        Act(RemoteLink::Display, LinkAction::LinkOff);
        Act(RemoteLink::Display, LinkAction::LinkSearch);
    }
    // This goes by the switch, not by activity, so a ticked display remote that is still searching
    // is stopped too; Off also clears RemoteDisplayActive.
    if (newCount < 2 && State(RemoteLink::Display).Ticked)
        UntickAndOff(RemoteLink::Display);
}

RemoteStartEffects RemoteLinks::StartFromCommandLine(const RemoteStartOptions& options, int displayCount) {
    RemoteStartEffects fx;
    // The flag is set before any link starts and is true even when only "d=" is given; it matters
    // only when the text link reports a close outside a search.
    endOnTextLinkClosed_ = options.Text.has_value() || options.Display.has_value();
    if (options.Text) {
        SetAddress(RemoteLink::Text, *options.Text);
        // The call goes through the click handler, so Ticked is recorded as for a real click. The
        // text switch has no condition, so fx reports it ticked whenever "t=" is given.
        Check73Clicked(true);
        fx.Check73Ticked = true;
        fx.Check73Disabled = true;
    }
    if (options.Display) {
        SetAddress(RemoteLink::Display, *options.Display);
        fx.Check75Ticked = Check75Clicked(true, displayCount);
        fx.Check75Disabled = true;
    }
    if (options.Distance) {
        SetAddress(RemoteLink::Distance, *options.Distance);
        Act(RemoteLink::Distance, LinkAction::LinkSearch);
        fx.HidePicsf2 = true;
    }
    return fx;
}

// --- Pacing -----------------------------------------------------------------------------------

void RemoteLinks::TimerStep(int link, LinkStep step) {
    const auto which = FromIndex(link);
    // A step for a link that is no longer searching is dropped, whether it has gone active, been
    // switched off, or the links have ended.
    if (ended_ || !which || !Pacing(*which).Searching)
        return;
    Act(*which, step == LinkStep::Connect ? LinkAction::LinkConnect : LinkAction::LinkActive);
}

// --- The link procedures ----------------------------------------------------------------------

void RemoteLinks::Act(RemoteLink link, LinkAction action, std::string_view value) {
    if (ended_)
        return;
    switch (action) {
    case LinkAction::LinkOff:
        Off(link);
        break;
    case LinkAction::LinkSearch:
        Search(link);
        break;
    case LinkAction::LinkConnect:
        Connect(link);
        break;
    case LinkAction::LinkActive:
        Active(link);
        break;
    case LinkAction::LinkData:
        Data(link, value);
        break;
    case LinkAction::LinkClosed:
        Closed(link);
        break;
    case LinkAction::LinkFailed:
        Failed(link);
        break;
    }
}

void RemoteLinks::ShowStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour) {
    if (link == RemoteLink::Distance)
        return; // no status label
    State(link).Status = std::string(text);
    hooks_.ShowLinkStatus(link, text, colour);
}

void RemoteLinks::SetDisplayActive(bool active) {
    remoteDisplayActive_ = active;
    hooks_.SetRemoteDisplayActive(active);
}

void RemoteLinks::Off(RemoteLink link) {
    // Close sends no event, so Opened, cleared after it, stays false; resetting the pacing ends
    // the search for TimerStep.
    transport_.Close(Index(link));
    State(link).Opened = false;
    Pacing(link) = RemoteLinkPacing{};
    ShowStatus(link, "", std::nullopt);
    if (link == RemoteLink::Display)
        SetDisplayActive(false);
}

void RemoteLinks::Search(RemoteLink link) {
    // The link is now searching, with the engine's tick count started again from zero.
    Pacing(link) = RemoteLinkPacing{true, 0};
    ShowStatus(link, kStatusSearching, ColourOrange);
}

void RemoteLinks::Connect(RemoteLink link) {
    ShowStatus(link, kStatusSearching, ColourOrange);
    // Closing first ends any earlier attempt, so only an OnLinkOpened from this Open can set
    // Opened before the active step.
    transport_.Close(Index(link));
    State(link).Opened = false;
    if (!transport_.Open(Index(link), State(link).Address))
        Pacing(link).Ticks = 0; // tried again two ticks later
}

void RemoteLinks::Active(RemoteLink link) {
    if (!State(link).Opened) {
        // Three ticks after the connect the partner has still not given its item (or it hung up
        // while the search went on): that counts as a failed connect, not as an active link.
        transport_.Close(Index(link));
        Pacing(link).Ticks = 0;
        return;
    }
    Pacing(link).Searching = false;
    ShowStatus(link, kStatusActive, ColourGreen);
    if (link == RemoteLink::Display)
        SetDisplayActive(true);
}

void RemoteLinks::Closed(RemoteLink link) {
    State(link).Opened = false;
    if (link == RemoteLink::Distance || Pacing(link).Searching)
        return; // the distance remote has no close handler; a search goes on by itself
    ShowStatus(link, kStatusClosed, ColourRed);
    // ended_ is set before the hook because the hook may run the event loop; nested events and
    // steps then find the links ended.
    if (link == RemoteLink::Text && endOnTextLinkClosed_) {
        ended_ = true;
        hooks_.EndProgramNow();
        return;
    }
    // Any other close restarts the pacing directly, not through Search, so "abbruch" stays on the
    // label until the connect step shows "suche" again.
    Pacing(link) = RemoteLinkPacing{true, 0};
}

void RemoteLinks::Failed(RemoteLink link) {
    State(link).Opened = false;
    if (link == RemoteLink::Distance) {
        // No error handler: an error of the connect is a failed connect, tried again.
        if (Pacing(link).Searching)
            Pacing(link).Ticks = 0;
        return;
    }
    ShowStatus(link, kStatusError, ColourRed);
    // UntickAndOff then closes the conversation and passes an empty status text with no colour, so
    // the red colour stays.
    UntickAndOff(link);
}

void RemoteLinks::UntickAndOff(RemoteLink link) {
    // Ticked is cleared before the hook, so a view that reports Check73Clicked(false) back finds
    // the switch already off and only repeats Off.
    State(link).Ticked = false;
    Off(link);
    hooks_.UntickSwitch(link);
}

void RemoteLinks::Data(RemoteLink link, std::string_view value) {
    switch (link) {
    case RemoteLink::Text:
        hooks_.SetEntryText(TextRemoteEntry(value));
        break;
    case RemoteLink::Display:
        // A value delivered at the connect itself, before the active step, is not used.
        if (!remoteDisplayActive_)
            return;
        hooks_.SetRemoteDisplayText(RemoteDisplayTextFor(value));
        if (RemoteTextRefreshesAt(ctx_.RunState))
            hooks_.RefreshDisplay();
        break;
    case RemoteLink::Distance:
        hooks_.SetRemoteDistance(DistanceCentimetres(value));
        break;
    }
}

// --- Transport events -------------------------------------------------------------------------

void RemoteLinks::OnLinkOpened(int link) {
    if (const auto which = FromIndex(link); which && !ended_)
        State(*which).Opened = true;
}

void RemoteLinks::OnLinkData(int link, std::string_view value) {
    const auto which = FromIndex(link);
    if (!which || ended_)
        return;
    // The receiver's caption takes every value; only a change of it is a data event.
    auto& state = State(*which);
    // Caption is kept through Off and reconnects. The values "A", "A", "B" give two data events,
    // and a new conversation whose first value equals the last one gives none.
    if (state.Caption == value)
        return;
    // The value is stored before Act, whose hooks may run the event loop, so a nested repeat of
    // the same value is already seen as no change.
    state.Caption = std::string(value);
    Act(*which, LinkAction::LinkData, value);
}

void RemoteLinks::OnLinkUnreachable(int link) {
    const auto which = FromIndex(link);
    if (!which || ended_)
        return;
    State(*which).Opened = false;
    if (Pacing(*which).Searching)
        Pacing(*which).Ticks = 0; // a failed connect
}

void RemoteLinks::OnLinkClosed(int link) {
    if (const auto which = FromIndex(link))
        Act(*which, LinkAction::LinkClosed);
}

void RemoteLinks::OnLinkError(int link) {
    if (const auto which = FromIndex(link))
        Act(*which, LinkAction::LinkFailed);
}

// --- Result server ----------------------------------------------------------------------------

std::optional<std::string> RemoteLinks::StartResultServer(std::string_view application) {
    // A second start replaces the served name. serving_ stays false after a failed Serve, so
    // writes then only update server_.
    if (serving_)
        transport_.StopServing();
    auto error = transport_.Serve(application, server_);
    serving_ = !error.has_value();
    return error;
}

void RemoteLinks::WriteItem(int index, std::string_view value) {
    if (!server_.Store(index, value))
        return;
    // Without a running server the value is still kept in server_, the item source a later Serve
    // offers.
    if (serving_)
        transport_.ItemWritten(ResultServer::ItemName(index), value);
}

void RemoteLinks::ItemsChanged(const TransferItems& trans) {
    for (int i = 0; i < kTransferItemCount; ++i)
        if (trans[static_cast<std::size_t>(i)] != server_.Stored(i))
            WriteItem(i, trans[static_cast<std::size_t>(i)]);
}

void RemoteLinks::DisplayRefreshed(const TransferItems& trans) {
    for (int i = 0; i < 13; ++i)
        if (trans[static_cast<std::size_t>(i)] != server_.Stored(i))
            WriteItem(i, trans[static_cast<std::size_t>(i)]);
    WriteItem(13, trans[13]);
    WriteItem(14, trans[14]);
}

// --- Exit -------------------------------------------------------------------------------------

void RemoteLinks::EndLinks() {
    // ended_ is set first, so every entry point and any later event does nothing. All three links
    // are closed, the distance link too, and Opened and the pacing are reset directly, not through
    // Off, so no status or hook call follows.
    ended_ = true;
    for (int i = 0; i < kRemoteLinkCount; ++i) {
        transport_.Close(i);
        links_[static_cast<std::size_t>(i)].Opened = false;
        ctx_.RemoteLinks[static_cast<std::size_t>(i)] = RemoteLinkPacing{};
    }
    if (serving_)
        transport_.StopServing();
    serving_ = false;
}

} // namespace qrt
