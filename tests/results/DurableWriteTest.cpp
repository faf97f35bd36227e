#include "results/DurableWrite.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace qrt {
namespace {

// What the operator reads for the failures a write meets most.
TEST(WriteFailureReason, NamesTheCommonCausesInGerman) {
    const std::pair<int, const char*> cases[] = {
        {ENOSPC, "Der Datenträger ist voll."},
        {EACCES, "Keine Berechtigung zum Schreiben."},
        {EROFS, "Der Datenträger ist schreibgeschützt."},
        {EISDIR, "Der Pfad ist ein Ordner, keine Datei."},
        {ENXIO, "Der Pfad ist keine gewöhnliche Datei."}, // a pipe without reader, a socket
        {EPROTO, "Systemfehler 71."},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(WriteFailureReason(error), text) << error;
}

} // namespace
} // namespace qrt
