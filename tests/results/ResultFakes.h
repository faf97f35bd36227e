#pragma once
// Recorders for the result output's ports, a dispatch and export sinks the test steers, and a
// temporary folder per test.

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "results/ExportWriter.h"
#include "results/ResultPorts.h"
#include "ports/UiDispatch.h"
#include "results/UnsavedWarnings.h"

namespace qrt::test_results {

struct ClipboardRecorder final : Clipboard {
    std::vector<std::string> Calls; // "clear" or "set:<text>"
    std::string Text;
    void Clear() override {
        Calls.push_back("clear");
        Text.clear();
    }
    void SetText(std::string_view text) override {
        Calls.push_back("set:" + std::string(text));
        Text = text;
    }
};

struct FixedClock final : ResultClock {
    LocalDateTime At;
    LocalDateTime Now() override { return At; }
};

struct MessageRecorder final : MessageSink {
    struct Shown {
        std::string Text;
        std::string Title;
    };
    std::vector<Shown> Messages;
    void ShowMessage(std::string_view text, std::string_view title) override {
        Messages.push_back({std::string(text), std::string(title)});
    }
};

// Answers each question with the next scripted code; an optional action runs while the question
// is on screen (the program keeps running then).
struct ScriptedPanel final : WarningPanel {
    std::vector<std::string> Answers;
    std::vector<std::string> Asked;
    std::vector<std::pair<bool, bool>> TicksShown;
    std::function<void()> WhileOpen;
    std::string Ask(int kind) override {
        Asked.emplace_back(QuestionText(kind));
        if (WhileOpen)
            WhileOpen();
        if (Asked.size() > Answers.size())
            return "";
        return Answers[Asked.size() - 1];
    }
    void ShowWarningTicks(bool check74, bool check76) override { TicksShown.emplace_back(check74, check76); }
};

struct ViewRecorder final : ResultView {
    int SavedShown = 0;
    void ShowResultSaved() override { ++SavedShown; }
};

// Keeps what other threads post until the test runs it on its own thread.
class ManualDispatch final : public UiDispatch {
public:
    void Post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
        ++postedCount_;
        changed_.notify_all();
    }
    // Runs what has been posted so far, in order; returns how many.
    std::size_t RunPosted() {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            work.swap(posted_);
        }
        for (auto& w : work)
            w();
        return work.size();
    }
    // Blocks until `count` posts have arrived in all.
    void WaitForPosts(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return postedCount_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void()>> posted_;
    std::size_t postedCount_ = 0;
};

// Hands records to the file system. Once held, it keeps each record back until the test releases
// it, as a slow disk does in fsync. Records the order of the paths it was given.
class GateSink final : public ExportSink {
public:
    AppendOutcome Append(const std::string& path, std::string_view header, std::string_view record) override {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !held_ || released_ > 0; });
        if (held_)
            --released_;
        Paths.push_back(path);
        lock.unlock();
        return file_.Append(path, header, record);
    }
    // From now on every record waits for a Release.
    void Hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    // Lets `count` more records through.
    void Release(int count = 1) {
        std::lock_guard lock(mutex_);
        released_ += count;
        changed_.notify_all();
    }
    // Lets every record through from now on.
    void Open() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Blocks until `count` records have reached the sink in all.
    void WaitUntilEntered(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= count; });
    }
    std::vector<std::string> Paths; // read only after the records are done

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int entered_ = 0;
    int released_ = 0;
    FileExportSink file_;
};

// Holds every record until freed, as an open() on a network mount that stopped answering does.
// A writer that gives up leaves its thread inside Append: keep the sink alive (static) until freed.
class StuckSink final : public ExportSink {
public:
    AppendOutcome Append(const std::string&, std::string_view, std::string_view) override {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return freed_; });
        return {true, {}};
    }
    // Blocks until `count` records have reached the sink in all.
    void WaitUntilEntered(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return entered_ >= count; });
    }
    // The file system answers again: the held record returns, later ones pass at once.
    void Free() {
        std::lock_guard lock(mutex_);
        freed_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    bool freed_ = false;
};

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrt701-results-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace qrt::test_results
