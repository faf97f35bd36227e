#pragma once
// The journal's CSV line: ";"-separated as German spreadsheet programs expect, UTF-8, ending in
// CR LF, and closed by a check column (CRC-32 of everything before it) so that a line torn by a
// crash or a power loss is recognised when it is read back.
//
// Fields: control characters become blanks (a record is always one line) and broken UTF-8 becomes
// U+FFFD. A field holding ";" or a quote, or beginning or ending with a blank, is quoted with
// doubled quotes inside. A field that is not a plain number and begins with "=", "+", "-", "@" or
// "'" gets a leading "'", so that a spreadsheet never runs a name text as a formula; reading
// removes it again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "journal/JournalRecord.h"

namespace qrt {

// The UTF-8 byte order mark a new journal file begins with, so that spreadsheet programs read the
// umlauts right.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The whole line, with its check column and CR LF.
std::string FormatJournalLine(const JournalRecord& record);
// A line without its line end (a trailing CR is allowed). Nothing when the line is damaged: too few
// columns, broken quoting, a failed check or an unreadable time stamp. Lines of files written before
// the "result" column are read too; columns after the known ones are skipped.
std::optional<JournalRecord> ParseJournalLine(std::string_view line);
// A header line (of this or an earlier layout), without its line end.
bool IsJournalHeader(std::string_view line);

std::uint32_t Crc32(std::string_view bytes);
// Valid UTF-8: every broken sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

} // namespace qrt
