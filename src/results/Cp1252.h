#pragma once
// UTF-8 to the Windows code page 1252, the code page of the export file.

#include <optional>
#include <string>
#include <string_view>

namespace qrt {

// Converts with the C library's converter. A character that CP1252 cannot hold, and a byte that is
// not valid UTF-8, becomes "?". Empty when the converter is not available on this system.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

} // namespace qrt
