// Chunk streaming in the real game scene, drawn into the 720 x 1280 offscreen target or not drawn: the
// jellyfish is put into an exit of the chunk it is in; the next chunk loads, activates and is set up while
// the frames go on, its fog wall lifts, the jellyfish swims into it and the chunks behind unload. Twenty
// chunk changes in a row, each frame timed. Reported: the longest frame of the whole chain against the
// 8.3 ms of a 120 Hz phone, the 95th percentile and mean frame, the longest frame in which a chunk scene
// was built and in which one was set up, and in game time the wait from the exit's trigger to the fog
// wall opening and to its murk being gone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchMain.h"
#include "ChunkChain.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"
#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"

using namespace engine;
using Deeplume::WorldGeneration::Connector;

namespace {

constexpr float kFrame = ChunkChain::kFrame;
constexpr int kChunkChanges = 20;

struct Streaming {
    ChunkChain chain;
    GameManager*& hub = chain.hub;
    Jelly*& jelly = chain.jelly;
    std::vector<double> frameMs;

    explicit Streaming(bool draw)
        : chain("stream", draw ? HeadlessGame::Drawing::EveryFrame : HeadlessGame::Drawing::None) {}

    // One frame, timed.
    void Step() {
        auto t0 = std::chrono::steady_clock::now();
        chain.game.Step(kFrame);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    void PutPlayer(Vector3 at) { chain.PutPlayer(at); }
    Connector* OpenExit() { return chain.OpenExit(); }
};

}  // namespace

static void BM_ChunkStreaming(benchmark::State& state) {
    for (auto _ : state) {
        Streaming s(state.range(0) != 0);
        if (!s.jelly) {
            state.SkipWithError("the game scene has no player");
            return;
        }
        double openFrames = 0, clearFrames = 0, activation = 0, setUp = 0;
        int changes = 0;
        for (; changes < kChunkChanges; ++changes) {
            Connector* exit = s.OpenExit();
            if (!exit) break;
            // Just inside the exit, where its trigger is.
            s.PutPlayer(exit->transform().Position() - exit->transform().Up() * 0.8f);
            int frames = 0;
            size_t registered = s.hub->ChunkLoader()->ActiveChunks.size();
            while (exit->loadState != Connector::LoadState::Active && frames < 300) {
                Connector::LoadState before = exit->loadState;
                s.Step();
                ++frames;
                if (s.hub->ChunkLoader()->ActiveChunks.size() > registered) {
                    activation = std::max(activation, s.frameMs.back());  // the scene was built this frame
                    registered = s.hub->ChunkLoader()->ActiveChunks.size();
                }
                if (before != exit->loadState && exit->loadState == Connector::LoadState::Active)
                    setUp = std::max(setUp, s.frameMs.back());
            }
            if (exit->loadState != Connector::LoadState::Active) break;
            openFrames += frames;
            auto* fog = exit->spawnedBlocker ? exit->spawnedBlocker->GetComponent<BlockingFog>() : nullptr;
            while (fog && fog->fogGO && fog->fogGO->activeSelf() && frames < 600) {
                s.Step();
                ++frames;
            }
            clearFrames += frames;
            // Into the new chunk: its entry lies 4 m past the entrance, the way it faces.
            SceneObject* root = exit->spawnedChunk.Get();
            if (!root || root->transform.Children().empty()) break;
            Transform& chunk = *root->transform.Children().front();
            s.PutPlayer(chunk.Position() + chunk.Up() * 4.0f);
            for (int i = 0; i < 30; ++i) s.Step();
        }
        if (changes < kChunkChanges) state.SkipWithError("the chain stopped before its twentieth chunk");
        double longest = s.frameMs.empty() ? 0 : *std::max_element(s.frameMs.begin(), s.frameMs.end());
        double sum = 0;
        for (double f : s.frameMs) sum += f;
        std::vector<double> sorted = s.frameMs;
        std::sort(sorted.begin(), sorted.end());
        state.counters["chunk_changes"] = changes;
        state.counters["p95_frame_ms"] = sorted.empty() ? 0 : sorted[sorted.size() * 95 / 100];
        state.counters["activation_frame_ms"] = activation;
        state.counters["setup_frame_ms"] = setUp;
        state.counters["longest_frame_ms"] = longest;
        state.counters["budget_120Hz_ms"] = 1000.0 / 120.0;
        state.counters["mean_frame_ms"] = s.frameMs.empty() ? 0 : sum / s.frameMs.size();
        state.counters["trigger_to_open_ms"] = changes ? openFrames / changes * kFrame * 1000.0 : 0;
        state.counters["trigger_to_clear_ms"] = changes ? clearFrames / changes * kFrame * 1000.0 : 0;
    }
}
// Arg 1 draws every frame as the phone would; arg 0 leaves the drawing out, so the game's own share shows.
BENCHMARK(BM_ChunkStreaming)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCH_MAIN()
