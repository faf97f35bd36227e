#pragma once
// The thirteen result fields and the three forms the result leaves the program in: the transfer
// items, the clipboard line and the export record. Pure functions of the run context.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/RunContext.h"
#include "results/ResultOptions.h"
#include "results/ResultPorts.h"

namespace qrt {

// Indexes of ResultFields: 0..8 splits 1..9, then these.
inline constexpr int kFieldEndTime = 9;
inline constexpr int kFieldSpeed = 10;
inline constexpr int kFieldPoints = 11;
inline constexpr int kFieldText = 12;
inline constexpr int kResultFieldCount = 13;

using ResultFields = std::array<std::string, kResultFieldCount>;

// The header line of a new export file (UTF-8 here; written in CP1252), without line end.
inline constexpr std::string_view kExportHeader =
    "'Eingabetxt; Endzeit, Strafzeit, Geschwindigkeit (in gewählter Einheit *100), 9 Zwischenzeiten";

// A number in the pattern "000000": at least six digits, a minus sign before them when negative.
std::string FormatField(std::int64_t value);

// Builds the fields from the current run: splits, RunTime, Speed, Points x 100 (the true value,
// also beyond the 16-bit range) and the confirmed text (six blanks when empty). Characters that
// would break the record or the clipboard columns (";", ",", tab, line ends) are blanked in the
// text; they can arrive through the text remote.
ResultFields BuildResultFields(const RunContext& ctx);

// trans0..trans12 from the fields; trans1 only while the run is finished.
void WriteTransferItems(RunContext& ctx, const ResultFields& fields);

// The end time as seconds with a decimal comma ("65,43", "0,05", "-0,05").
std::string EndTimeText(std::int64_t hundredths);

// The tab-separated clipboard line of the ticked options; empty when nothing is ticked.
std::string BuildClipboardLine(const ResultFields& fields, const ResultOptions& options);

// The result line: text, end time, points, speed, splits 1..9, each followed by ";"; no line end.
std::string BuildResultLine(const ResultFields& fields);

// "dd.mm.yyyy hh:mm:ss", independent of the locale.
std::string FormatTimeStamp(const LocalDateTime& at);

// One export record: time stamp line and result line, ending in 13, 13, 10 (UTF-8 here).
std::string BuildExportRecord(const ResultFields& fields, const LocalDateTime& at);

} // namespace qrt
