#include "mqtt/JournalResults.h"

#include <charconv>
#include <cstdio>

#include "journal/JournalFiles.h"
#include "journal/JournalReader.h"

namespace qrt::mqtt {

namespace {

std::int32_t FieldNumber(const std::string& text) {
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

FeedResult FromRecord(const JournalRecord& record) {
    FeedResult r;
    r.Kind = FeedResultKind::Saved;
    r.Saved = true;
    r.Time = record.Time;
    r.Fields = record.Fields;
    r.EndTime = FieldNumber(record.Fields[kFieldEndTime]);
    // Splits after the last recorded one are zero in the record.
    int count = 0;
    for (int i = 0; i < kFieldEndTime; ++i)
        if (FieldNumber(record.Fields[static_cast<std::size_t>(i)]) != 0)
            count = i + 1;
    for (int i = 0; i < count; ++i)
        r.Splits.push_back(FieldNumber(record.Fields[static_cast<std::size_t>(i)]));
    std::string text = record.Fields[kFieldText];
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    r.Text = text;
    r.Speed = FieldNumber(record.Fields[kFieldSpeed]);
    r.SpeedShown = r.Speed != 0;
    r.Points = FieldNumber(record.Fields[kFieldPoints]) / 100;
    r.PointsShown = r.Points != 0;
    return r;
}

} // namespace

std::string ContentIdPrefix(const ResultFields& fields) {
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& f : fields) {
        for (const char c : f) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        h ^= 0x1f; // the field boundary
        h *= 1099511628211ull;
    }
    char buf[24];
    std::snprintf(buf, sizeof buf, "f%016llx-", static_cast<unsigned long long>(h));
    return buf;
}

std::string ContentId(const ResultFields& fields, std::size_t occurrence) {
    return ContentIdPrefix(fields) + std::to_string(occurrence);
}

std::vector<JournalSavedResult> SavedResults(const std::vector<JournalRecord>& records) {
    // A result is saved once an export record says it was written (or, in files from before the
    // export records, when the result record itself says so); it is named by its record's id.
    ExportLedger ledger;
    for (const auto& record : records)
        ledger.Add(record);
    std::vector<JournalSavedResult> out;
    for (const auto& record : records) {
        if (!IsResult(record) || ledger.For(record).WrittenTo.empty())
            continue;
        out.push_back(JournalSavedResult{RecordId(record), FromRecord(record)});
    }
    return out;
}

std::vector<JournalSavedResult> SavedResultsInJournal(std::string_view folder, const JournalTime& day) {
    const JournalReadResult read = ReadJournalFile(JournalPathFor(folder, day));
    return SavedResults(read.Records);
}

} // namespace qrt::mqtt
