/*
 * Keeps a set of shader globals in step with the main point light and the scene's ambient colour.
 * Enabling raises a flag, and the next LateUpdate answers it with the set-up: it resets the
 * remembered values, finds the lights and rebuilds the list of vertex-mode lights. After that each
 * LateUpdate compares the current values with those last written and writes the differences. The
 * state is static and shared with the light companions, which edit the list and can black out the
 * colour. A remembered value must change together with its global, or a later comparison would
 * skip a needed write.
 */
#include "game/Shading/DeeplumeShaderCore.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "game/Shading/DeeplumeLight.h"

bool DeeplumeShaderCore::useEngineLights = true;
bool DeeplumeShaderCore::_useLights = false;
bool DeeplumeShaderCore::_initFlag = false;
std::vector<engine::Ref<engine::Light>> DeeplumeShaderCore::_lights;
engine::Ref<DeeplumeLight> DeeplumeShaderCore::_mainPointLight;
engine::Ref<DeeplumeLight> DeeplumeShaderCore::_first;
engine::Ref<DeeplumeLight> DeeplumeShaderCore::_last;
engine::Ref<engine::SceneObject> DeeplumeShaderCore::_cameraTransform;
engine::Vector4 DeeplumeShaderCore::_deeplumePointLightColor;
engine::Vector4 DeeplumeShaderCore::_deeplumePointLightPos;
float DeeplumeShaderCore::_deeplumePointLightRange = -1.0f;
float DeeplumeShaderCore::_deeplumePointLightIntensity = -1.0f;
engine::Color DeeplumeShaderCore::_deeplumeAmbientLightColor{-1.0f, 0.0f, 0.0f, 0.0f};

namespace {
// Smaller moves of a colour or a position are not worth a global write.
constexpr float kThreshold = 0.001f;

struct GlobalIds {
    int pointLightColor = engine::Shader::PropertyToID("_deeplumePointLightColor");
    int pointLightPos = engine::Shader::PropertyToID("_deeplumePointLightPos");
    int pointLightRange = engine::Shader::PropertyToID("_deeplumePointLightRange");
    int pointLightIntensity = engine::Shader::PropertyToID("_deeplumePointLightIntensity");
    int ambientLightColor = engine::Shader::PropertyToID("_deeplumeAmbientLightColor");
    int ambientLightColorF = engine::Shader::PropertyToID("_deeplumeAmbientLightColorF");
};
// The names are turned into identifiers once, on the first call, rather than during static
// initialisation.
const GlobalIds& Ids() {
    static const GlobalIds ids;
    return ids;
}

// One component moving by more than the threshold is enough.
bool Moved(const engine::Vector4& a, const engine::Vector4& b) {
    return std::fabs(a.x - b.x) > kThreshold || std::fabs(a.y - b.y) > kThreshold ||
           std::fabs(a.z - b.z) > kThreshold || std::fabs(a.w - b.w) > kThreshold;
}
}  // namespace

void DeeplumeShaderCore::Reflect(engine::TypeBuilder<DeeplumeShaderCore>& t) {
    t.Field("EngineLights", &DeeplumeShaderCore::EngineLights);
    t.Field("MainPointLight", &DeeplumeShaderCore::MainPointLight);
    t.Field("MainPointAdjust", &DeeplumeShaderCore::MainPointAdjust);
    t.Field("AmbientLightAdjust", &DeeplumeShaderCore::AmbientLightAdjust);
}

void DeeplumeShaderCore::PushBlackPointLight() {
    // Remembering the black matters: a light switched off and on again, or another light going off,
    // would otherwise leave the globals black while the remembered colour still matches the main light.
    _deeplumePointLightColor = {};
    engine::Shader::SetGlobalVector(Ids().pointLightColor, _deeplumePointLightColor);
}

// --- life cycle ---

void DeeplumeShaderCore::Awake() {
    _initFlag = true;
    // The renderer's lit shapes read the light from the globals this core writes.
    const GlobalIds& ids = Ids();
    engine::RenderSettings::SetLightGlobals(
        {ids.pointLightColor, ids.pointLightPos, ids.pointLightRange, ids.ambientLightColor});
    // The callback captures nothing: all it reads is static.
    engine::StateSnapshot::Register("Lighting", this, [] {
        const engine::Vector4& c = _deeplumePointLightColor;
        const engine::Vector4& p = _deeplumePointLightPos;
        return nlohmann::json{{"pointLightColor", {c.x, c.y, c.z, c.w}},
                              {"pointLightPos", {p.x, p.y, p.z}},
                              {"pointLightRange", _deeplumePointLightRange},
                              {"hasMainPointLight", static_cast<bool>(_mainPointLight)}};
    });
}

void DeeplumeShaderCore::OnEnable() {
    _initFlag = true;
}

// Only the ends are dropped. The lights keep their links and their inList mark until Manage clears
// the mark at the next set-up.
void DeeplumeShaderCore::OnDisable() {
    _first = nullptr;
    _last = nullptr;
    _initFlag = false;
}

void DeeplumeShaderCore::OnDestroy() {
    _first = nullptr;
    _last = nullptr;
    _initFlag = false;
}

void DeeplumeShaderCore::LateUpdate() {
    // The flag is lowered before the set-up, so one enabling leads to one set-up. Waiting for
    // LateUpdate lets the objects enabled in the same frame be found.
    if (_initFlag) {
        _initFlag = false;
        SetUp();
    }
    if (_useLights) PushLightInformation();
}

// --- set-up ---

void DeeplumeShaderCore::SetUp() {
    // Copied before FindLights, because the companions read the static value while they initialise
    // and may switch their engine light off.
    useEngineLights = EngineLights;
    // Values no real light produces, so that the next push writes everything.
    _deeplumePointLightColor = {0.0f, 0.0f, 0.0f, 0.0f};
    _deeplumePointLightPos = {-9999.5f, 9999.5f, 1.0f, -1.0f};
    _deeplumePointLightRange = -1.0f;
    _deeplumePointLightIntensity = -1.0f;
    _deeplumeAmbientLightColor = {-1.0f, 0.0f, 0.0f, 0.0f};
    // Written directly, since the remembered black would make a black main light count as unmoved
    // and no push would write it.
    engine::Shader::SetGlobalVector(Ids().pointLightColor, engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    FindLights();
    if (_useLights) PushLightInformation();
}

void DeeplumeShaderCore::FindLights() {
    // Looked up again only while the reference is empty; the push retries in case no camera exists
    // yet.
    if (!_cameraTransform)
        if (engine::Camera* cam = engine::Camera::main()) _cameraTransform = &cam->gameObject();

    std::vector<engine::Light*> found;
    world().FindObjectsOfType(found);
    _lights.assign(found.begin(), found.end());
    _mainPointLight = nullptr;
    _first = nullptr;
    _last = nullptr;
    _useLights = false;
    // Without a main point light _useLights stays false, so LateUpdate pushes nothing, the ambient
    // colour included.
    if (!MainPointLight) return;
    _useLights = true;

    for (engine::Light* light : found) {
        // Vertex mode sets a light apart only when there are at least three. With one or two, a
        // vertex-mode point light fails this test and can become the main light below.
        if (light->renderMode == engine::LightRenderMode::ForceVertex && found.size() > 2) {
            Manage(light->gameObject());
        } else if (light->type == engine::LightType::Point) {
            _mainPointLight = Manage(light->gameObject());  // the last point light found wins
        }
    }
}

DeeplumeLight* DeeplumeShaderCore::Manage(engine::SceneObject& object) {
    if (DeeplumeLight* dl = object.GetComponent<DeeplumeLight>()) {
        // The list was forgotten: it is rebuilt from the lights in the order they are found.
        dl->inList = false;
        dl->Initialise();
        return dl;
    }
    // A new companion initialises itself (and joins the new list) as it is enabled; initialising it a
    // second time would append it after itself.
    DeeplumeLight* dl = object.AddComponent<DeeplumeLight>();
    // On an inactive object OnEnable has not run, so the companion is classified here; its lightOn
    // is then false and it stays out of the list.
    if (!dl->isActiveAndEnabled()) dl->Initialise();
    return dl;
}

// --- the push ---

void DeeplumeShaderCore::PushLightInformation() {
    const GlobalIds& id = Ids();
    if (DeeplumeLight* main = _mainPointLight.Get()) {
        engine::Light* light = main->uLight.Get();
        float i = 0.0f;
        engine::Vector4 colour{};
        // A light that is off or gone leaves intensity and colour at zero, which is pushed as
        // black. Otherwise the colour is scaled by the adjusted intensity: intensity 2, adjustment
        // 1.5 and red 0.5 give i = 3 and red 1.5, with 3 in w.
        if (main->lightOn && light) {
            i = light->intensity * MainPointAdjust;
            colour = {light->color.r * i, light->color.g * i, light->color.b * i, i};
        }
        // The comparison is with the last written value, not the last frame's, so slow changes add
        // up: at steps of 0.0004 the third one, 0.0012 away, is written.
        if (Moved(colour, _deeplumePointLightColor)) {
            _deeplumePointLightColor = colour;
            engine::Shader::SetGlobalVector(id.pointLightColor, colour);
        }

        engine::Vector3 p =
            main->cachedTransform ? main->cachedTransform->Position() : main->transform().Position();
        engine::Vector4 pos{p.x, p.y, p.z, 1.0f};
        if (Moved(pos, _deeplumePointLightPos)) {
            _deeplumePointLightPos = pos;
            engine::Shader::SetGlobalVector(id.pointLightPos, pos);
        }

        float range = light ? light->range : 0.0f;
        // Range and intensity are compared exactly, so any change is written.
        if (range != _deeplumePointLightRange) {
            _deeplumePointLightRange = range;
            engine::Shader::SetGlobalFloat(id.pointLightRange, range);
        }
        if (i != _deeplumePointLightIntensity) {
            _deeplumePointLightIntensity = i;
            engine::Shader::SetGlobalFloat(id.pointLightIntensity, i);
        }
    }

    if (!_cameraTransform)
        if (engine::Camera* cam = engine::Camera::main()) _cameraTransform = &cam->gameObject();

    engine::Color ambient = engine::RenderSettings::ambientLight();
    engine::Vector4 seen(ambient);
    // The unadjusted colour is compared and remembered. A change of AmbientLightAdjust alone
    // therefore reaches the globals once the ambient colour moves or a set-up resets the
    // remembered value.
    if (Moved(seen, engine::Vector4(_deeplumeAmbientLightColor))) {
        _deeplumeAmbientLightColor = ambient;
        engine::Color adjusted = ambient * AmbientLightAdjust;
        engine::Shader::SetGlobalColor(id.ambientLightColor, adjusted);
        engine::Shader::SetGlobalColor(id.ambientLightColorF, adjusted);
    }
}
