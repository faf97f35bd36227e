/*
 * Turns journal records into feed results and merges them with live results for one day.
 * JournalResults walks the records in order and keeps one result per finish, with later entries
 * replacing earlier ones until the run leaves the finished state. MergeDayResults then lists the
 * day's live results followed by its earlier journal results, each newest first, with times
 * compared in UTC milliseconds.
 */
#include "web/DayResults.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "journal/JournalRecord.h"

namespace qrt::web {

namespace {

std::int32_t FieldValue(const std::string& field) {
    std::int64_t value = 0;
    // A field that does not start with a digit or minus sign leaves value at 0. Values beyond the
    // int32 range are clamped, so 3000000000 becomes INT32_MAX.
    std::from_chars(field.data(), field.data() + field.size(), value);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string Hundredths(std::int32_t value) {
    char buf[32];
    // The value is negated in 64 bits so INT32_MIN has a positive counterpart. For example, -1234
    // prints as -12.34 and 5 as 0.05.
    const std::int64_t v = value < 0 ? -static_cast<std::int64_t>(value) : value;
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", value < 0 ? "-" : "", static_cast<long long>(v / 100),
                  static_cast<long long>(v % 100));
    return buf;
}

FeedResult FromRecord(const JournalRecord& record, int timeFormat) {
    FeedResult r;
    r.Saved = record.Saved == kSavedYes;
    r.Kind = r.Saved ? FeedResultKind::Saved : FeedResultKind::Updated;
    r.Time = record.Time;
    r.Fields = record.Fields;
    r.Text = Trimmed(record.Fields[kFieldText]);
    r.EndTime = FieldValue(record.Fields[kFieldEndTime]);
    // splits ends up one past the last non-zero field before the end time. Fields 120, 0, 345, 0
    // give three splits: 120, 0 and 345.
    int splits = 0;
    for (int i = 0; i < kFieldEndTime; ++i)
        if (FieldValue(record.Fields[static_cast<std::size_t>(i)]) != 0)
            splits = i + 1;
    for (int i = 0; i < splits; ++i)
        r.Splits.push_back(FieldValue(record.Fields[static_cast<std::size_t>(i)]));
    r.TimeFormat = timeFormat;
    r.Speed = FieldValue(record.Fields[kFieldSpeed]);
    r.SpeedShown = r.Speed != 0;
    if (r.SpeedShown)
        r.SpeedText = Hundredths(r.Speed); // the journal does not keep the unit
    const std::int32_t points = FieldValue(record.Fields[kFieldPoints]);
    r.PointsShown = points != 0;
    // Points are kept in hundredths and truncated. PointsShown follows the raw value, so a raw 50
    // shows as 0 points.
    r.Points = points / 100;
    return r;
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March so that the leap day ends them. For 1970-01-01: era 4, year of
    // era 369, day of year 306, day of era 135080, and 4 x 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool OfDay(const FeedResult& r, std::string_view day) {
    return std::string_view(r.Time).substr(0, 10) == day;
}

} // namespace

std::vector<FeedResult> JournalResults(const JournalReadResult& journal, int timeFormat) {
    std::vector<FeedResult> results;
    bool open = false; // the last entry belongs to a finish that has not been left yet
    for (const JournalRecord& record : journal.Records) {
        if (IsResult(record)) {
            // While a finish is open, a newer result entry replaces the last one instead of adding
            // another.
            if (open)
                results.back() = FromRecord(record, timeFormat);
            else
                results.push_back(FromRecord(record, timeFormat));
            open = true;
        } else if (record.Event == JournalKindText(JournalKind::State) && record.StateBefore != record.StateAfter &&
                   record.StateBefore == RunStateCode(RunState::Fin)) {
            open = false;
        }
    }
    return results;
}

std::optional<std::int64_t> EpochMilliseconds(std::string_view isoTime) {
    const auto t = ParseJournalTime(isoTime);
    if (!t)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(t->Year, t->Month, t->Day);
    const std::int64_t seconds = days * 86400 + t->Hour * 3600 + t->Minute * 60 + t->Second -
                                 static_cast<std::int64_t>(t->UtcOffsetMinutes) * 60;
    return seconds * 1000 + t->Millisecond;
}

std::vector<DayResult> MergeDayResults(const std::vector<FeedResult>& journal, const std::vector<FeedResult>& live,
                                       std::int64_t sessionStartMs, std::string_view day) {
    std::vector<DayResult> out;
    for (auto it = live.rbegin(); it != live.rend(); ++it)
        if (OfDay(*it, day))
            out.push_back({*it, false});
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
        const auto at = EpochMilliseconds(it->Time);
        // Journal results with an unreadable time, or with a time at or after the session start,
        // are left out.
        if (at && *at < sessionStartMs && OfDay(*it, day))
            out.push_back({*it, true});
    }
    return out;
}

} // namespace qrt::web
