#include "journal/JournalReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "journal/JournalCsv.h"
#include "journal/JournalFiles.h"

namespace qrt {

JournalReadResult ParseJournalText(std::string_view text) {
    JournalReadResult out;
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // No line end: the write of this line was cut off.
            out.TornTail = true;
            ++out.SkippedLines;
            break;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line == kJournalHeader)
            continue;
        if (auto record = ParseJournalLine(line))
            out.Records.push_back(std::move(*record));
        else
            ++out.SkippedLines;
    }
    return out;
}

JournalReadResult ReadJournalFile(const std::string& path) {
    JournalReadResult out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            out.Missing = true;
        else
            out.Error = std::strerror(errno);
        return out;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.Error = std::strerror(errno);
            ::close(fd);
            return out;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ParseJournalText(text);
}

JournalReadResult ReadJournalDay(std::string_view folder, const JournalTime& day, bool ignoredOnly) {
    JournalReadResult out = ReadJournalFile(JournalPathFor(folder, day));
    if (ignoredOnly)
        std::erase_if(out.Records, [](const JournalRecord& r) { return !IsIgnored(r); });
    std::reverse(out.Records.begin(), out.Records.end());
    return out;
}

bool IsIgnored(const JournalRecord& record) {
    return record.Outcome == kOutcomeIgnored;
}

bool IsResult(const JournalRecord& record) {
    return record.Event == JournalKindText(JournalKind::Result);
}

std::optional<ResultFields> RecoveredFields(const JournalRecord& record) {
    if (!IsResult(record))
        return std::nullopt;
    return record.Fields;
}

std::optional<LocalDateTime> RecordDateTime(const JournalRecord& record) {
    const auto t = ParseJournalTime(record.Time);
    if (!t)
        return std::nullopt;
    return LocalDateTime{t->Year, t->Month, t->Day, t->Hour, t->Minute, t->Second};
}

std::optional<std::string> RecoveredExportRecord(const JournalRecord& record) {
    const auto at = RecordDateTime(record);
    if (!at)
        return std::nullopt;
    return RecoveredExportRecord(record, *at);
}

std::optional<std::string> RecoveredExportRecord(const JournalRecord& record, const LocalDateTime& at) {
    const auto fields = RecoveredFields(record);
    if (!fields)
        return std::nullopt;
    return BuildExportRecord(*fields, at);
}

} // namespace qrt
