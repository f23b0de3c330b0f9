// Cost of 200 creatures in one walled chunk: their senses every state tick, their pursuit and steering
// every physics step, the swim values and the model poses every frame, and the physics of their bodies.
// The hunters are sated so that the population stays whole for the measure; they still scan for prey,
// and the prey still flee them. The jellyfish waits in its egg.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchMain.h"
#include "HeadlessGame.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/pool/Pools.h"
#include "game/InGame/AI/Fish.h"
#include "game/InGame/GameManager.h"

#include "AllocationCounter.h"

using namespace engine;

namespace {

constexpr int kCreatures = 200;

struct CreatureScene : HeadlessGame {
    std::vector<Fish*> fish;

    explicit CreatureScene(Drawing drawing) : HeadlessGame("creatures", "CreatureHuntTest", drawing) {
        // The scene's own spawner puts out its two creatures first.
        for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);
        static const char* kinds[] = {"Heru0",     "Kotiri",     "Piripi1",  "Roimatapera", "Koupaihana",
                                      "Nimoariti", "Wakakakao0", "Tokitaki", "Makuru",      "Nogohika"};
        SpawnPool& pool = Pools::Get().Pool("Wildlife");
        for (int i = static_cast<int>(pool.SpawnedCount()); i < kCreatures; ++i)
            pool.Spawn(kinds[i % 10], {Random::Range(-12.0f, 12.0f), Random::Range(-6.0f, 7.0f), 0.0f});
        for (SceneObject* o : pool.Spawned())
            if (Fish* f = o->GetComponent<Fish>()) {
                f->hungry = false;
                f->hunger = 0.0f;
                f->hungerRate = 0.0f;
                fish.push_back(f);
            }
        // Past the first states and the growth of every list and buffer.
        for (int i = 0; i < 180; ++i) Step(1.0f / 60.0f);
    }
    int Active() const {
        GameManager* hub = GameManager::Instance();
        return hub ? static_cast<int>(hub->activeFauna.size()) : 0;
    }
};

void Report(benchmark::State& state, long long allocations, const CreatureScene& scene) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<long long>(1, state.iterations()));
    state.counters["creatures"] = scene.Active();
}

}  // namespace

// A frame at 60 fps without drawing: about five physics steps in six frames.
static void BM_CreaturesFrame(benchmark::State& state) {
    CreatureScene scene(HeadlessGame::Drawing::None);
    if (scene.Active() < kCreatures * 9 / 10) state.SkipWithError("too few creatures are out");
    long long start = g_allocations.load();
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    Report(state, g_allocations.load() - start, scene);
}
BENCHMARK(BM_CreaturesFrame)->Unit(benchmark::kMillisecond);

// A frame that holds exactly one physics step (1/50 s): the step's cost with the frame around it.
static void BM_CreaturesFrameWithOnePhysicsStep(benchmark::State& state) {
    CreatureScene scene(HeadlessGame::Drawing::None);
    long long start = g_allocations.load();
    for (auto _ : state) scene.Step(Time::fixedDeltaTime());
    Report(state, g_allocations.load() - start, scene);
}
BENCHMARK(BM_CreaturesFrameWithOnePhysicsStep)->Unit(benchmark::kMillisecond);

// The same scene drawn into the 720 x 1280 offscreen target.
static void BM_CreaturesFrameDrawn(benchmark::State& state) {
    CreatureScene scene(HeadlessGame::Drawing::EveryFrame);
    long long start = g_allocations.load();
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    Report(state, g_allocations.load() - start, scene);
    state.counters["drawn"] = scene.rs.drawnRenderers();
}
BENCHMARK(BM_CreaturesFrameDrawn)->Unit(benchmark::kMillisecond);

BENCH_MAIN()
