/*
 * Turns the run context into thirteen text fields, and turns those fields into the transfer items,
 * the tab-separated clipboard line and the semicolon-separated export record. BuildResultFields is
 * the only step that reads the context. The other builders take its fields array, so the fields
 * are built once and passed on. Numbers go through FormatField, which pads the magnitude to six
 * digits and puts any minus sign in front.
 */
#include "results/ResultFields.h"

#include <charconv>

namespace qrt {

namespace {

// Left-pads with zeros up to minWidth and never truncates: Digits(42, 6) gives "000042", while
// Digits(1234567, 6) stays "1234567".
std::string Digits(std::uint64_t value, int minWidth) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < minWidth)
        text.insert(0, static_cast<std::size_t>(minWidth) - text.size(), '0');
    return text;
}

// For the most negative int64, value + 1 is the largest int64. Negating and casting that gives
// 2^63 - 1, and adding one yields 2^63.
std::uint64_t Magnitude(std::int64_t value) {
    // Written so that the most negative value does not overflow.
    return value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1U : static_cast<std::uint64_t>(value);
}

// An empty text becomes six blanks so the text column still has content. Otherwise the separators
// are blanked in a copy and the length is unchanged.
std::string SafeText(const std::string& text) {
    if (text.empty())
        return std::string(6, ' ');
    std::string safe = text;
    for (char& c : safe)
        if (c == ';' || c == ',' || c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return safe;
}

} // namespace

// Example: -5 gives "-000005". The sign sits before the padded digits, so a short negative field
// is seven characters long.
std::string FormatField(std::int64_t value) {
    std::string digits = Digits(Magnitude(value), 6);
    return value < 0 ? "-" + digits : digits;
}

// Splits fill the leading indexes; any split index not filled stays an empty string. Points are
// widened to 64 bits before scaling, so 3 points gives "000300".
ResultFields BuildResultFields(const RunContext& ctx) {
    ResultFields fields;
    for (std::size_t i = 0; i < ctx.SplitTimes.size(); ++i)
        fields[i] = FormatField(ctx.SplitTimes[i]);
    fields[kFieldEndTime] = FormatField(ctx.RunTime);
    fields[kFieldSpeed] = FormatField(ctx.Speed);
    fields[kFieldPoints] = FormatField(static_cast<std::int64_t>(ctx.Points) * 100);
    fields[kFieldText] = SafeText(ctx.ConfirmedText);
    return fields;
}

// Text, points and speed are always refreshed. The end-time item is written only in Fin and
// otherwise keeps its previous value. Split fields 0..8 go to nine consecutive items starting at
// kTransSplit1.
void WriteTransferItems(RunContext& ctx, const ResultFields& fields) {
    ctx.Trans[kTransText] = fields[kFieldText];
    if (ctx.RunState == RunState::Fin)
        ctx.Trans[kTransEndTime] = fields[kFieldEndTime];
    ctx.Trans[kTransPoints] = fields[kFieldPoints];
    ctx.Trans[kTransSpeed] = fields[kFieldSpeed];
    for (std::size_t i = 0; i < 9; ++i)
        ctx.Trans[kTransSplit1 + i] = fields[i];
}

// Works on the magnitude so the sign appears only once: 6543 gives "65,43" and -5 gives "-0,05".
std::string EndTimeText(std::int64_t hundredths) {
    const std::uint64_t magnitude = Magnitude(hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += ',';
    text += Digits(magnitude % 100, 2);
    return text;
}

// Columns always come in the fixed order text, end time, points, speed, splits, whatever the order
// the boxes were ticked in. Each added field gets a trailing tab, and the last tab is removed at
// the end.
std::string BuildClipboardLine(const ResultFields& fields, const ResultOptions& options) {
    std::string line;
    auto add = [&line](std::string_view field) {
        line += field;
        line += '\t';
    };
    if (options.Check09)
        add(fields[kFieldText]);
    if (options.Check11) {
        const std::string& field = fields[kFieldEndTime];
        std::int64_t hundredths = 0;
        // The padded end-time field is parsed back to a number. If parsing fails, hundredths stays
        // 0, so an empty field gives "0,00".
        std::from_chars(field.data(), field.data() + field.size(), hundredths);
        add(EndTimeText(hundredths));
    }
    if (options.Check13)
        add(fields[kFieldPoints]);
    if (options.Check12)
        add(fields[kFieldSpeed]);
    if (options.Check10 && options.Combo5 >= 0) {
        // Combo5 row 0 means one split. The count is capped at nine, so row 8 or higher lists all
        // nine splits.
        const int count = options.Combo5 + 1 > 9 ? 9 : options.Combo5 + 1;
        for (int i = 0; i < count; ++i)
            add(fields[static_cast<std::size_t>(i)]);
    }
    if (!line.empty())
        line.pop_back();
    return line;
}

std::string BuildResultLine(const ResultFields& fields) {
    // The record order differs from the storage order: text, end time, points and speed come
    // first, then the splits.
    static constexpr std::array<int, kResultFieldCount> kOrder = {
        kFieldText, kFieldEndTime, kFieldPoints, kFieldSpeed, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    std::string line;
    for (int index : kOrder) {
        line += fields[static_cast<std::size_t>(index)];
        line += ';';
    }
    return line;
}

std::string FormatTimeStamp(const LocalDateTime& at) {
    // Negative parts are clamped to zero. Values wider than the pad width are not cut, so year
    // 12345 prints all five digits.
    auto two = [](int v) { return Digits(static_cast<std::uint64_t>(v < 0 ? 0 : v), 2); };
    return two(at.Day) + "." + two(at.Month) + "." +
           Digits(static_cast<std::uint64_t>(at.Year < 0 ? 0 : at.Year), 4) + " " + two(at.Hour) + ":" +
           two(at.Minute) + ":" + two(at.Second);
}

std::string BuildExportRecord(const ResultFields& fields, const LocalDateTime& at) {
    return FormatTimeStamp(at) + "\r\n" + BuildResultLine(fields) + "\r\r\n";
}

} // namespace qrt
