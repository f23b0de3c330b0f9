#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Light;
class Transform;
}  // namespace engine

enum class DeeplumeLightType { OFF = 0, MAIN_DIRECTIONAL = 1, MAIN_POINT = 2, FOUR_POINT = 3 };

// The lighting core's companion on each light it manages: what kind of light it is for the game's
// shaders, whether it is on, and its place in the list of vertex-mode lights.
class DeeplumeLight : public engine::Component {
public:
    engine::Ref<engine::Light> uLight;
    DeeplumeLightType type = DeeplumeLightType::OFF;
    engine::Transform* cachedTransform = nullptr;  // its own object's transform
    bool lightOn = false;
    engine::Ref<DeeplumeLight> next;
    engine::Ref<DeeplumeLight> prev;
    bool inList = false;
    float dist = 0.0f;

    // Finds the engine light, classifies it and, for a vertex-mode light that is on, joins the list.
    void Initialise();

    static void Reflect(engine::TypeBuilder<DeeplumeLight>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void AddToList();
    void RemoveFromList();
};
