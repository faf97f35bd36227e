/*
 * Connects the remote links to the form, the run context and the display modules. The constructor
 * hands `remote_` this object as its hooks and subscribes to the live feed, and the destructor
 * unsubscribes. `Start` loads the stored names into the links before any link starts. The control
 * handlers write names and ticks into `form_` and forward them to `remote_`. The hook overrides
 * put the links' effects into `ctx_`, `modules_` and `form_`, then ask the program to redraw. The
 * feed callbacks pass refreshes and item changes on to `remote_`.
 */
#include "app/RemoteController.h"

#include "app/ChosenProgramName.h"

namespace qrt {

// `remote_` is declared after every reference member, so those references are already bound when
// `RemoteLinks` receives `*this` as its hooks.
RemoteController::RemoteController(RunContext& ctx, FormState& form, ModuleSettings& modules,
                                   LinkTransport& transport, LiveFeed& feed, ProgramActions& program)
    : ctx_(ctx), form_(form), modules_(modules), feed_(feed), program_(program),
      remote_(ctx, transport, *this) {
    // Pairs with the `Unsubscribe` in the destructor, so the feed never calls an observer that has
    // already gone.
    feed_.Subscribe(*this);
}

RemoteController::~RemoteController() {
    feed_.Unsubscribe(*this);
}

// --- Start-up and the controls --------------------------------------------------------------------

void RemoteController::Start(const RemoteStartOptions& options, const std::string& application) {
    const auto& n = form_.RemoteNames;
    // Both addresses are set before `StartFromCommandLine`, so a link started from the command
    // line connects with the stored application, topic and item.
    remote_.SetAddress(RemoteLink::Text, LinkAddress{n.TextRemoteApp, n.TextRemoteTopic, n.TextRemoteItem});
    remote_.SetAddress(RemoteLink::Display,
                       LinkAddress{n.DisplayRemoteApp, n.DisplayRemoteTopic, n.DisplayRemoteItem});
    const RemoteStartEffects fx = remote_.StartFromCommandLine(options, modules_.DisplayCount);
    // Only a switch that the command line names is overwritten; the other keeps its stored tick
    // and enabled state.
    if (options.Text) {
        form_.Check(CheckId::Check73).Value = fx.Check73Ticked;
        form_.Check(CheckId::Check73).Enabled = !fx.Check73Disabled;
    }
    if (options.Display) {
        form_.Check(CheckId::Check75).Value = fx.Check75Ticked;
        form_.Check(CheckId::Check75).Enabled = !fx.Check75Disabled;
    }
    if (fx.HidePicsf2)
        form_.picsf2 = false;
    // The form is redrawn before the result server starts, so the ticks show even when the server
    // fails and a message follows.
    program_.ShowForm();
    if (auto error = remote_.StartResultServer(application))
        program_.ShowMessage(*error); // the program runs on without serving its items
}

void RemoteController::EditName(int index, const std::string& text) {
    std::string* name = nullptr;
    switch (index) {
    case 0:
        name = &form_.RemoteNames.TextRemoteTopic;
        break;
    case 1:
        name = &form_.RemoteNames.TextRemoteItem;
        break;
    case 2:
        name = &form_.RemoteNames.DisplayRemoteTopic;
        break;
    case 3:
        name = &form_.RemoteNames.DisplayRemoteItem;
        break;
    default:
        return;
    }
    *name = LeadingCharacters(text, kRemoteNameLength);
    // Even indices set the topic and odd ones the item. For example, index 3 gives
    // `RemoteLink::Display`, and 3 % 2 == 1 gives `SetItem` with `DisplayRemoteItem`. Indices
    // outside 0..3 change nothing.
    const RemoteLink link = index < 2 ? RemoteLink::Text : RemoteLink::Display;
    if (index % 2 == 0)
        remote_.SetTopic(link, *name);
    else
        remote_.SetItem(link, *name);
}

void RemoteController::ChooseProgram(const std::optional<std::string>& chosenFile) {
    program_.Focus(FocusTarget::Text3);
    if (!chosenFile || program_.Ending())
        return;
    // The check runs before `remote_` is told, so a folder leaves both application names as they
    // were.
    if (ChosenProgramAppName(*chosenFile).empty())
        return; // a folder, not a program: nothing to link to
    const std::string app = remote_.ChooseRemoteProgram(*chosenFile);
    form_.RemoteNames.TextRemoteApp = app;
    form_.RemoteNames.DisplayRemoteApp = app;
    program_.ShowForm();
}

void RemoteController::Check73Clicked(bool checked) {
    remote_.Check73Clicked(checked);
}

bool RemoteController::Check75Clicked(bool checked) {
    // The `&& checked` makes an untick return false, whatever the links answer.
    return remote_.Check75Clicked(checked, modules_.DisplayCount) && checked;
}

void RemoteController::DisplayCountChosen(int count) {
    // The old count is still in `modules_` here, so the links see both the old and the new value;
    // the store follows afterwards.
    remote_.Combo9Clicked(modules_.DisplayCount, count);
    modules_.DisplayCount = count;
}

// --- What the links do to the run -----------------------------------------------------------------

void RemoteController::SetEntryText(std::string_view text) {
    ctx_.Text1 = std::string(text);
    // A new text from a link always resets the entry box to light yellow.
    ctx_.Text1Colour = TextEntryColour::LightYellow;
    program_.ShowStatus();
}

void RemoteController::SetRemoteDisplayText(std::string_view text) {
    modules_.RemoteDisplayText = std::string(text);
}

void RemoteController::SetRemoteDisplayActive(bool active) {
    modules_.RemoteDisplayActive = active;
}

void RemoteController::ShowLinkStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour) {
    // The link value indexes `LinkStatus`; a link without a slot is ignored.
    const auto i = static_cast<std::size_t>(link);
    if (i >= form_.LinkStatus.size())
        return;
    auto& status = form_.LinkStatus[i];
    status.Text = std::string(text);
    // Without a colour, the label keeps its earlier colour and `Coloured` flag.
    if (colour) {
        status.TextColour = *colour;
        status.Coloured = true;
    }
    program_.ShowForm();
}

void RemoteController::UntickSwitch(RemoteLink link) {
    if (link == RemoteLink::Text)
        form_.Check(CheckId::Check73).Value = false;
    else if (link == RemoteLink::Display)
        form_.Check(CheckId::Check75).Value = false;
    program_.ShowForm();
}

// --- The result server on the live feed -----------------------------------------------------------

void RemoteController::OnRefresh(const FeedRefresh& refresh) {
    // Partial refreshes are not passed to the links.
    if (refresh.Full)
        remote_.DisplayRefreshed(ctx_.Trans); // trans13 and trans14 at every refresh
}

void RemoteController::OnTransferItems(const std::array<std::string, kTransCount>& items) {
    remote_.ItemsChanged(items);
}

} // namespace qrt
