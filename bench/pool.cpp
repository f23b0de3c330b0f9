// Cost of taking an instance from a pool and returning it, beside instantiating and destroying.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "BenchMain.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/pool/Pools.h"

using namespace engine;

namespace {
class Glow : public Component {
public:
    int enables = 0;
    void OnEnable() override { enables++; }
    void OnSpawned() { enables++; }
    static void Reflect(TypeBuilder<Glow>& t) { t.Message("OnSpawned", &Glow::OnSpawned); }
};

// A template of a small effect: a root with two children, each with a component.
struct BenchContent {
    BenchContent() {
        root = std::filesystem::temp_directory_path() / ("deeplume-bench-pool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "templates/Spark.json")
            << R"({"objects":[{"name":"Spark","components":[{"type":"Glow"}],
            "children":[{"name":"a","components":[{"type":"Glow"}]},{"name":"b","components":[{"type":"Glow"}]}]}]})";
        old = Resources::ContentRoot();
        Resources::SetContentRoot(root);
        Templates::ClearCache();
    }
    ~BenchContent() {
        Resources::SetContentRoot(old);
        Templates::ClearCache();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root, old;
};

// One spawn and one despawn of a warm pool, while `n` other instances are spawned.
void BM_SpawnDespawn(benchmark::State& state) {
    BenchContent content;
    World world;
    SpawnPool& pool = Pools::Get(world)["Effects"];
    for (int i = 0; i < state.range(0); ++i) pool.Spawn("Spark");
    pool.Despawn(pool.Spawn("Spark").Get());
    world.Step(1.0f / 60.0f);  // the instances start, as they would in play
    for (auto _ : state) {
        Ref<SceneObject> o = pool.Spawn("Spark", {1, 2, 0});
        pool.Despawn(o.Get());
    }
}
BENCHMARK(BM_SpawnDespawn)->Arg(0)->Arg(500);

// The same object built and destroyed each time, for comparison.
void BM_InstantiateDestroy(benchmark::State& state) {
    BenchContent content;
    World world;
    for (auto _ : state) {
        SceneObject* o = world.Instantiate("Spark", {1, 2, 0});
        world.DestroyImmediate(o);
    }
}
BENCHMARK(BM_InstantiateDestroy);

// A delayed despawn queued and served by the frame.
void BM_DelayedDespawnPerFrame(benchmark::State& state) {
    BenchContent content;
    World world;
    SpawnPool& pool = Pools::Get(world)["Effects"];
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) pool.Despawn(pool.Spawn("Spark").Get(), 0.001f);
        world.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DelayedDespawnPerFrame);
}  // namespace

BENCH_MAIN(Glow)
