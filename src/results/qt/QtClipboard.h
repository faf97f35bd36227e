#pragma once
// The clipboard port over the application's QClipboard. Needs a QGuiApplication (or QApplication)
// alive for as long as it is used.

#include <string>
#include <string_view>

#include "results/ResultPorts.h"

namespace qrt {

class QtClipboard final : public Clipboard {
public:
    void Clear() override;
    void SetText(std::string_view text) override;
};

} // namespace qrt
