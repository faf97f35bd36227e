#pragma once
// The remote links: the text remote ("Textzeilen Remote", Check73), the display remote ("Display
// Remote", Check75), the distance remote of "s=", their names in PicB and their status labels, and
// the result server that offers trans0..trans14 to other programs. The server follows the live
// feed: the run-phase items at every full refresh, the result items whenever they may have changed.
// The links' effects on the run (a new name text, the display text, a distance) go to the run
// context, the display modules' settings and the program.

#include <cstdint>
#include <optional>
#include <string>

#include "app/FormState.h"
#include "app/ProgramActions.h"
#include "display/ModuleContent.h"
#include "feed/LiveFeed.h"
#include "remote/RemoteHooks.h"
#include "remote/RemoteLinks.h"

namespace qrt {

class RemoteController final : private RemoteHooks, private LiveFeedObserver {
public:
    RemoteController(RunContext& ctx, FormState& form, ModuleSettings& modules, LinkTransport& transport,
                     LiveFeed& feed, ProgramActions& program);
    ~RemoteController() override;
    RemoteController(const RemoteController&) = delete;
    RemoteController& operator=(const RemoteController&) = delete;

    const RemoteLinks& Links() const { return remote_; }

    // The stored names and the command-line links at start-up, then the result server under the
    // application name; a message when it cannot serve.
    void Start(const RemoteStartOptions& options, const std::string& application);
    // Text3..Text6 (index 0..3): topic and item of the text and the display remote. A running link
    // keeps its names until its next connect.
    void EditName(int index, const std::string& text);
    // Command31 "...": the chosen program names both remote applications (nothing on cancel).
    void ChooseProgram(const std::optional<std::string>& chosenFile);
    void Check73Clicked(bool checked);
    // The display remote needs at least two displays; false when the tick is taken back.
    bool Check75Clicked(bool checked);
    // Combo9 "Displays:": the new number of display modules (unticks Check75 below two).
    void DisplayCountChosen(int count);
    void TimerStep(int link, LinkStep step) { remote_.TimerStep(link, step); }
    void End() { remote_.EndLinks(); }

private:
    // RemoteHooks
    void SetEntryText(std::string_view text) override;
    void SetRemoteDisplayText(std::string_view text) override;
    void SetRemoteDisplayActive(bool active) override;
    void RefreshDisplay() override { program_.RefreshDisplay(); }
    void SetRemoteDistance(std::int64_t centimetres) override { program_.SetDistanceFromRemote(centimetres); }
    void ShowLinkStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour) override;
    void UntickSwitch(RemoteLink link) override;
    void EndProgramNow() override { program_.EndProgram(0); }

    // LiveFeedObserver
    void OnRefresh(const FeedRefresh& refresh) override;
    void OnTransferItems(const std::array<std::string, kTransCount>& items) override;

    RunContext& ctx_;
    FormState& form_;
    ModuleSettings& modules_;
    LiveFeed& feed_;
    ProgramActions& program_;
    RemoteLinks remote_;
};

} // namespace qrt
