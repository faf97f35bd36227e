// qrt7-soundgen: writes the program's own event sounds from their recipe (run by the build).
//     qrt7-soundgen RECIPE FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lib/SoundRecipe.h"

// Reads the whole recipe file, parses it, and stops with exit code 1 on the first parse error;
// otherwise it synthesizes each sound in order and writes it as a .wav file into FOLDER, returning
// 0 when all are written and 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qrt7-soundgen RECIPE FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qrt7-soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto recipe = qrt::soundgen::ParseRecipe(text);
    if (!recipe.Error.empty()) {
        std::fprintf(stderr, "qrt7-soundgen: %s: %s\n", argv[1], recipe.Error.c_str());
        return 1;
    }
    const std::filesystem::path folder(argv[2]);
    std::error_code ec;
    // A failure here is not reported; it shows up as a write failure at the first sound.
    std::filesystem::create_directories(folder, ec);
    for (const auto& sound : recipe.Sounds) {
        const auto bytes = qrt::soundgen::WavFile(qrt::soundgen::Synthesize(sound.Tones));
        const auto path = folder / sound.FileName;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open also fails here, so one check covers both.
        if (!out.flush()) {
            std::fprintf(stderr, "qrt7-soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
