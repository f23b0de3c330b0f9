// The frame that composes a death picture's shared copy: the watermark camera draws the game's watermark
// template (the 512 x 512 picture and the run's score) into the picture's render texture, and the copy is
// read back, on the software target of a headless run. The picture is new each time, as after a death.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"

using namespace engine;

static void BM_WatermarkCompose(benchmark::State& state) {
    Screen::SetSize(720, 1280);
    World world;
    world.System<RenderSystem>().CreateOffscreenTarget(720, 1280);
    SceneObject* watermark = world.Instantiate("DeathWatermark");
    if (!watermark) {
        state.SkipWithError("no DeathWatermark template");
        return;
    }
    auto* cam = watermark->GetComponent<Camera>();
    auto* picture =
        watermark->transform.Find("WatermarkUI/WatermarkContainer")->gameObject().GetComponent<UITexture>();
    auto* score =
        watermark->transform.Find("WatermarkUI/WatermarkScore")->gameObject().GetComponent<UILabel>();
    RenderTexture target(512, 512);
    cam->targetTexture = &target;
    Image shot;
    shot.Resize(512, 512, 3);
    Image copy;
    int run = 0;
    world.Step(1.0f / 60.0f);
    for (auto _ : state) {
        shot.pixels[static_cast<size_t>(run % 512) * 3] = static_cast<uint8_t>(run);
        picture->SetTexture(shot);
        score->SetText(std::to_string(run++));
        cam->Render();
        target.ReadPixels(copy, false);
        benchmark::DoNotOptimize(copy.pixels.data());
    }
}
BENCHMARK(BM_WatermarkCompose)->Unit(benchmark::kMillisecond);

BENCH_MAIN()
