// What the encyclopedia's icons cost the game scene's start: one creature drawn from its template's
// shapes into a 96 x 96 picture (the template made and dropped, its triangles filled at 2 x 2 samples a
// pixel), and every icon and Kohatora picture of the game database painted into fresh atlases.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "BenchMain.h"
#include "engine/core/World.h"
#include "game/Services/Data/GameDatabase.h"
#include "game/UI/Encyclopedia/LifeformIcons.h"
#include "game/UI/Encyclopedia/LifeformPortrait.h"

namespace {

void BM_LifeformPortrait(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        auto pixels = LifeformPortrait::Paint(world, "Tarakona", LifeformIcons::IconSize);
        benchmark::DoNotOptimize(pixels.data());
        world.Step(1.0f / 60.0f);  // the dropped template goes at the frame's end
    }
}
BENCHMARK(BM_LifeformPortrait)->Unit(benchmark::kMicrosecond);

void BM_AllLifeformIcons(benchmark::State& state) {
    engine::World world;
    GameDatabase database;
    if (!database.LoadFromContent()) {
        state.SkipWithError("no game database");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        // Fresh atlases each time: sprites already painted are kept and would cost nothing.
        const std::string atlas = "BenchLifeforms" + std::to_string(run),
                          tablets = "BenchKohatora" + std::to_string(run);
        ++run;
        LifeformIcons::Paint(
            world, database, [&](std::string_view) { return &atlas; }, tablets);
        state.PauseTiming();
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AllLifeformIcons)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN()
