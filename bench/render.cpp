// Frame cost of the world renderer on the offscreen (software) target at 720 x 1280: 2,000 lit shapes
// and 1,000 particles under the follow camera's perspective, lit by the point light and the ambient colour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "BenchMain.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/ShapeRenderer.h"

#include "AllocationCounter.h"

using namespace engine;

namespace {

// Builds the whole scene in its constructor, outside any timed loop, and runs one frame. rs refers
// to a system inside world, so world must stay declared before it.
struct BusyScene {
    World world;
    RenderSystem& rs = world.System<RenderSystem>();

    BusyScene() {
        // A fixed seed gives every BusyScene the same shapes and particle systems, so runs with
        // different arguments draw the same picture.
        Random::InitState(42);
        rs.CreateOffscreenTarget(720, 1280);
        rs.autoPresent = false;
        SceneObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        auto* c = cam->AddComponent<Camera>();
        // Places the camera so that the plane z = 0 shows 8 units across the 720 pixels and 8 /
        // 720 * 1280 = 14.2 units down. Half that height over the tangent of half the field of
        // view is the distance: at 60 degrees, 7.11 / 0.577 = 12.3, so z = -12.3.
        float z = -(8.0f / 720.0f * 1280.0f) / (2.0f * std::tan(c->fieldOfView * Mathf::Deg2Rad / 2.0f));
        cam->transform.SetPosition({0, 0, z});
        c->backgroundColor = Color(0.02f, 0.05f, 0.09f);
        c->backgroundBottomColor = Color(0.0f, 0.01f, 0.02f);
        // These values are set through static calls, not on the world, and are shared by
        // everything drawn with them.
        Shader::SetGlobalVector("_deeplumePointLightColor", Vector4(0.6f, 0.9f, 1.0f, 1.0f));
        Shader::SetGlobalVector("_deeplumePointLightPos", Vector4(0, 0, 0, 1));
        Shader::SetGlobalFloat("_deeplumePointLightRange", 9.0f);
        Shader::SetGlobalColor("_deeplumeAmbientLightColor", Color(0.04f, 0.05f, 0.08f, 1));

        const ShapeType kinds[] = {ShapeType::Circle, ShapeType::Blob, ShapeType::Ellipse,
                                   ShapeType::Polygon};
        for (int i = 0; i < 2000; ++i) {
            SceneObject* o = world.CreateObject("Shape");
            // Every fifth shape lies 2 to 8 units behind the main plane, 400 in all, so
            // perspective has different depths to handle. Since 4 and 5 share no factor, each of
            // the four kinds supplies 100 of them.
            float depth = i % 5 == 0 ? Random::Range(2.0f, 8.0f) : 0.0f;
            // The range is a little wider than the visible 8 by 14.2 units at z = 0, so some
            // shapes straddle or lie beyond the edges.
            o->transform.SetPosition({Random::Range(-4.5f, 4.5f), Random::Range(-8.0f, 8.0f), depth});
            o->transform.SetEulerAngles({0, 0, Random::Range(0.0f, 360.0f)});
            auto* s = o->AddComponent<ShapeRenderer>();
            s->shape = kinds[i % 4];
            s->radius = Random::Range(0.1f, 0.4f);
            // Size and points are filled in for all kinds, not just the one that needs them, and
            // scale with the radius to keep the shapes comparable in extent.
            s->size = {s->radius * 2.5f, s->radius * 1.2f};
            s->points = {{-s->radius, -s->radius},
                         {s->radius, -0.6f * s->radius},
                         {0.7f * s->radius, s->radius},
                         {-0.8f * s->radius, 0.5f * s->radius}};
            s->wobble = s->shape == ShapeType::Blob ? 0.2f : 0.0f;
            s->fillColor =
                Color(Random::Range(0.2f, 0.7f), Random::Range(0.3f, 0.7f), Random::Range(0.4f, 0.8f), 1);
            s->rimColor = Color(0.6f, 0.8f, 0.9f, 0.6f);
            // A third of the shapes, 667, get a rim; the others have width 0.
            s->rimWidth = i % 3 == 0 ? 0.05f : 0.0f;
            s->lit = true;
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject* o = world.CreateObject("Motes");
            o->transform.SetPosition({Random::Range(-3.0f, 3.0f), Random::Range(-6.0f, 6.0f), 0});
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->blendMode = BlendMode::Additive;
            ps->lit = false;
            ps->maxParticles = 250;
            ps->rateOverTime = 100;
            ps->startLifetime = {100.0f, 100.0f};
            ps->startSize = {0.05f, 0.2f};
            ps->startSpeed = {0.1f, 0.5f};
            ps->shapeRadius = 3.0f;
            ps->startColor = Color(0.4f, 0.9f, 1.0f, 0.6f);
            // Fills each system to its maximum at once, 1,000 particles in the four. With a
            // lifetime of 100 seconds they last about 6,000 frames of 1/60 s, so the load does not
            // have to build up during the measure.
            ps->Emit(250);
        }
        world.Step(1.0f / 60.0f);
    }
};
}  // namespace

// One whole frame: lifecycle, particle simulation and the world's drawing into the offscreen target.
static void BM_BusyFrame(benchmark::State& state) {
    BusyScene scene;
    // One frame first, so that the count shows the steady state rather than the buffers' first growth.
    scene.world.Step(1.0f / 60.0f);
    scene.rs.graphics()->Flush();
    {
        // The inner block ends the counter's life right after the loop, before the statistics
        // below are stored, so their allocations stay outside its scope.
        AllocationCounter count{state};
        for (auto _ : state) {
            scene.world.Step(1.0f / 60.0f);
            scene.rs.graphics()->Flush();
        }
    }
    state.counters["triangles"] = scene.rs.triangles();
    state.counters["drawn"] = scene.rs.drawnRenderers();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The drawing alone, through DrawFrame, as the render system does it each frame; argument 0 leaves out
// the one-pixel edge smoothing.
static void BM_DrawOnly(benchmark::State& state) {
    BusyScene scene;
    scene.rs.edgeSmoothing = state.range(0) != 0;
    Graphics& g = *scene.rs.graphics();
    // A first drawing outside the counter, for the same reason as in BM_BusyFrame. The world is
    // not stepped again, so every timed iteration draws the same state.
    scene.rs.DrawFrame(g);
    g.Flush();
    {
        AllocationCounter count{state};
        for (auto _ : state) {
            scene.rs.DrawFrame(g);
            g.Flush();
        }
    }
    state.counters["triangles"] = scene.rs.triangles();
    state.counters["drawCalls"] = scene.rs.drawCalls();
}
BENCHMARK(BM_DrawOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCH_MAIN()
