/*
 * Classifies an engine light for the game's shaders and keeps the vertex-mode ones in a doubly
 * linked list. The links sit in the components themselves, while the two ends are static members
 * of the shader core, which also resets them when it rebuilds the list. Enabling a light
 * classifies it and may append it; disabling or destroying it unlinks it.
 */
#include "game/Shading/DeeplumeLight.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "game/Shading/DeeplumeShaderCore.h"

void DeeplumeLight::Reflect(engine::TypeBuilder<DeeplumeLight>& t) {
    t.Field("uLight", &DeeplumeLight::uLight);
}

void DeeplumeLight::OnEnable() {
    Initialise();
}

void DeeplumeLight::Initialise() {
    // The type may change below, and OnDisable unlinks only vertex-mode lights, so the old
    // membership has to end first.
    if (type == DeeplumeLightType::FOUR_POINT) RemoveFromList();
    if (!uLight) uLight = GetComponent<engine::Light>();
    engine::Light* light = uLight.Get();
    if (!light) return;
    cachedTransform = &transform();
    dist = 0.0f;
    lightOn = gameObject().activeInHierarchy();
    // Tested before the light's shape, so a point light in vertex mode counts as FOUR_POINT.
    if (light->renderMode == engine::LightRenderMode::ForceVertex) {
        type = DeeplumeLightType::FOUR_POINT;
        if (lightOn) AddToList();
    } else if (light->type == engine::LightType::Point) {
        type = DeeplumeLightType::MAIN_POINT;
    } else {
        type = DeeplumeLightType::MAIN_DIRECTIONAL;
    }
    // Without the engine's lights the game's shaders alone light the scene.
    if (!DeeplumeShaderCore::useEngineLights) light->SetEnabled(false);
}

void DeeplumeLight::OnDisable() {
    lightOn = false;
    // If this is the main light, lightOn is already false and the next push computes black as
    // well.
    DeeplumeShaderCore::PushBlackPointLight();
    if (type == DeeplumeLightType::FOUR_POINT) RemoveFromList();
}

void DeeplumeLight::OnDestroy() {
    lightOn = false;
    if (type == DeeplumeLightType::FOUR_POINT) RemoveFromList();
}

void DeeplumeLight::AddToList() {
    // Appending a member again would link it to itself.
    if (inList) return;
    DeeplumeLight* last = DeeplumeShaderCore::_last.Get();
    prev = last;
    next = nullptr;
    if (last)
        last->next = this;
    else
        DeeplumeShaderCore::_first = this;
    DeeplumeShaderCore::_last = this;
    inList = true;
}

void DeeplumeLight::RemoveFromList() {
    if (!inList) return;
    DeeplumeLight* before = prev.Get();
    DeeplumeLight* after = next.Get();
    // With A, B, C in the list, removing B joins A to C; removing an end moves _first or _last
    // inwards.
    if (before) before->next = after;
    if (after) after->prev = before;
    if (DeeplumeShaderCore::_first == this) DeeplumeShaderCore::_first = after;
    if (DeeplumeShaderCore::_last == this) DeeplumeShaderCore::_last = before;
    prev = nullptr;
    next = nullptr;
    inList = false;
}
