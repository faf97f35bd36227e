#pragma once
// Recorders for the result output's ports and a temporary folder per test.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "results/ResultPorts.h"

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
    std::string Ask(std::string_view question) override {
        Asked.emplace_back(question);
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
