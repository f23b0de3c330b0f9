#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Vector4.h"

namespace engine {
class Light;
class SceneObject;
}  // namespace engine
class DeeplumeLight;

// Feeds the game's lit shaders: finds the scene's lights when enabled, picks the main point light (the
// jellyfish's glow), and each frame pushes its colour, position, range and intensity and the scene's
// ambient colour to the shader globals, writing only values that moved. One lighting state per process.
class DeeplumeShaderCore : public engine::Component {
public:
    // --- scene ---
    bool EngineLights = true;      // keep the engine's own lights switched on
    bool MainPointLight = true;    // use a main point light at all
    float MainPointAdjust = 1.0f;  // intensity factor of the main point light
    float AmbientLightAdjust = 0.5f;

    // --- process-wide state ---
    static bool useEngineLights;
    static bool _useLights;
    static bool _initFlag;
    static std::vector<engine::Ref<engine::Light>> _lights;
    static engine::Ref<DeeplumeLight> _mainPointLight;
    static engine::Ref<DeeplumeLight> _first;
    static engine::Ref<DeeplumeLight> _last;
    static engine::Ref<engine::SceneObject> _cameraTransform;  // the main camera's object
    // The values last written to the globals.
    static engine::Vector4 _deeplumePointLightColor;
    static engine::Vector4 _deeplumePointLightPos;
    static float _deeplumePointLightRange;
    static float _deeplumePointLightIntensity;
    static engine::Color _deeplumeAmbientLightColor;  // before the adjustment

    // Writes a black point light at once (a light going off) and remembers it as written, so that the
    // next push restores the main light's colour if it is still on.
    static void PushBlackPointLight();

    static void Reflect(engine::TypeBuilder<DeeplumeShaderCore>& t);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetUp();
    void FindLights();
    // The light's companion, created when missing, initialised once and classified.
    DeeplumeLight* Manage(engine::SceneObject& object);
    void PushLightInformation();
};
