#pragma once
// Writing that must reach the disk: every byte of a buffer (short writes and interruptions
// continued), and the sync of a folder so a new file's directory entry is durable too. Used by the
// export file and the impulse journal.

#include <filesystem>
#include <string>
#include <string_view>

namespace qrt {

// Why a write failed, in German for the operator ("Der Datenträger ist voll.").
std::string WriteFailureReason(int error);

// The reason for a path that names no regular file (a pipe, a device, a socket): such a path could
// hold the writer for ever or swallow the data, so it is refused.
inline constexpr std::string_view kNotARegularFile = "Der Pfad ist keine gewöhnliche Datei.";

// Writes all of `bytes` to the descriptor; false with errno set when that fails.
bool WriteAll(int fd, std::string_view bytes);

// Syncs the folder (a new entry in it survives a crash). Failing here loses nothing the file's own
// sync has not already secured, so the result is not reported.
void SyncFolder(const std::filesystem::path& folder);

} // namespace qrt
