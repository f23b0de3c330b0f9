// The cost of a frame of scripted input: a long --input file must not slow the frames that play it.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchMain.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

constexpr int kSwipes = 200000;

// 200,000 swipes, `gap` seconds apart (0: all on the first frame).
InputScript Swipes(double gap) {
    std::string text;
    for (int i = 0; i < kSwipes; ++i) text += std::to_string(i * gap) + " swipe 0.5 0.2 0.5 0.8 0.1\n";
    InputScript s;
    s.Parse(text);
    return s;
}

void Setup(World& world) {
    auto& input = world.System<Input>();
    input.SetScreenSize(720, 1280);
    input.OnSwipeEnd([](const SwipeGesture&) {});
}

// Frames of a script with a swipe every 10 ms: each frame starts and ends a couple of swipes.
void BM_ScriptedFrameSpread(benchmark::State& state) {
    World world;
    Setup(world);
    world.System<Input>().PlayScript(Swipes(0.01));
    for (auto _ : state) world.Step(1.0f / 60.0f);
}
BENCHMARK(BM_ScriptedFrameSpread)->Iterations(20000);

// The frame where all 200,000 swipes fall due at once, and the frames after it.
void BM_ScriptedFrameAllAtOnce(benchmark::State& state) {
    World world;
    Setup(world);
    const InputScript script = Swipes(0.0);
    for (auto _ : state) {
        state.PauseTiming();
        world.System<Input>().PlayScript(script);
        state.ResumeTiming();
        for (int frame = 0; frame < 10; ++frame) world.Step(1.0f / 60.0f);
    }
    state.counters["frames"] = 10;
}
BENCHMARK(BM_ScriptedFrameAllAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCH_MAIN()
