// Per-frame cost of the UI: a window of 300 widgets and 60 labels, 5 of which change text each frame.
// BM_UILayout is the toolkit's own work (anchors, text layout and glyph composition, geometry, sorting);
// BM_UIFrame adds mapping to pixels, batching and drawing into a 720 x 1280 offscreen target.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchMain.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {
// One UI tree shared by the three benchmarks below. The members are initialised in the order they
// are declared, so world has to stay above ui, which is a reference to a system taken from it.
struct Window {
    World world;
    UISystem& ui = world.System<UISystem>();
    std::vector<UILabel*> labels;
    int frame = 0;

    Window() {
        Screen::SetSize(720, 1280);
        SceneObject* root = world.CreateObject("UI Root");
        root->AddComponent<UIRoot>();
        SceneObject* win = world.CreateObject("Window", &root->transform);
        // 60 rows of five sprites (a sliced background, an icon, a sliced button, a glow, a check) and a
        // label: 300 widgets and 60 labels.
        for (int i = 0; i < 60; ++i) {
            // Rows step down by 20 from 600 to -580 (600 - 59 * 20), and at 18 high each leaves a
            // gap of 2 to the next.
            float y = 600.0f - i * 20.0f;
            SceneObject* row = world.CreateObject("Row", &win->transform);
            row->transform.SetLocalPosition({0, y, 0});
            auto* bg = row->AddComponent<UISprite>();
            bg->SetSpriteName("RoundedRect");
            bg->SetType(UISpriteType::Sliced);
            bg->SetDimensions(600, 18);
            bg->SetColor({0.1f, 0.2f, 0.25f, 0.8f});
            SceneObject* icon = world.CreateObject("Icon", &row->transform);
            icon->transform.SetLocalPosition({-270, 0, 0});
            auto* is = icon->AddComponent<UISprite>();
            is->SetSpriteName(i % 2 ? "Star" : "Circle");
            is->SetDimensions(16, 16);
            // The background keeps its default depth; icon and button take 1, glow and check 2,
            // the label 3. Each row repeats these values, so the sorting has many equal depths to
            // deal with.
            is->SetDepth(1);
            SceneObject* btn = world.CreateObject("Button", &row->transform);
            btn->transform.SetLocalPosition({250, 0, 0});
            auto* bs = btn->AddComponent<UISprite>();
            bs->SetSpriteName("RoundedRect");
            bs->SetType(UISpriteType::Sliced);
            bs->SetDimensions(80, 16);
            bs->SetDepth(1);
            btn->AddComponent<UIButton>();
            SceneObject* loose = world.CreateObject("Glow", &row->transform);
            loose->transform.SetLocalPosition({200, 0, 0});
            auto* gs = loose->AddComponent<UISprite>();
            gs->SetSpriteName("Glow");
            gs->SetDimensions(16, 16);
            gs->SetDepth(2);
            SceneObject* check = world.CreateObject("Check", &row->transform);
            check->transform.SetLocalPosition({170, 0, 0});
            auto* cs = check->AddComponent<UISprite>();
            cs->SetSpriteName("Check");
            cs->SetDimensions(16, 16);
            cs->SetDepth(2);
            SceneObject* text = world.CreateObject("Label", &row->transform);
            text->transform.SetLocalPosition({-240, 0, 0});
            auto* l = text->AddComponent<UILabel>();
            l->SetPivot(Pivot::Left);
            l->SetDimensions(400, 18);
            l->SetFontSize(14);
            l->SetDepth(3);
            l->SetText("Lifeform " + std::to_string(i) + " discovered");
            labels.push_back(l);
        }
        // The first layout of the new tree happens here, outside the timed loops, so they measure
        // a window that has already been laid out once.
        ui.Layout(720, 1280);
    }
    void Change() {
        ++frame;
        for (int k = 0; k < 5; ++k) {
            // Picks five neighbouring labels and moves on by five each frame: frame 1 changes
            // labels 5 to 9, frame 12 wraps round to 0 to 4. Each label is thus changed once in 12
            // frames. The 60 must match the number of rows built above, or labels are left out or
            // the index runs past the end.
            UILabel* l = labels[static_cast<size_t>((frame * 5 + k) % 60)];
            // The score differs from the one the label got 12 frames earlier by 84, so SetText is
            // given new text each time and not a repeat that could be skipped.
            l->SetText("Score " + std::to_string(frame * 7 + k) + " / stars " + std::to_string(frame % 999));
        }
    }
};
}  // namespace

void BM_UILayout(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.Change();
        w.ui.Layout(720, 1280);
    }
    state.counters["widgets"] = w.ui.drawnWidgets();
}
BENCHMARK(BM_UILayout)->Unit(benchmark::kMicrosecond);

// The same window without Change, as a baseline: what BM_UILayout takes beyond this is the price
// of the five changed labels.
void BM_UILayoutUnchanged(benchmark::State& state) {
    Window w;
    for (auto _ : state) w.ui.Layout(720, 1280);
}
BENCHMARK(BM_UILayoutUnchanged)->Unit(benchmark::kMicrosecond);

void BM_UIFrame(benchmark::State& state) {
    Window w;
    // Made once before the loop, so its allocation is not timed. The Graphics reference comes from
    // the target, which has to live as long as the loop draws.
    auto target = RenderTarget::CreateOffscreen(720, 1280);
    Graphics& g = target->graphics();
    for (auto _ : state) {
        w.Change();
        // The clear is inside the loop and so counts towards the frame time.
        g.Clear({0.02f, 0.04f, 0.07f, 1});
        w.ui.Draw(g);
    }
    state.counters["drawCalls"] = w.ui.drawCalls();
    state.counters["textures"] = static_cast<double>(w.ui.renderer().textureCount());
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

BENCH_MAIN()
