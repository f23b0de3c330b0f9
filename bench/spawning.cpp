// What a chunk brings in: in the real game scene, the jellyfish is put into an exit of the chunk it is in
// at a difficulty where the chunks are full; the next directional chunk loads, is set up and spawns its
// content a few items per frame. Twelve chunks in a row, each frame from the set-up to the last item
// timed, not drawn, so the game's own share shows. Reported: the longest of those frames against the
// 8.3 ms of a 120 Hz phone, the frames a chunk takes to fill and the items it places. Beside it, the cost
// of one item placed by the spawner from a warm pool, per kind of template.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchMain.h"
#include "ChunkChain.h"
#include "engine/pool/Pools.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLazySpawner.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"

using namespace engine;
using namespace Deeplume::WorldGeneration;

namespace {

constexpr float kFrame = ChunkChain::kFrame;
constexpr int kChunks = 12;
constexpr int kDifficulty = 30;

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

size_t Queued(const ChunkSpawnReferencesQueues& q) {
    return q.FixedElements.size() + q.Boulders.size() + q.StarSpawnpoints.size() + q.PreySpawnpoints.size() +
           q.MotileWildlife.size() + q.SessileWildlife.size() + q.SmallSessileWildlife.size();
}

}  // namespace

static void BM_DirectionalChunkSpawning(benchmark::State& state) {
    for (auto _ : state) {
        ChunkChain g("spawning", HeadlessGame::Drawing::None);
        if (!g.jelly) {
            state.SkipWithError("the game scene has no player");
            return;
        }
        double longest = 0, frames = 0, items = 0;
        int chunks = 0;
        for (; chunks < kChunks; ++chunks) {
            g.hub->Difficulty = kDifficulty;
            Connector* exit = g.OpenExit();
            if (!exit) break;
            g.PutPlayerInto(*exit);
            Chunk* chunk = nullptr;
            for (int i = 0; i < 300 && !chunk; ++i) {
                g.game.Step(kFrame);
                SceneObject* root = exit->spawnedChunk.Get();
                Chunk* c = root ? root->GetComponentInChildren<Chunk>(true) : nullptr;
                if (c && c->lazySpawner) chunk = c;
            }
            if (!chunk) break;
            items += static_cast<double>(Queued(chunk->lazySpawner->spawnQueues));
            int n = 0;
            while (chunk->lazySpawner && chunk->lazySpawner->HasNotFinishedSpawning() && n < 600) {
                auto t0 = std::chrono::steady_clock::now();
                g.game.Step(kFrame);
                longest = std::max(longest, Ms(t0));
                ++n;
            }
            frames += n;
            Transform& at = chunk->transform();
            g.PutPlayer(at.Position() + at.Up() * 4.0f);
            for (int i = 0; i < 30; ++i) g.game.Step(kFrame);
        }
        if (chunks < kChunks) state.SkipWithError("the chain stopped early");
        state.counters["chunks"] = chunks;
        state.counters["longest_spawn_frame_ms"] = longest;
        state.counters["budget_120Hz_ms"] = 1000.0 / 120.0;
        state.counters["frames_to_fill"] = chunks ? frames / chunks : 0;
        state.counters["items_per_chunk"] = chunks ? items / chunks : 0;
    }
}
BENCHMARK(BM_DirectionalChunkSpawning)->Iterations(1)->Unit(benchmark::kMillisecond);

// One item placed and returned through the spawner, from a warm pool of the real templates.
static void BM_SpawnItem(benchmark::State& state) {
    static const char* const kTemplates[][2] = {{"FixedElements", "Coral"},
                                                {"LooseElements", "Boulder_05"},
                                                {"LooseElements", "CollectibleStar"},
                                                {"Wildlife", "BulbFish"},
                                                {"Wildlife", "Heru0"}};
    const auto& kind = kTemplates[state.range(0)];
    HeadlessGame game("spawn-item", "Survival_Legacy", HeadlessGame::Drawing::None);
    game.Step(kFrame);
    ChunkLazySpawner spawner({0, 0, 0}, {}, 5);
    SpawnPool& pool = Pools::Get(game.world).Pool(kind[0]);
    SpawnReference item(kind[1], Vector3(0, 200, 0), Quaternion::identity());
    pool.Despawn(spawner.Spawn(kind[0], item));  // warm: the instance exists
    for (auto _ : state) {
        PooledRef placed = spawner.Spawn(kind[0], item);
        pool.Despawn(placed);
    }
    state.SetLabel(kind[1]);
}
BENCHMARK(BM_SpawnItem)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

BENCH_MAIN()
