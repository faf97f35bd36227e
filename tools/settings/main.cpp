// qrt7-settings: writes a QRT701 settings file the way the program writes it when it ends with the
// configuration kept, through the program's own store and codecs. ./run makes its session's
// settings with it.
//
//   qrt7-settings FILE [KEY=TEXT]... [--sound ROW VOLUME NAME]...
//
// A file without the first-start marker first gets the first start's defaults. Each KEY=TEXT
// ("data01" to "data12", "data24" to "data27") is then read as the program reads it at start-up,
// each --sound assigns an event row (0 to 41) a volume (1 to 100) and a bare file name of the sound
// folder, and every key is written back in the stored form. Exit status: 0 written, 1 usage or a
// value that cannot be stored, 2 the file cannot be written.

#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <QCoreApplication>

#include "config/Settings.h"
#include "config/SettingsCodec.h"
#include "config/qt/IniSettingsStore.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitWrite = 2;

int Usage(const std::string& why) {
    std::fprintf(stderr, "qrt7-settings: %s\n", why.c_str());
    std::fprintf(stderr, "usage: qrt7-settings FILE [KEY=TEXT]... [--sound ROW VOLUME NAME]...\n");
    return kExitUsage;
}

bool Number(std::string_view text, int low, int high, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

bool KnownKey(std::string_view key) {
    for (std::string_view k : qrt::kSettingsKeys)
        if (k == key && k != "data00" && k != "data06" && k != "data07" && k != "data08")
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0].empty() || args[0][0] == '-')
        return Usage("no settings file given");

    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<std::pair<int, qrt::SoundAssignment>> sounds;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--sound") {
            int row = 0;
            int volume = 0;
            if (i + 3 >= args.size())
                return Usage("--sound needs ROW VOLUME NAME");
            if (!Number(args[i + 1], 0, qrt::kSoundEventRows - 1, row))
                return Usage("no event row 0.." + std::to_string(qrt::kSoundEventRows - 1) + ": " +
                             args[i + 1]);
            if (!Number(args[i + 2], 1, 100, volume))
                return Usage("no volume 1..100: " + args[i + 2]);
            sounds.push_back({row, {args[i + 3], volume}});
            i += 3;
            continue;
        }
        const auto eq = a.find('=');
        if (eq == std::string::npos || !KnownKey(a.substr(0, eq)))
            return Usage("no settings key: " + a);
        keys.emplace_back(a.substr(0, eq), a.substr(eq + 1));
    }

    qrt::Cp1252Codec codec;
    std::array<qrt::SoundAssignment, qrt::kSoundEventRows> given{};
    for (const auto& [row, sound] : sounds)
        given[static_cast<std::size_t>(row)] = sound;
    std::vector<int> unstorable;
    qrt::EncodeStoredSounds(given, 0, qrt::kSoundEventRows - 1, codec, &unstorable);
    if (!unstorable.empty())
        return Usage("the sound of row " + std::to_string(unstorable.front()) +
                     " cannot be stored: no bare file name, or a character outside CP1252");

    qrt::IniSettingsStore store(QString::fromStdString(args[0]));
    qrt::SettingsEnvironment env;
    env.ScreenWidth = 1920 * 15; // twips; only the first start's centred position uses it
    env.ScreenHeight = 1080 * 15;
    env.SoundFileExists = [](const std::string&) { return true; }; // the program checks at its start
    qrt::PrepareFirstStart(store, env, 12, 0, 0);
    for (const auto& [key, text] : keys)
        store.Set(key, text);
    qrt::ProgramSettings s = qrt::ReadSettings(store, env, codec);
    for (int row = 0; row < qrt::kSoundEventRows; ++row)
        if (given[static_cast<std::size_t>(row)].Assigned())
            s.Sounds[static_cast<std::size_t>(row)] = given[static_cast<std::size_t>(row)];

    // No window to pull back onto a screen: a screen as large as the stored position allows.
    const qrt::WindowAndScreen geometry{0, 0, 9999999, 9999999};
    const qrt::SaveResult saved = qrt::SaveSettings(store, s, geometry, codec);
    if (!saved.Written) {
        std::fprintf(stderr, "qrt7-settings: cannot write %s\n", args[0].c_str());
        return kExitWrite;
    }
    return 0;
}
