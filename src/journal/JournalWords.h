#pragma once
// The journal view's words: the file keeps its short codes ("nul", "ignored", "refused in state
// fin"), the operator reads German, the run phases in the words of the status line.

#include <string>
#include <string_view>

#include "journal/JournalRecord.h"

namespace qrt {

// A run phase code as the status line names it ("nul": "Warten auf Freigabe"); an unknown code
// stays as it is.
std::string PhaseWords(std::string_view code);
// The phases before and after ("Warten auf Start → Zeitmessung läuft"), or the one phase when both
// are the same; empty when the record has none.
std::string PhaseChangeWords(const JournalRecord& record);
// The kind of event ("barrier": "Lichtschranke").
std::string EventWords(std::string_view kind);
// "taken": "angenommen", "ignored": "ignoriert", "written": "geschrieben", "failed":
// "fehlgeschlagen".
std::string OutcomeWords(std::string_view outcome);
// Why an impulse or command was ignored ("lock time": "Sperrzeit"); the reason of a failed export
// write is already in German and stays.
std::string ReasonWords(std::string_view reason);
// The detail: the causes of phase changes and the journal's own lines in words; the device's
// impulses and the commands keep their names.
std::string DetailWords(const JournalRecord& record);

} // namespace qrt
