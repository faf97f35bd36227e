// The journal reader takes any file: no crash, every record it accepts can be written again and
// read back as the same record, and a recorded result always gives an export record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "journal/JournalCsv.h"
#include "journal/JournalReader.h"

namespace {
void Require(bool ok) {
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const qrt::JournalReadResult read = qrt::ParseJournalText(text);
    for (const auto& record : read.Records) {
        const std::string line = qrt::FormatJournalLine(record);
        Require(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n");
        const auto again = qrt::ParseJournalLine(std::string_view(line).substr(0, line.size() - 2));
        Require(again.has_value());
        Require(qrt::FormatJournalLine(*again) == line);
        if (qrt::IsResult(record))
            Require(qrt::RecoveredExportRecord(record).has_value());
    }
    return 0;
}
