#pragma once
// Character positions in UTF-8 text: the program's texts are UTF-8, while the device, the display
// modules and the stored settings count characters.

#include <cstddef>
#include <string_view>
#include <vector>

namespace qrt {

// Byte offsets where the characters of `text` start, followed by text.size(). A stray
// continuation byte belongs to the character before it (or starts one at the very beginning).
inline std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 || i == 0)
            starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

} // namespace qrt
