/*
 * Writes and reads the journal's CSV lines. FormatJournalLine passes each field through
 * AppendField (ValidUtf8, control characters to blanks, formula guard, quoting) and appends the
 * CRC-32 of the finished text as an eight-digit hex check column. ParseJournalLine first
 * recomputes that check over everything before the last ";", then splits the line with
 * SplitFields, which undoes the quoting and the guard. The CRC table is built once, on the first
 * Crc32 call.
 */
#include "journal/JournalCsv.h"

#include <array>
#include <vector>

namespace qrt {

namespace {

// Appended by ValidUtf8 once for each byte that starts no valid sequence.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Each entry is its index run through eight shift-and-xor steps, so Crc32 needs only one lookup
// per byte.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// An optional leading "-" followed by at least one digit: "-12" and "7" pass, "-" and "" do not,
// so a lone "-" still gets the guard.
bool IsPlainNumber(std::string_view field) {
    if (!field.empty() && field.front() == '-')
        field.remove_prefix(1);
    if (field.empty())
        return false;
    for (char c : field)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Plain numbers such as "-5" are written without a guard, despite their leading "-".
bool NeedsGuard(std::string_view field) {
    if (field.empty() || IsPlainNumber(field))
        return false;
    const char c = field.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\'';
}

// The order matters: blanks replace control characters before the guard test, so a tab followed by
// "=x" becomes " =x", which begins with a blank and is quoted rather than guarded.
void AppendField(std::string& out, std::string_view raw) {
    std::string field = ValidUtf8(raw);
    for (char& c : field)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    if (NeedsGuard(field))
        field.insert(0, 1, '\'');
    const bool quote = field.find_first_of(";\"") != std::string::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    // Inside the quotes each quote is doubled: a"b is written as "a""b".
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// Splits one line into its fields; nothing when the quoting is broken.
std::optional<std::vector<std::string>> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        std::string field;
        // A quoted field runs to the first lone quote; a doubled quote inside it stands for one
        // quote.
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size())
                    return std::nullopt; // the closing quote is missing
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != ';')
                return std::nullopt; // text after the closing quote
        } else {
            // An unquoted field runs to the next ";" or the line end and may hold no quote at all.
            const std::size_t end = line.find(';', i);
            const std::size_t stop = end == std::string_view::npos ? line.size() : end;
            field.assign(line.substr(i, stop - i));
            if (field.find('"') != std::string::npos)
                return std::nullopt;
            i = stop;
        }
        // The guard is removed from any field, quoted or not; since AppendField guards every field
        // beginning with "'", a stored "''x" comes back as "'x".
        if (!field.empty() && field.front() == '\'')
            field.erase(0, 1);
        fields.push_back(std::move(field));
        // A line ending in ";" yields an empty last field, because the loop runs once more after
        // the separator: "a;" gives "a" and "".
        if (i >= line.size())
            break;
        ++i; // the ";"
    }
    return fields;
}

// Eight lowercase hex digits, most significant first: 0x1A2B gives "00001a2b".
std::string CheckText(std::uint32_t crc) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kHex[crc & 0xF];
        crc >>= 4;
    }
    return text;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    // The register starts at all ones and is inverted at the end.
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        // length stays 0 for the bytes 0x80..0xBF and 0xF8..0xFF, so none of them can start a
        // sequence.
        std::size_t length = 0;
        std::uint32_t min = 0;
        std::uint32_t cp = 0;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
            cp = b & 0x07;
        }
        // A sequence cut off by the end of the text fails here.
        bool ok = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Rejects overlong forms (below min), values past 0x10FFFF and surrogates. Example: C0 80
        // decodes to 0, below 0x80, and gives two replacements, since only the lead byte is
        // skipped and 80 alone cannot start a sequence.
        ok = ok && cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (ok) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string FormatJournalLine(const JournalRecord& r) {
    std::string line;
    line.reserve(160);
    const std::string_view head[] = {r.Time,       r.RunTime, r.Event,  r.Detail, r.StateBefore,
                                     r.StateAfter, r.Outcome, r.Reason, r.Saved};
    bool first = true;
    for (std::string_view f : head) {
        if (!first)
            line += ';';
        first = false;
        AppendField(line, f);
    }
    for (const std::string& f : r.Fields) {
        line += ';';
        AppendField(line, f);
    }
    line += ';';
    AppendField(line, r.Result);
    // The check covers every byte before the separator that precedes it, which is exactly the text
    // ParseJournalLine takes up to its last ";".
    const std::uint32_t crc = Crc32(line);
    line += ';';
    line += CheckText(crc);
    line += "\r\n";
    return line;
}

std::optional<JournalRecord> ParseJournalLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // The check column holds only hex digits, so the last ";" is its separator.
    const std::size_t lastSeparator = line.rfind(';');
    if (lastSeparator == std::string_view::npos)
        return std::nullopt;
    if (line.substr(lastSeparator + 1) != CheckText(Crc32(line.substr(0, lastSeparator))))
        return std::nullopt;
    // The whole line is split, so the check column becomes the last field; broken quoting fails
    // here even when the check matched.
    const auto fields = SplitFields(line);
    if (!fields || fields->size() < kJournalFirstColumnCount)
        return std::nullopt;
    const auto& f = *fields;
    // A matching check is not enough: the first column must also parse as a time stamp.
    if (!ParseJournalTime(f[0]))
        return std::nullopt;
    JournalRecord r;
    r.Time = f[0];
    r.RunTime = f[1];
    r.Event = f[2];
    r.Detail = f[3];
    r.StateBefore = f[4];
    r.StateAfter = f[5];
    r.Outcome = f[6];
    r.Reason = f[7];
    r.Saved = f[8];
    for (std::size_t i = 0; i < r.Fields.size(); ++i)
        r.Fields[i] = f[9 + i];
    // Result is filled only when the line has at least kJournalColumnCount fields; shorter lines
    // leave it empty.
    if (f.size() >= kJournalColumnCount)
        r.Result = f[9 + r.Fields.size()];
    return r;
}

bool IsJournalHeader(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Only the start is compared, so a header of any layout that shares kJournalHeaderStart
    // counts.
    return line.substr(0, kJournalHeaderStart.size()) == kJournalHeaderStart;
}

} // namespace qrt
