/*
 * Lists and orders the sound folder's files and checks bare names. ListSoundFiles reads the
 * folder's regular files, and SelectSoundFiles keeps the .wav and .mp3 names and sorts them with
 * LessNoCase. SoundFilePath and IsBareFileName serve callers that build played paths from stored
 * names. Case folding covers ASCII letters only.
 */
#include "sound/SoundFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qrt {

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    const auto tail = text.substr(text.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

std::string Lowered(const std::string& text) {
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), LowerAscii);
    return lowered;
}

bool LessNoCase(const std::string& a, const std::string& b) {
    const auto la = Lowered(a);
    const auto lb = Lowered(b);
    // Names that are equal after folding fall back on byte order, so "A.wav" sorts before "a.wav"
    // whatever order the folder gave. This keeps the comparison a strict weak order for std::sort.
    return la != lb ? la < lb : a < b;
}

} // namespace

void SortSoundFileNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), LessNoCase);
}

std::vector<std::string> SelectSoundFiles(std::vector<std::string> names) {
    // The pattern "*.wav" needs at least the extension; a name that is only ".wav" still matches.
    std::erase_if(names, [](const std::string& name) {
        return !EndsWithNoCase(name, ".wav") && !EndsWithNoCase(name, ".mp3");
    });
    SortSoundFileNames(names);
    return names;
}

std::vector<std::string> ListSoundFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) {
        return names;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(fs::path(folder), ec)) {
        return names;
    }
    // Errors go into ec instead of throwing. A folder that cannot be opened gives an empty list,
    // and a failed step ends the listing with the names found so far.
    fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        return names;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        std::error_code fileEc;
        // Links are followed, so a link to a regular file is listed. A file whose status cannot be
        // read is left out.
        if (!it->is_regular_file(fileEc)) {
            continue;
        }
        names.push_back(it->path().filename().string());
    }
    return SelectSoundFiles(std::move(names));
}

std::string SoundFilePath(const std::string& folder, std::string_view fileName) {
    if (folder.empty()) {
        return std::string(fileName);
    }
    return (std::filesystem::path(folder) / std::filesystem::path(std::string(fileName))).string();
}

bool IsBareFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") {
        return false;
    }
    return std::none_of(fileName.begin(), fileName.end(), [](char c) {
        return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127;
    });
}

} // namespace qrt
