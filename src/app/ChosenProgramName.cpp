/*
 * Derives a chosen remote program's application name through the links' own rule, and cuts UTF-8
 * text to a number of characters rather than bytes.
 */
#include "app/ChosenProgramName.h"

#include "protocol/Utf8.h"
#include "remote/LinkRules.h"

namespace qrt {

std::string ChosenProgramAppName(std::string_view chosenFile) {
    return RemoteProgramName(chosenFile); // the links' own rule, in one place
}

std::string LeadingCharacters(std::string_view text, std::size_t count) {
    const auto starts = CharacterStarts(text);
    if (starts.size() - 1 <= count)
        return std::string(text);
    return std::string(text.substr(0, starts[count]));
}

} // namespace qrt
