// Cost of one frame of the game scene: the hub, the hatched jellyfish swimming stroke after stroke
// through the open-water test area, the follow camera, the lighting core and the backdrop, drawn into the
// 720 x 1280 offscreen target. A second measure leaves the drawing out, so that the game's own share of
// the frame shows. A third plays a minute as the headless executable does (a target that is drawn only
// for a capture, one at the end) and reports how many seconds of play pass per second of wall time.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "HeadlessGame.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"

#include "AllocationCounter.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct GameScene : HeadlessGame {
    Jelly* jelly = nullptr;
    int frame = 0;

    explicit GameScene(Drawing drawing) : HeadlessGame("frame", "Survival_Legacy", drawing) {
        for (int i = 0; i < 5; ++i) world.Step(kFrame);
        if (GameManager* hub = GameManager::Instance()) jelly = hub->PlayerScript.Get();
        if (jelly) jelly->lightDoesNotDeplete = true;  // the jellyfish swims for as long as the measure runs
        Stroke();
        for (int i = 0; i < 60; ++i) Step();
    }
    // A stroke every 0.8 s round a square above the egg, back at its corner after each lap: the trail,
    // the ribbons and the camera keep working, and the jellyfish never wanders into a hazard.
    void Stroke() {
        static const Vector2 turns[] = {{0, 300}, {300, 0}, {0, -300}, {-300, 0}};
        if (!jelly) return;
        int turn = (frame / 48) % 4;
        if (turn == 0 && jelly->thisRigidbody) {
            jelly->thisRigidbody->SetPosition({0.0f, 2.5f});
            jelly->thisRigidbody->SetRotation(0.0f);
        }
        SwipeGesture g;
        g.vector = turns[turn];
        jelly->OnSwipeEnd(g);
    }
    void Step() {
        if (++frame % 48 == 0) Stroke();
        HeadlessGame::Step(kFrame);
    }
};

void Report(benchmark::State& state, long long allocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<long long>(1, state.iterations()));
}

}  // namespace

static void BM_GameFrame(benchmark::State& state) {
    GameScene scene(GameScene::Drawing::EveryFrame);
    if (!scene.jelly) state.SkipWithError("the game scene has no player");
    long long start = g_allocations.load();
    for (auto _ : state) scene.Step();
    Report(state, g_allocations.load() - start);
    if (scene.jelly && scene.jelly->isDead) state.SkipWithError("the jellyfish died during the measure");
    state.counters["triangles"] = scene.rs.triangles();
    state.counters["drawn"] = scene.rs.drawnRenderers();
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond);

static void BM_GameFrameWithoutDrawing(benchmark::State& state) {
    GameScene scene(GameScene::Drawing::None);
    if (!scene.jelly) state.SkipWithError("the game scene has no player");
    long long start = g_allocations.load();
    for (auto _ : state) scene.Step();
    Report(state, g_allocations.load() - start);
    if (scene.jelly && scene.jelly->isDead) state.SkipWithError("the jellyfish died during the measure");
}
BENCHMARK(BM_GameFrameWithoutDrawing)->Unit(benchmark::kMicrosecond);

static void BM_HeadlessMinute(benchmark::State& state) {
    constexpr int kFramesPerMinute = 3600;
    GameScene scene(GameScene::Drawing::OnDemand);
    if (!scene.jelly) state.SkipWithError("the game scene has no player");
    Image last;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerMinute; ++i) scene.Step();
        scene.rs.Capture(last);  // --capture of the last frame
    }
    if (scene.jelly && scene.jelly->isDead) state.SkipWithError("the jellyfish died during the measure");
    // Seconds of play per second of wall time.
    state.counters["game/wall"] = benchmark::Counter(
        kFramesPerMinute * kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCH_MAIN()
