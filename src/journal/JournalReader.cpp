/*
 * Turns journal text into records for the view and for recovering results. ParseJournalText is the
 * one parser: ReadJournalFile feeds it a whole file, ReadJournalSnapshot feeds it a file cut at
 * the writer's committed size and then appends the writer's pending records, and ReadJournalDay
 * reverses a file's records to newest first. ExportLedger gathers export records by the result id
 * they name, so a result record can later be matched to the files that took it. The Recovered
 * functions rebuild a result's export record from its fields and time stamp.
 */
#include "journal/JournalReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

#include "journal/JournalCsv.h"
#include "journal/JournalFiles.h"

namespace qrt {

// A text that ends in a line end has no torn tail, and an empty text gives no records and nothing
// skipped.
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
        // Lines ended by "\r\n" lose the '\r' here, so a line parses the same with either line
        // end.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Header lines are skipped wherever they stand, not only at the top.
        if (line.empty() || IsJournalHeader(line))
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
    // On this path Missing and Error keep their defaults, because ParseJournalText builds a fresh
    // result.
    return ParseJournalText(text);
}

std::size_t PendingAlreadyInFile(const std::vector<JournalRecord>& fileRecords,
                                 const std::vector<JournalRecord>& pending) {
    // The file can only end in a run of the pending records that starts with the first of them.
    const std::size_t n = fileRecords.size();
    const std::size_t most = std::min(n, pending.size());
    // The longest overlap is tried first, so the most pending records count as already written.
    // Example: the file ends A B C and pending is B C D; k=3 fails at A, k=2 matches B C, so 2 is
    // returned and only D gets added.
    for (std::size_t k = most; k > 0; --k) {
        if (!(fileRecords[n - k] == pending[0]))
            continue;
        bool all = true;
        for (std::size_t i = 1; i < k && all; ++i)
            all = fileRecords[n - k + i] == pending[i];
        if (all)
            return k;
    }
    return 0;
}

JournalReadResult ReadJournalSnapshot(const JournalSnapshot& snapshot, bool ignoredOnly) {
    JournalReadResult out;
    // O_NONBLOCK and O_NOCTTY keep a pipe or device at the path from blocking the read or becoming
    // the controlling terminal.
    const int fd = ::open(snapshot.Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno != ENOENT) {
        out.Error = std::strerror(errno);
        return out;
    }
    if (fd >= 0) {
        std::string text;
        char buf[65536];
        for (;;) {
            std::size_t want = sizeof buf;
            // With a limit, reading stops at the byte count the writer reported as durable, so
            // lines appended meanwhile are not read. Once the limit is reached, want is 0 and the
            // loop ends.
            if (snapshot.Limit)
                want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *snapshot.Limit - text.size()));
            if (want == 0)
                break;
            const ssize_t n = ::read(fd, buf, want);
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
        out = ParseJournalText(text);
    } else {
        // With no file, Missing is set only when there are also no pending records, since pending
        // records still give rows.
        out.Missing = snapshot.Pending.empty();
    }
    // Records of a normalised line compare equal to those read back from the file.
    std::vector<JournalRecord> pending;
    pending.reserve(snapshot.Pending.size());
    for (const JournalRecord& r : snapshot.Pending) {
        const std::string line = FormatJournalLine(r);
        // The substr drops the line's last two characters, its line end, before parsing it back. A
        // pending record whose line does not parse back is left out.
        if (auto back = ParseJournalLine(std::string_view(line).substr(0, line.size() - 2)))
            pending.push_back(std::move(*back));
    }
    // With a limit, the file is read only up to what the writer had committed, and that ends where
    // its pending records begin, so no overlap is looked for.
    const std::size_t skip = snapshot.Limit ? 0 : PendingAlreadyInFile(out.Records, pending);
    out.Records.insert(out.Records.end(), std::make_move_iterator(pending.begin() + static_cast<long>(skip)),
                       std::make_move_iterator(pending.end()));
    // The filter runs only after the overlap check, because that check needs every record to line
    // up the file's end with the pending ones.
    if (ignoredOnly)
        std::erase_if(out.Records, [](const JournalRecord& r) { return !IsIgnored(r); });
    return out;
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

bool IsExport(const JournalRecord& record) {
    return record.Event == JournalKindText(JournalKind::Export);
}

void ExportLedger::Add(const JournalRecord& record) {
    if (!IsExport(record) || record.Result.empty())
        return;
    // operator[] creates an entry even for an export record with another outcome, so such a result
    // gets an entry with no file and no failure, and For then does not use the Saved fallback.
    Entry& e = entries_[record.Result];
    if (record.Outcome == kOutcomeWritten) {
        if (std::find(e.WrittenTo.begin(), e.WrittenTo.end(), record.Detail) == e.WrittenTo.end())
            e.WrittenTo.push_back(record.Detail);
    } else if (record.Outcome == kOutcomeFailed) {
        e.Failed = true;
    }
}

ExportLedger::Entry ExportLedger::For(const JournalRecord& result) const {
    // Export records name a result by its time stamp, so the lookup uses the result's Time.
    const auto it = entries_.find(RecordId(result));
    if (it != entries_.end())
        return it->second;
    Entry e;
    // With no export records, a result saved as "yes" gets one empty file name, which means
    // written to an unknown file; any other result gets an empty entry.
    if (result.Saved == kSavedYes)
        e.WrittenTo.emplace_back();
    return e;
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
    // The milliseconds and the UTC offset are dropped.
    return LocalDateTime{t->Year, t->Month, t->Day, t->Hour, t->Minute, t->Second};
}

// The record is stamped with its own time. The result is nothing when that time does not parse or
// the record is not a result.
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
