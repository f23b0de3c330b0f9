// Fuzzes the reader of the binary cloud records (both kinds) through the game's own entry points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/Services/GameSaving/GPGSGameSavingBinaryFormatter.h"

using Deeplume::Services::GameSaving::GPGSGameSavingBinaryFormatter;

// With DEEPLUME_FUZZ_SEEDS naming a folder, well-formed records of both kinds are written there first,
// as a starting corpus (the repository holds no binary files).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = std::getenv("DEEPLUME_FUZZ_SEEDS");
    if (!folder) return 0;
    Deeplume::Services::GameSaving::LegacyGPGSSavedGame legacy;
    legacy.survivalHighscore = 325;
    legacy.unlockedJellyfishes = {"Kirimiru"};
    legacy.unlockedAbilities = {"PM", "SS"};
    legacy.discoveredFauna = {"Heru", "RangaRanga"};
    legacy.discoveredKohatora = {{"Sun_2x2", 1}};
    Deeplume::Services::GameSaving::SavedGame record;
    record.Version = 120;
    record.UnlockedJellyfishes = {"Kirimiru"};
    record.Abilities = {Deeplume::Services::GameSaving::SavedAbility("Magnet", 3, 0)};
    record.Kohatoras = {
        Deeplume::Services::GameSaving::SavedKohatora("Sun_2x2_1_2", "Sun_2x2", 112090605, 5, "Honumara")};
    std::ofstream(std::string(folder) + "/legacy.bin", std::ios::binary)
        << GPGSGameSavingBinaryFormatter::WriteLegacySavedGame(legacy);
    std::ofstream(std::string(folder) + "/v120.bin", std::ios::binary)
        << GPGSGameSavingBinaryFormatter::WriteSavedGameVersion120(record);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    GPGSGameSavingBinaryFormatter::ReadLegacySavedGame(bytes, nullptr);
    GPGSGameSavingBinaryFormatter::ReadSavedGameVersion120(bytes, nullptr);
    return 0;
}
