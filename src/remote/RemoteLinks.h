#pragma once
// The remote links: the three client links (text remote -> Text1, display remote -> the display
// modules, distance remote -> the measuring distance) and the result server (topic "source",
// items trans0..trans14). Plain C++: other programs are reached through a LinkTransport, the
// rest of the program through RemoteHooks. The search pacing lives in the run context
// (RunContext::RemoteLinks), counted by the engine's Timer1Tick.
//
// Ownership: the program owns the context, the transport and the hooks and keeps them alive as
// long as this object. Every call runs on the UI thread. Hooks may let the event loop run, so
// transport events can arrive nested inside a call; each step finishes its own state first.
//
// How the program wires it (every call on the event named):
//
//     link::QtLinkTransport transport;                    // remote/qt; a fake in tests
//     RemoteLinks remote_{ctx_, transport, remoteHooks};  // one per program
//
//     // start-up, once ApplySettings and the command line's "dc" row and other overrides are in:
//     remote_.SetAddress(RemoteLink::Text, {TextRemoteApp, TextRemoteTopic, TextRemoteItem});
//     remote_.SetAddress(RemoteLink::Display, {DisplayRemoteApp, ...});  // the stored names
//     const auto fx = remote_.StartFromCommandLine({textNames, displayNames, distanceNames},
//                                                  modules_.DisplayCount); // from SplitRemoteSpec
//     // -> tick/disable Check73 and Check75 as fx says, hide picsf2 when fx.HidePicsf2
//     if (auto error = remote_.StartResultServer("qrt701"))  // the executable's name
//         report *error (message box, or standard error in the console front end); run on
//
//     // EngineHooks::RemoteLinkStep (called by TimingEngine::Timer1Tick):
//     void Program::RemoteLinkStep(int link, LinkStep step) { remote_.TimerStep(link, step); }
//
//     // controls:
//     Check73 Click:  remote_.Check73Clicked(box.checked);
//     Check75 Click:  remote_.Check75Clicked(box.checked, modules_.DisplayCount);
//     Combo9 Click:   remote_.Combo9Clicked(modules_.DisplayCount, n); modules_.DisplayCount = n;
//     Text3/Text4:    remote_.SetTopic / SetItem(RemoteLink::Text, text)     (while visible)
//     Text5/Text6:    remote_.SetTopic / SetItem(RemoteLink::Display, text)
//     Command31 "...": Lblsrc1 = remote_.ChooseRemoteProgram(chosenFile)    (on OK only)
//     saving the settings: remote_.Address(RemoteLink::Text / Display)
//
//     // transfer items:
//     end of RefreshDisplay (after trans13/trans14 are set): remote_.DisplayRefreshed(ctx_.Trans);
//     after WriteResults and after each device byte:        remote_.ItemsChanged(ctx_.Trans);
//     (the engine writes trans12's plain split value after its last refresh of the split)
//
//     // exit ("X", and the end of the console front end), after the device port is closed:
//     remote_.EndLinks();
//
//     // RemoteHooks, in the program:
//     SetEntryText(t)         ctx_.Text1 = t; ctx_.Text1Colour = LightYellow; show Text1
//     SetRemoteDisplayText(t) modules_.RemoteDisplayText = t
//     SetRemoteDisplayActive  modules_.RemoteDisplayActive = a
//     RefreshDisplay          RefreshDisplay()
//     SetRemoteDistance(cm)   qrt::SetRemoteDistance(ctx_, speed_, cm); AfterSpeedChange()
//     ShowLinkStatus          lblremstat1 (Text) / lblremstat2 (Display): caption and colour
//     UntickSwitch            Check73 / Check75 shown unticked
//     EndProgramNow           leave the event loop at once: no question, no settings saved
//                             (EndLinks may still be called on the way out)

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Ports.h"
#include "engine/RunContext.h"
#include "remote/LinkTransport.h"
#include "remote/RemoteHooks.h"
#include "remote/ResultServer.h"

namespace qrt {

// The link values of the command line ("t=", "d=", "s="), already cut into their three names.
struct RemoteStartOptions {
    std::optional<LinkAddress> Text;
    std::optional<LinkAddress> Display;
    std::optional<LinkAddress> Distance;
};

// What the window shows after the command-line set-up.
struct RemoteStartEffects {
    bool Check73Ticked = false;
    bool Check73Disabled = false;
    bool Check75Ticked = false; // false also when "d=" was refused for fewer than two displays
    bool Check75Disabled = false;
    bool HidePicsf2 = false; // the manual distance choice gives way to the distance remote
};

// The action codes of the link procedures.
enum class LinkAction : int {
    LinkOff = 0,
    LinkSearch = 1,
    LinkConnect = 2,
    LinkActive = 3,
    LinkData = 4,
    LinkClosed = 5,
    LinkFailed = 6,
};

// Status texts of lblremstat1/lblremstat2.
inline constexpr std::string_view kStatusSearching = "suche";
inline constexpr std::string_view kStatusActive = "aktiv";
inline constexpr std::string_view kStatusClosed = "abbruch";
inline constexpr std::string_view kStatusError = "error";

class RemoteLinks final : private LinkEvents {
public:
    RemoteLinks(RunContext& ctx, LinkTransport& transport, RemoteHooks& hooks);
    ~RemoteLinks() override;
    RemoteLinks(const RemoteLinks&) = delete;
    RemoteLinks& operator=(const RemoteLinks&) = delete;

    // --- Link names (settings, the source boxes, Command31). A change takes effect at the next
    // connect; a running link is not touched.
    void SetAddress(RemoteLink link, LinkAddress address);
    void SetApplication(RemoteLink link, std::string_view app);
    void SetTopic(RemoteLink link, std::string_view topic);
    void SetItem(RemoteLink link, std::string_view item);
    const LinkAddress& Address(RemoteLink link) const;
    // Command31 "..." after the open dialog's OK: both application names (text and display) become
    // the chosen program's name, which is returned for Lblsrc1.
    std::string ChooseRemoteProgram(std::string_view chosenFile);

    // --- Switches
    // Check73 "Textzeilen Remote" clicked: ticked searches, unticked switches off.
    void Check73Clicked(bool ticked);
    // Check75 "Display Remote" clicked. Below two displays a tick is taken back at once
    // (UntickSwitch) and false returned; otherwise the tick stays and true is returned.
    bool Check75Clicked(bool ticked, int displayCount);
    // Combo9 "Displays:" clicked, before DisplayCount takes the new number (4 = "Exp"): an active
    // display remote restarts on a change to "Exp"; below two displays Check75 is unticked.
    void Combo9Clicked(int previousCount, int newCount);

    // --- Start-up: "t=" ticks Check73, "d=" Check75 (refused below two displays), both disabled;
    // "s=" starts the distance remote. With "t=" or "d=" given, the text remote's partner closing
    // ends the program.
    RemoteStartEffects StartFromCommandLine(const RemoteStartOptions& options, int displayCount);

    // --- Timer1: the engine counts the ticks of a searching link and calls this on the second
    // (connect) and the fifth (active).
    void TimerStep(int link, LinkStep step);

    // --- Result server
    // Serves topic "source" under the application name; a message when that fails.
    std::optional<std::string> StartResultServer(std::string_view application);
    // A write of one item (0..14): advised partners get it, changed or not.
    void WriteItem(int index, std::string_view value);
    // The items that differ from what partners were last sent go out.
    void ItemsChanged(const TransferItems& trans);
    // A display refresh wrote trans13 and trans14: those two go out in any case, the rest if changed.
    void DisplayRefreshed(const TransferItems& trans);

    // --- Exit: ends the text and display conversations (and the distance link and the server).
    // Nothing of the links runs afterwards.
    void EndLinks();

    // --- State, for views and tests
    bool RemoteDisplayActive() const { return remoteDisplayActive_; }
    bool SwitchTicked(RemoteLink link) const { return State(link).Ticked; }
    bool Searching(RemoteLink link) const;
    const std::string& StatusText(RemoteLink link) const { return State(link).Status; }
    const ResultServer& Items() const { return server_; }

    // The link procedures (TextRemoteLink, DisplayRemoteLink, DistanceRemoteLink). LinkData takes
    // the received value; the other actions ignore it.
    void Act(RemoteLink link, LinkAction action, std::string_view value = {});

private:
    struct LinkState {
        LinkAddress Address;
        std::string Caption; // the receiver's last value: only a change is a data event
        bool Opened = false; // the current conversation reached its item
        bool Ticked = false; // Check73 / Check75
        std::string Status;
    };

    // LinkEvents
    void OnLinkOpened(int link) override;
    void OnLinkData(int link, std::string_view value) override;
    void OnLinkUnreachable(int link) override;
    void OnLinkClosed(int link) override;
    void OnLinkError(int link) override;

    static int Index(RemoteLink link) { return static_cast<int>(link); }
    LinkState& State(RemoteLink link) { return links_[static_cast<std::size_t>(link)]; }
    const LinkState& State(RemoteLink link) const { return links_[static_cast<std::size_t>(link)]; }
    RemoteLinkPacing& Pacing(RemoteLink link) { return ctx_.RemoteLinks[static_cast<std::size_t>(link)]; }
    static std::optional<RemoteLink> FromIndex(int link);

    void ShowStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour);
    void SetDisplayActive(bool active);
    void Off(RemoteLink link);
    void Search(RemoteLink link);
    void Connect(RemoteLink link);
    void Active(RemoteLink link);
    void Closed(RemoteLink link);
    void Failed(RemoteLink link);
    void Data(RemoteLink link, std::string_view value);
    void UntickAndOff(RemoteLink link);

    RunContext& ctx_;
    LinkTransport& transport_;
    RemoteHooks& hooks_;
    std::array<LinkState, kRemoteLinkCount> links_{};
    bool remoteDisplayActive_ = false;
    bool endOnTextLinkClosed_ = false; // started with "t=" or "d="
    bool ended_ = false;               // EndLinks or EndProgramNow: nothing more happens
    bool serving_ = false;
    ResultServer server_;
};

} // namespace qrt
