/*
 * Converts between moments, their local wall-clock form and the fixed 29-character text of that
 * form, and turns engine events into journal records. LocalJournalTime and FormatJournalTime
 * produce the stamp that RecordFromEvent stores, and ParseJournalTime reads such a stamp back,
 * rejecting anything not in exactly that shape.
 */
#include "journal/JournalRecord.h"

#include <cstdio>
#include <ctime>

namespace qrt {

JournalTime LocalJournalTime(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(at.time_since_epoch()).count();
    std::int64_t seconds = ms / 1000;
    // Integer division truncates toward zero, so a moment before the epoch gets negative millis.
    // For example, -1500 ms gives -1 s and -500 ms, which is corrected to -2 s and 500 ms.
    std::int64_t millis = ms % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // On failure the JournalTime defaults are returned: 2000-01-01 00:00:00.000 at offset 0.
    if (localtime_r(&t, &local) == nullptr)
        return {};
    JournalTime out;
    out.Year = local.tm_year + 1900;
    out.Month = local.tm_mon + 1;
    out.Day = local.tm_mday;
    out.Hour = local.tm_hour;
    out.Minute = local.tm_min;
    out.Second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second shows as :59
    out.Millisecond = static_cast<int>(millis);
    // tm_gmtoff is in seconds east of UTC.
    out.UtcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return out;
}

std::string FormatJournalTime(const JournalTime& t) {
    const int offset = t.UtcOffsetMinutes < 0 ? -t.UtcOffsetMinutes : t.UtcOffsetMinutes;
    char buf[48];
    // Year % 10000 and the offset hours % 100 keep those fields to their printed widths. For
    // example, an offset of -90 prints as "-01:30".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.Year % 10000, t.Month,
                  t.Day, t.Hour, t.Minute, t.Second, t.Millisecond, t.UtcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60 % 100, offset % 60);
    return buf;
}

namespace {

// Reads `count` digits at `pos`; false when any is not a digit.
bool Digits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    // A position past the end of the text fails instead of being read.
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::optional<JournalTime> ParseJournalTime(std::string_view text) {
    // 2024-05-17T14:03:12.345+02:00
    if (text.size() != 29 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || (text[23] != '+' && text[23] != '-') || text[26] != ':')
        return std::nullopt;
    JournalTime t;
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (!Digits(text, 0, 4, t.Year) || !Digits(text, 5, 2, t.Month) || !Digits(text, 8, 2, t.Day) ||
        !Digits(text, 11, 2, t.Hour) || !Digits(text, 14, 2, t.Minute) || !Digits(text, 17, 2, t.Second) ||
        !Digits(text, 20, 3, t.Millisecond) || !Digits(text, 24, 2, offsetHours) ||
        !Digits(text, 27, 2, offsetMinutes))
        return std::nullopt;
    // The day is checked only up to 31, not against its month. The year is not checked, and three
    // digits already keep milliseconds within 0..999.
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > 31 || t.Hour > 23 || t.Minute > 59 ||
        t.Second > 59 || offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    // The sign applies to hours and minutes together: "-00:30" gives -30.
    t.UtcOffsetMinutes = (offsetHours * 60 + offsetMinutes) * (text[23] == '-' ? -1 : 1);
    return t;
}

JournalRecord RecordFromEvent(const JournalEvent& event, const JournalTime& at) {
    JournalRecord r;
    r.Time = FormatJournalTime(at);
    r.Event = JournalKindText(event.Kind);
    r.Detail = event.Detail;
    // A dropped line keeps only its time, event and detail; its other columns stay empty.
    if (event.Kind == JournalKind::Dropped)
        return r;
    r.RunTime = std::to_string(event.RunTime);
    r.StateBefore = RunStateCode(event.Before);
    r.StateAfter = RunStateCode(event.After);
    r.Outcome = JournalOutcomeText(event.Outcome);
    // A reason text carried by the event takes precedence over the coded reason.
    r.Reason = event.ReasonText.empty() ? JournalReasonText(event.Reason, event.Before) : event.ReasonText;
    if (event.Kind == JournalKind::Result)
        r.Saved = event.Saved ? kSavedYes : kSavedNo;
    if (event.Kind == JournalKind::Export)
        r.Result = event.ResultId;
    // Only as many fields are copied as both arrays have.
    if (event.Kind == JournalKind::Result || event.Kind == JournalKind::Export)
        for (std::size_t i = 0; i < r.Fields.size() && i < event.Fields.size(); ++i)
            r.Fields[i] = event.Fields[i];
    return r;
}

} // namespace qrt
