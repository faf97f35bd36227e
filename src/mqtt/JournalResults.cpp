#include "mqtt/JournalResults.h"

#include <charconv>
#include <cstdio>
#include <map>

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
    std::vector<JournalSavedResult> out;
    std::map<std::string, std::size_t> seen;
    for (const auto& record : records) {
        if (!IsResult(record) || record.Saved != kSavedYes)
            continue;
        const std::string prefix = ContentIdPrefix(record.Fields);
        out.push_back(JournalSavedResult{prefix + std::to_string(++seen[prefix]), FromRecord(record)});
    }
    return out;
}

std::vector<JournalSavedResult> SavedResultsInJournal(std::string_view folder, const JournalTime& day) {
    const JournalReadResult read = ReadJournalFile(JournalPathFor(folder, day));
    return SavedResults(read.Records);
}

} // namespace qrt::mqtt
