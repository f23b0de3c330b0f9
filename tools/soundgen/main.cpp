// soundgen OUTPUT_FOLDER: synthesises the game's sounds and their manifest into the folder. Run by the
// build; the same build always writes the same bytes.
#include <cstdio>
#include <string>

#include "SoundBank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    soundgen::SoundBank bank(argv[1]);
    std::string error;
    if (!bank.Build(error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("soundgen: %zu sounds in %s\n", bank.manifest().items.size(), argv[1]);
    return 0;
}
