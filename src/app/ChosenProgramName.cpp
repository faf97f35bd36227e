#include "app/ChosenProgramName.h"

#include "protocol/Utf8.h"

namespace qrt {

namespace {

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const auto c = static_cast<unsigned char>(lower[i]);
        if (c >= 'A' && c <= 'Z') {
            lower[i] = static_cast<char>(c + ('a' - 'A'));
        } else if (c == 0xC3 && i + 1 < lower.size()) {
            // U+00C0..U+00DE without U+00D7 (the multiplication sign) are the Latin-1 capitals;
            // their small letters lie 32 above, in the same lead byte.
            const auto next = static_cast<unsigned char>(lower[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                lower[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return lower;
}

} // namespace

std::string ChosenProgramAppName(std::string_view chosenFile) {
    const auto slash = chosenFile.find_last_of("/\\");
    if (slash != std::string_view::npos)
        chosenFile.remove_prefix(slash + 1);
    std::string name = LowerCase(chosenFile);
    constexpr std::string_view kExe = ".exe";
    if (name.ends_with(kExe))
        name.resize(name.size() - kExe.size());
    return name;
}

std::string LeadingCharacters(std::string_view text, std::size_t count) {
    const auto starts = CharacterStarts(text);
    if (starts.size() - 1 <= count)
        return std::string(text);
    return std::string(text.substr(0, starts[count]));
}

} // namespace qrt
