#pragma once
#include <array>
#include <cstdint>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace rendertest {

inline std::array<int, 4> PixelAt(const engine::Image& img, int x, int y) {
    const uint8_t* p = img.Pixel(x, y);
    return {p[0], p[1], p[2], img.channels == 4 ? p[3] : 255};
}

// The lit shapes read their light from these globals, as a game's lighting core would set them up.
inline void UseTestLightGlobals() {
    using engine::Shader;
    engine::RenderSettings::SetLightGlobals(
        {Shader::PropertyToID("_PointLightColor"), Shader::PropertyToID("_PointLightPos"),
         Shader::PropertyToID("_PointLightRange"), Shader::PropertyToID("_AmbientLightColor")});
}

// A 100 x 100 offscreen target looking at the play plane through an orthographic camera 10 units tall:
// world (0, 0) is at the centre and one unit is ten pixels, so world (x, y) covers pixel
// (50 + 10 x, 50 - 10 y) to the next one.
struct Fixture {
    engine::World world;
    engine::RenderSystem& rs = world.System<engine::RenderSystem>();
    engine::Camera* camera = nullptr;

    explicit Fixture(bool orthographic = true) {
        engine::Shader::ResetGlobals();
        UseTestLightGlobals();
        rs.CreateOffscreenTarget(100, 100);
        engine::SceneObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform.SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 5;
        camera->backgroundColor = engine::Color::black();
        // Unlit ambient unless a test lights the scene.
        engine::Shader::SetGlobalColor("_AmbientLightColor", engine::Color::white());
    }
    template <typename T>
    T* Add(const char* name, engine::Vector3 pos) {
        engine::SceneObject* o = world.CreateObject(name);
        o->transform.SetPosition(pos);
        return o->AddComponent<T>();
    }
    engine::Image Frame() {
        world.Step(1.0f / 60.0f);
        engine::Image img;
        rs.target()->ReadPixels(img, false);
        return img;
    }
    // Pixel centre nearest to world (x, y).
    static int Px(float x) { return static_cast<int>(50 + x * 10); }
    static int Py(float y) { return static_cast<int>(50 - y * 10); }
};

}  // namespace rendertest
