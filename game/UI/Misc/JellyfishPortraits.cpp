/*
 * Takes pictures of the models in a roster and keeps them as atlas sprites. Render sets up a
 * camera that draws into an off-screen target, poses one model at a time before it, reads the
 * pixels back, shapes them with Vignette and adds the sprite. The atlas is also the record of what
 * is done: a name found there is counted and not rendered again, so a repeated call fills in just
 * what is still absent.
 */
#include "game/UI/Misc/JellyfishPortraits.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/Services/Data/Jellyfish.h"

namespace {

// A spot far from any chunk, on a layer nothing else uses, where each model poses alone.
constexpr int kPortraitLayer = 29;
const engine::Vector3 kStudio{-5000.0f, -5000.0f, 0.0f};
constexpr float kFraming = 1.2f;  // half the picture's height, in world units
const engine::Color kWater{0.02f, 0.06f, 0.1f, 1.0f};
const engine::Color kWaterDeep{0.005f, 0.015f, 0.035f, 1.0f};

// Covers the whole subtree, since the portrait camera draws a single layer and a part left on
// another would be missing from the picture.
void SetLayer(engine::SceneObject& o, int layer) {
    o.layer = layer;
    for (engine::Transform* child : o.transform.Children()) SetLayer(child->gameObject(), layer);
}

// A round window: opaque inside, a soft edge, a faint rim of light.
void Vignette(engine::Image& picture) {
    // Half the width serves both axes, so the picture must be square, with four bytes per pixel.
    float half = static_cast<float>(picture.width) / 2.0f;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Measured from pixel centres, so that r is 0 in the middle and 1 where the circle
            // touches the sides: at 256 wide the first column gives (0.5 - 128) / 128, about
            // -0.996.
            float dx = (static_cast<float>(x) + 0.5f - half) / half;
            float dy = (static_cast<float>(y) + 0.5f - half) / half;
            float r = std::sqrt(dx * dx + dy * dy);
            // Full up to r = 0.97 and gone at r = 1; r = 0.985 gives 0.5.
            float inside = std::clamp((1.0f - r) / 0.03f, 0.0f, 1.0f);
            // Peaks at 0.45 where r = 0.955 and fades to nothing at 0.925 and 0.985.
            float rim = std::clamp(1.0f - std::abs(r - 0.955f) / 0.03f, 0.0f, 1.0f) * 0.45f;
            uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                float v = p[c] / 255.0f;
                float rimTint = c == 0 ? 0.55f : c == 1 ? 0.9f : 1.0f;
                p[c] = static_cast<uint8_t>(std::clamp(v + rim * rimTint, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            // Replaces the alpha that was read back, so the round shape depends on r alone. Adding
            // 0.5 rounds to the nearest byte: 0.5 becomes 128.
            p[3] = static_cast<uint8_t>(inside * 255.0f + 0.5f);
        }
}

}  // namespace

bool JellyfishPortraits::Has(const std::string& name) {
    engine::Atlas* atlas = engine::Atlas::Find(Atlas);
    return atlas && atlas->FindSpriteNamed(name);
}

int JellyfishPortraits::Render(engine::World& world, const std::vector<Jellyfish>& roster) {
    engine::RenderSystem* rs = world.FindSystem<engine::RenderSystem>();
    if (!rs || !rs->graphics()) return 0;
    engine::Atlas& atlas = engine::Atlas::Create(Atlas);
    engine::RenderTexture target(PortraitSize, PortraitSize);
    engine::SceneObject* studio = world.CreateObject("Portrait Camera");
    studio->transform.SetPosition({kStudio.x, kStudio.y, -10.0f});
    auto* cam = studio->AddComponent<engine::Camera>();
    // The pictures come from the explicit Render calls below, so the camera needs no turn of its
    // own in the frame.
    cam->SetEnabled(false);
    cam->orthographic = true;
    cam->orthographicSize = kFraming;
    cam->SetAspect(1.0f);
    cam->backgroundColor = kWater;
    cam->backgroundBottomColor = kWaterDeep;
    cam->cullingMask = 1 << kPortraitLayer;
    cam->targetTexture = &target;

    int made = 0;
    for (const Jellyfish& j : roster) {
        // Portraits from earlier calls count too, so the result is the number available and not
        // the number newly made.
        if (atlas.FindSpriteNamed(j.name)) {
            ++made;
            continue;
        }
        std::string model = "Jellyfish/" + j.name;
        if (j.name.empty() || !engine::Templates::Exists(model)) continue;
        // The bell sits a little above the middle so that the tentacles fit below it.
        engine::SceneObject* o = world.Instantiate(model, kStudio + engine::Vector3{0.0f, 0.35f, 0.0f},
                                                   engine::Quaternion::identity());
        if (!o) continue;
        // Has to happen before Render, as the camera's mask holds this one layer.
        SetLayer(*o, kPortraitLayer);
        cam->Render();
        engine::Image picture;
        // A failed or unexpected read adds no sprite, so the next call tries this name again.
        if (target.ReadPixels(picture, true) && picture.width == PortraitSize && picture.channels == 4) {
            Vignette(picture);
            if (atlas.AddSprite(j.name, picture.width, picture.height, picture.pixels.data())) ++made;
        }
        // Out of every later picture at once; gone at the end of the frame.
        o->SetActive(false);
        world.Destroy(o);
    }
    // `target` is a local that ends with this call, while the destroyed camera can last until the
    // end of the frame, so the pointer is cleared first.
    cam->targetTexture = nullptr;
    world.Destroy(studio);
    return made;
}
