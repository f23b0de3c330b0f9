// Per-frame cost of the tween update: N live tweens on N objects, endless so that none ends mid-run.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchMain.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A mix as the game has it: moves and scales of windows and widgets, value fades, a few punches.
void BM_TweenUpdateMixed(benchmark::State& state) {
    World world;
    int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Transform& t = world.CreateObject("t")->transform;
        switch (i % 4) {
            case 0:
                Tween::LocalMoveY(t, 10.0f, 0.5f).SetEase(Ease::OutExpo).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::Scale(t, 1.15f, 0.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                Tween::Value(0.0f, 0.8f, 0.5f, [&values, i](float v) { values[static_cast<size_t>(i)] = v; })
                    .SetUpdate(true)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            default:
                Tween::PunchScale(t, {0.25f, 0.25f, 1.0f}, 0.3f, 10, 0.8f).SetLoops(-1);
                break;
        }
    }
    Tweens& tweens = Tweens::Get();
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenUpdateMixed)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The cheapest kind alone, to see the manager's own overhead per tween.
void BM_TweenUpdateMoves(benchmark::State& state) {
    World world;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Tween::LocalMove(world.CreateObject("t")->transform, {1, 2, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Tweens& tweens = Tweens::Get();
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdateMoves)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Sequences of three parts each, as the menus build them.
void BM_TweenUpdateSequences(benchmark::State& state) {
    World world;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Transform& t = world.CreateObject("t")->transform;
        Sequence::Create()
            .Append(Tween::LocalMoveX(t, 1.0f, 0.3f))
            .Join(Tween::Scale(t, 1.2f, 0.3f))
            .Append(Tween::LocalMoveX(t, 0.0f, 0.3f))
            .SetLoops(-1);
    }
    Tweens& tweens = Tweens::Get();
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdateSequences)->Arg(5000 / 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCH_MAIN()
