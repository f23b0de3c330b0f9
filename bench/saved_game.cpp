// Writing and reading the saved game at its largest: every lifeform discovered and 200 Kohatora pieces.
// Both run on the main thread at every save and at start; each should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/Services/GameSaving/SavedGame.h"
#include "game/Services/GameSaving/UniqueIDGenerator.h"

using namespace Deeplume::Services::GameSaving;

namespace {

// Builds the record that both benchmarks use. Names come from the real game database where it
// loads, so that the text has realistic lengths.
SavedGame FullRecord() {
    std::vector<std::string> lifeforms;
    // The content root must be set before LoadFromContent looks for the database, and it stays set
    // afterwards.
    engine::Resources::SetContentRoot(DEEPLUME_CONTENT_DIR);
    GameDatabase db;
    engine::Log::SetQuiet(true);
    if (db.LoadFromContent())
        for (const auto& l : db.Lifeforms()) lifeforms.push_back(l.LifeformName());
    engine::Log::SetQuiet(false);
    if (lifeforms.empty())
        for (int i = 0; i < 80; ++i) lifeforms.push_back("Lifeform" + std::to_string(i));

    SavedGame g;
    g.Version = 130;
    g.Highscore = 123456;
    g.UnlockedJellyfishes = {"Karuirapa", "Kirimiru", "Mahanaiti", "Manawanui", "Rimakopi"};
    for (const char* a : {"Antidote", "Antiparasite", "LightBoost", "Magnet", "Shockwave", "SpeedBoost",
                          "Stun", "Supersense"})
        g.Abilities.emplace_back(a, 4, 0);
    g.UsableAbilitySlots = 3;
    g.DiscoveredLifeforms = lifeforms;
    g.Tutorials = {"Intro", "HideInAnemone"};
    const int64_t now = UniqueIDGenerator::UtcNowAsFileTime();
    for (int i = 0; i < 200; ++i) {
        std::string type = "PieceType" + std::to_string(i % 40) + "_2x2";
        // The 40 types repeat, but now + i differs for each piece, so all ids are distinct. For i
        // = 43 the type is PieceType3_2x2 and the last part is 1 + 43 * 37 % 9998 = 1592.
        std::string uid = type + "_" + std::to_string(now + i) + "_" + std::to_string(1 + i * 37 % 9998);
        // Every third piece, 67 of the 200, uses the short constructor, so both forms of entry are
        // written and read.
        if (i % 3 == 0) {
            g.Kohatoras.emplace_back(uid, type);
        } else {
            g.Kohatoras.emplace_back(uid, type, 112090605, now + i, lifeforms[i % lifeforms.size()]);
        }
    }
    return g;
}

void BM_SavedGameWrite(benchmark::State& state) {
    const SavedGame g = FullRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = g.ToJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // Bytes per run times the number of runs gives throughput; bytes holds the size from the last
    // iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SavedGameWrite)->Unit(benchmark::kMicrosecond);

void BM_SavedGameRead(benchmark::State& state) {
    const std::string text = FullRecord().ToJson();
    for (auto _ : state) {
        SavedGameReadResult r = SavedGame::FromJson(text);
        // A timing counts only if the record came back without issues or repairs; otherwise the
        // run is reported as an error.
        if (!r.record || !r.issues.empty() || !r.repairs.empty())
            state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SavedGameRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN()
