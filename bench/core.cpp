// Per-frame costs of the scene model: Update dispatch, routine resumption and messages by name.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include "AllocationCounter.h"

using namespace engine;

namespace {
// Update does a single addition, so the measured time is nearly all dispatch. Reflect makes Nudge
// reachable as a message for the two SendMessage benchmarks.
class Spinner : public Component {
public:
    float angle = 0.0f;
    void Update() override { angle += 0.5f; }
    void Nudge(float f) { angle += f; }
    static void Reflect(TypeBuilder<Spinner>& t) { t.Message("Nudge", &Spinner::Nudge); }
};

class Waiter : public Component {
public:
    int ticks = 0;
    // Never finishes: each resumption adds one tick and waits again, so every measured frame has
    // the same number of routines to resume.
    Routine Loop() {
        while (true) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

// A frame where N components override Update. Reported per component.
void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("s")->AddComponent<Spinner>();
    // One step outside the measure takes the first-frame work of the new components out of the
    // result.
    world.Step(1.0f / 60.0f);
    {
        // The inner block ends the counter's life right after the loop, and its destructor stores
        // the count before other code can add to it.
        AllocationCounter count{state};
        for (auto _ : state) world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// A frame where N routines each wait for the next frame. Reported per routine.
void BM_RoutineResume(benchmark::State& state) {
    World world;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = world.CreateObject("w")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    // Keeps the first frame of the new routines out of the measure.
    world.Step(1.0f / 60.0f);
    {
        AllocationCounter count{state};
        for (auto _ : state) world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

void BM_SendMessageByName(benchmark::State& state) {
    World world;
    SceneObject* o = world.CreateObject("o");
    o->AddComponent<Spinner>();
    for (auto _ : state) o->SendMessage("Nudge", 1.0f);
}
BENCHMARK(BM_SendMessageByName);

void BM_SendMessageById(benchmark::State& state) {
    World world;
    SceneObject* o = world.CreateObject("o");
    o->AddComponent<Spinner>();
    // The id and the argument are made once, before the counter starts, so the loop measures and
    // counts only the delivery.
    uint32_t id = NameId::Of("Nudge");
    MessageArg arg = 1.0f;
    AllocationCounter count{state};
    for (auto _ : state) o->SendMessage(id, arg, true);
}
BENCHMARK(BM_SendMessageById);
}  // namespace

BENCH_MAIN(Spinner, Waiter)
