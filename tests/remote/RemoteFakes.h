/*
 * Test doubles for the remote links. RecordingRemoteHooks keeps every effect RemoteLinks asks of
 * the program. FakeTransport stands in for the link transport: partners are keyed by application
 * name, and answers to opens are queued until Pump runs them, so a test decides when the event
 * loop turns. PacingHooks passes the engine's Timer1 steps to RemoteLinks and publishes
 * trans13/trans14 on each display refresh. LinksHarness wires one RunContext, engine and
 * RemoteLinks together. FakeTransport calls through its events pointer in queued answers, partner
 * writes and stops, so SetEvents must have been called before any of these reaches an open
 * conversation.
 */
#pragma once
// Recorders for the remote links: the effects on the program, a transport whose partners are
// scripted by the test, and the engine that paces the links on Timer1.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "display/TimeDisplay.h"
#include "engine/NullPorts.h"
#include "remote/RemoteLinks.h"

namespace qrt::test_remote {

using test_engine::NullHooks;
using test_engine::NullLine;
using test_engine::NullPump;

// One ShowLinkStatus call. The defaulted == lets tests compare whole sequences of changes; an
// empty Tint is the uncoloured label a switched-off link shows.
struct StatusChange {
    RemoteLink Link;
    std::string Text;
    std::optional<Colour> Tint;
    bool operator==(const StatusChange&) const = default;
};

struct RecordingRemoteHooks : RemoteHooks {
    std::vector<std::string> entries; // every SetEntryText
    std::vector<std::string> displayTexts;
    bool displayActive = false;
    int refreshes = 0;
    std::vector<std::int64_t> distances;
    std::vector<StatusChange> statuses;
    std::vector<RemoteLink> unticks;
    int endCalls = 0;

    void SetEntryText(std::string_view text) override { entries.emplace_back(text); }
    void SetRemoteDisplayText(std::string_view text) override { displayTexts.emplace_back(text); }
    void SetRemoteDisplayActive(bool active) override { displayActive = active; }
    void RefreshDisplay() override { ++refreshes; }
    void SetRemoteDistance(std::int64_t centimetres) override { distances.push_back(centimetres); }
    // Each call is kept in order, so a test can check the exact sequence of texts and colours,
    // repeats included.
    void ShowLinkStatus(RemoteLink link, std::string_view text, std::optional<Colour> colour) override {
        statuses.push_back({link, std::string(text), colour});
    }
    void UntickSwitch(RemoteLink link) override { unticks.push_back(link); }
    void EndProgramNow() override { ++endCalls; }

    // The status texts one label showed, in order.
    std::vector<std::string> StatusTexts(RemoteLink link) const {
        std::vector<std::string> texts;
        for (const auto& s : statuses)
            if (s.Link == link)
                texts.push_back(s.Text);
        return texts;
    }
    // Gives an empty string both when the label never changed and when it was last blanked.
    std::string LastStatus(RemoteLink link) const {
        const auto texts = StatusTexts(link);
        return texts.empty() ? std::string() : texts.back();
    }
};

// A transport whose partners run or not as the test says. Opens to a running partner are answered
// when the test pumps the "event loop"; a partner may be told to never answer.
struct FakeTransport : LinkTransport {
    // Topic and Item must equal the opened address, or the queued answer becomes a link error.
    // With Answers false, Open still succeeds but queues nothing, so the conversation stays open
    // and silent.
    struct Partner {
        std::string Topic;
        std::string Item;
        std::string Value;
        bool Answers = true;
    };
    // Open means a conversation exists; Opened means the partner has answered it. Generation goes
    // up on every open, close and partner stop, so an answer queued for an older open is dropped.
    struct Conversation {
        bool Open = false;
        bool Opened = false;
        LinkAddress Address;
        int Generation = 0;
    };

    LinkEvents* events = nullptr;
    std::map<std::string, Partner> partners; // running partners by application
    // Every Open call in order, refused ones included; OpenCount counts connect attempts from
    // this.
    std::vector<std::pair<int, LinkAddress>> opens;
    std::vector<int> closes;
    std::array<Conversation, kRemoteLinkCount> links{};
    // Answers queued by Open, run only by Pump.
    std::deque<std::function<void()>> pending;

    // Points at the ItemSource passed to Serve, without owning it. StopServing sets it back to
    // null.
    const ItemSource* served = nullptr;
    std::string servedApp;
    // When set, Serve returns this message and records nothing.
    std::optional<std::string> serveError;
    // Every ItemWritten call, duplicates included.
    std::vector<std::pair<std::string, std::string>> published;
    int stops = 0;

    void SetEvents(LinkEvents* e) override { events = e; }

    // Returns false and leaves the conversation untouched when no partner runs under address.App.
    // Example: at generation 2 an open makes it 3 and the queued answer captures 3; a Close before
    // Pump raises it to 4, so that answer returns without doing anything.
    bool Open(int link, const LinkAddress& address) override {
        opens.emplace_back(link, address);
        auto it = partners.find(address.App);
        if (it == partners.end())
            return false;
        auto& c = links[static_cast<std::size_t>(link)];
        c = Conversation{true, false, address, c.Generation + 1};
        if (!it->second.Answers)
            return true;
        const int generation = c.Generation;
        // Checked when Pump runs, not at open time: a partner that is gone by then gives
        // OnLinkUnreachable, and a topic or item mismatch gives OnLinkError.
        pending.push_back([this, link, generation] {
            auto& conv = links[static_cast<std::size_t>(link)];
            if (!conv.Open || conv.Generation != generation)
                return;
            auto p = partners.find(conv.Address.App);
            if (p == partners.end()) {
                conv.Open = false;
                events->OnLinkUnreachable(link);
                return;
            }
            if (p->second.Topic != conv.Address.Topic || p->second.Item != conv.Address.Item) {
                conv.Open = false;
                events->OnLinkError(link);
                return;
            }
            conv.Opened = true;
            events->OnLinkOpened(link);
            // OnLinkOpened may close or reopen the link, so the first value goes out only if this
            // is still the same open conversation.
            if (conv.Open && conv.Generation == generation)
                events->OnLinkData(link, p->second.Value);
        });
        return true;
    }
    // Raises no event. The generation bump cancels any answer still queued for this link.
    void Close(int link) override {
        closes.push_back(link);
        auto& c = links[static_cast<std::size_t>(link)];
        c.Open = false;
        c.Opened = false;
        ++c.Generation;
    }
    std::optional<std::string> Serve(std::string_view application, const ItemSource& items) override {
        if (serveError)
            return serveError;
        served = &items;
        servedApp = std::string(application);
        return std::nullopt;
    }
    void ItemWritten(std::string_view item, std::string_view value) override {
        published.emplace_back(std::string(item), std::string(value));
    }
    void StopServing() override {
        ++stops;
        served = nullptr;
    }

    // The event loop runs: answers to opens go out.
    void Pump() {
        while (!pending.empty()) {
            auto f = std::move(pending.front());
            pending.pop_front();
            f();
        }
    }

    // --- What partners do
    void StartPartner(const std::string& app, Partner partner) { partners[app] = std::move(partner); }
    // The stored value becomes the answer to later opens. It is delivered now only to
    // conversations that were already answered; one still waiting for its answer gets nothing.
    void PartnerWrites(const std::string& app, const std::string& value) {
        partners[app].Value = value;
        for (int link = 0; link < kRemoteLinkCount; ++link) {
            auto& c = links[static_cast<std::size_t>(link)];
            if (c.Open && c.Opened && c.Address.App == app)
                events->OnLinkData(link, value);
        }
    }
    // The partner program ends: its conversations close.
    void StopPartner(const std::string& app) {
        // The partner is erased first, so answers still queued for it turn into OnLinkUnreachable.
        // A conversation that was answered gets OnLinkClosed; one still waiting gets
        // OnLinkUnreachable.
        partners.erase(app);
        for (int link = 0; link < kRemoteLinkCount; ++link) {
            auto& c = links[static_cast<std::size_t>(link)];
            if (!c.Open || c.Address.App != app)
                continue;
            const bool opened = c.Opened;
            c = Conversation{false, false, {}, c.Generation + 1};
            if (opened)
                events->OnLinkClosed(link);
            else
                events->OnLinkUnreachable(link);
        }
    }
    bool IsOpen(RemoteLink link) const { return links[static_cast<std::size_t>(link)].Open; }
    // Counts refused opens too, which is how tests count connects while a partner is missing.
    int OpenCount(RemoteLink link) const {
        int n = 0;
        for (const auto& [l, a] : opens)
            n += l == static_cast<int>(link) ? 1 : 0;
        return n;
    }
};

// The engine's Timer1 paces the links; its refresh writes trans13/trans14 as the program's does.
struct PacingHooks : NullHooks {
    // Set by LinksHarness; it stays null until then.
    RemoteLinks* links = nullptr;
    void RemoteLinkStep(int link, LinkStep step) override { links->TimerStep(link, step); }
    // Copies the engine's last shown trans13 and trans14 into the items before handing the whole
    // set to RemoteLinks, so every refresh publishes both.
    void RefreshDisplay() override {
        NullHooks::RefreshDisplay();
        ctx->Trans[13] = std::string(last.Trans13);
        ctx->Trans[14] = std::string(last.Trans14Text());
        links->DisplayRefreshed(ctx->Trans);
    }
};

// The remote links of a program on a given transport, with the engine that paces them.
struct LinksHarness {
    RunContext ctx;
    NullLine line;
    NullPump pump;
    PacingHooks engineHooks;
    // Declared after ctx, line, pump and engineHooks, because members are built in declaration
    // order and the engine is built from them.
    TimingEngine engine{ctx, line, pump, engineHooks};
    RecordingRemoteHooks hooks;
    RemoteLinks links;

    // Points the pacing hooks at this harness before any tick and starts in RunState::Nul, where a
    // remote display text refreshes at once.
    explicit LinksHarness(LinkTransport& transport) : links(ctx, transport, hooks) {
        engineHooks.ctx = &ctx;
        engineHooks.links = &links;
        ctx.RunState = RunState::Nul;
    }
    // Does not pump the transport; the test fixture's Tick does that after each tick.
    void Tick() { engine.Timer1Tick(); }
};

} // namespace qrt::test_remote
