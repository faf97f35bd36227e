#pragma once
// Fakes for the journal tests: a sink that keeps the engine's events, a poster and a message box
// that record what reaches them, a temporary folder, and an engine whose result updates are
// journaled the way the program journals them.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/EngineHarness.h"
#include "journal/JournalWriter.h"
#include "results/ResultFields.h"

namespace qrt::journaltest {

struct RecordingSink : JournalSink {
    std::vector<JournalEvent> events;
    void Record(const JournalEvent& event) override { events.push_back(event); }
};

// Keeps posted tasks until the test runs them, as the UI thread would later.
struct FakePoster : UiPoster {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
    void Post(std::function<void()> task) override {
        std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return tasks.size();
    }
    void RunAll() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            now.swap(tasks);
        }
        for (auto& t : now)
            t();
    }
};

struct FakeMessages : MessageSink {
    std::vector<std::string> texts;
    void ShowMessage(std::string_view text, std::string_view) override { texts.emplace_back(text); }
};

// Collects the writer's lines for standard error (from its thread).
struct ErrorLines {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::function<void(std::string_view)> Sink() {
        return [this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        };
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return lines.size();
    }
};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrt-journal-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string Sub(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Result updates in "fin" go to the journal, as the program wires them.
struct JournalingHooks : test_engine::RecordingHooks {
    TimingEngine* engine = nullptr;
    std::vector<ResultFields> written; // fields of every result update
    void WriteResults(int mode) override {
        RecordingHooks::WriteResults(mode);
        const ResultFields fields = BuildResultFields(*ctx);
        written.push_back(fields);
        if (ctx->RunState == RunState::Fin)
            engine->JournalResult(fields, ctx->ResultSaved);
    }
};

struct JournalHarness {
    RunContext ctx;
    test_engine::FakeLine line;
    test_engine::FakePump pump;
    JournalingHooks hooks;
    TimingEngine engine{ctx, line, pump, hooks};

    explicit JournalHarness(JournalSink* sink) {
        hooks.ctx = &ctx;
        hooks.engine = &engine;
        ctx.RunState = RunState::Nul;
        ctx.DeviceConnected = true;
        engine.SetJournal(sink);
    }
    void Feed(std::initializer_list<int> bytes) {
        for (int b : bytes)
            engine.HandleDeviceByte(static_cast<std::uint8_t>(b));
    }
    void Tick(int t) { Feed({248, t}); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Tick(ctx.LastTickValue >= 90 ? 0 : ctx.LastTickValue + 10);
    }
    // The data byte of a barrier impulse `hundredths` after the last tick.
    int After(int hundredths) const { return ctx.LastTickValue + hundredths; }
    void Roles(Barrier b, bool start, bool stop, bool split) {
        ctx.BarrierRoles[static_cast<std::size_t>(b)] = {start, stop, split};
        engine.ToggleBarrierRole(b, kRoleRepaint);
    }
};

// Polls `done` until it holds or `seconds` pass.
inline bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace qrt::journaltest
