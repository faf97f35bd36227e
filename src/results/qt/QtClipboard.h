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

// The user's documents folder followed by "QRT701", the first-start default of ExportFolder.
std::string DocumentsExportFolder();

} // namespace qrt
