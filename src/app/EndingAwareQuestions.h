#pragma once
// The question panel as the result output sees it: a question that returns because the program is
// ending was not answered, so it counts as "no" and nothing is written or reset behind it.

#include <functional>
#include <string>

#include "results/ResultPorts.h"

namespace qrt {

class EndingAwareQuestions final : public WarningPanel {
public:
    EndingAwareQuestions(WarningPanel& panel, const bool& ending) : panel_(panel), ending_(ending) {}
    std::string Ask(int kind) override {
        if (BeforeAsking)
            BeforeAsking();
        std::string answer = panel_.Ask(kind);
        return ending_ ? std::string("nn") : answer;
    }
    void ShowWarningTicks(bool check74, bool check76) override {
        panel_.ShowWarningTicks(check74, check76);
        if (TicksChanged)
            TicksChanged(check74, check76);
    }
    std::function<void(bool, bool)> TicksChanged;
    // Runs when the question opens, before the panel waits for its answer.
    std::function<void()> BeforeAsking;

private:
    WarningPanel& panel_;
    const bool& ending_;
};

} // namespace qrt
