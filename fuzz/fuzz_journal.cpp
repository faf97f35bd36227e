// The journal reader takes any file: no crash, every record it accepts can be written again and
// read back as the same record, and a recorded result always gives an export record. The view's
// index, reading the same file from its end, finds the same records in the opposite order.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include "journal/JournalCsv.h"
#include "journal/JournalIndex.h"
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

    const int fd = ::memfd_create("journal", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    qrt::JournalRows rows;
    std::atomic<bool> cancelled{false};
    qrt::IndexJournal(qrt::JournalSnapshot{"/proc/self/fd/" + std::to_string(fd), std::nullopt, {}}, false,
                      cancelled, [&](qrt::JournalIndexBatch batch) { rows.Apply(std::move(batch)); });
    ::close(fd);
    Require(rows.Done());
    Require(rows.Count() == read.Records.size());
    Require(rows.SkippedLines() == read.SkippedLines);
    for (std::size_t i = 0; i < rows.Count(); ++i)
        Require(rows.Record(i) == read.Records[read.Records.size() - 1 - i]);
    return 0;
}
