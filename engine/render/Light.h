#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
// Auto and ForcePixel lights are per-pixel lights in the engine's terms; ForceVertex ones are vertex lights.
enum class LightRenderMode { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

// A light of the scene. The lit renderers do not read lights directly: the game's lighting core picks the
// main point light and pushes its values to the shader globals. Switched on and off by `enabled`.
class Light : public Component {
public:
    static void Reflect(TypeBuilder<Light>& t);

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    LightRenderMode renderMode = LightRenderMode::Auto;
};

}  // namespace engine
