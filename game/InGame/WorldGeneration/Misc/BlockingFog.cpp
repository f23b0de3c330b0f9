#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"

#include "engine/tween/Easing.h"

void BlockingFog::Reflect(engine::TypeBuilder<BlockingFog>& t) {
    t.Field("colliderGO", &BlockingFog::colliderGO);
    t.Field("fog", &BlockingFog::fog);
    t.Message("Unblock", &BlockingFog::Unblock);
    t.Message("DisableFog", &BlockingFog::DisableFog);
}

void BlockingFog::Awake() {
    fogGO = fog;
}

// A pooled wall comes back closed, even if its last lift was cut short by a despawn.
void BlockingFog::OnEnable() {
    Reset();
}

void BlockingFog::Unblock() {
    if (fog) {
        fogTween = engine::Tween::LocalMoveY(fog->transform, kLiftDistance, kLiftDuration)
                       .SetEase(engine::Ease::InCirc)
                       .SetTarget(fog.Get())
                       .OnComplete([this] { DisableFog(); });
    }
    // The exit opens before the murk has moved.
    if (colliderGO) colliderGO->SetActive(false);
}

void BlockingFog::DisableFog() {
    if (fog) fog->transform.SetLocalPosition({0, 0, 0});
    if (fogGO) fogGO->SetActive(false);
}

void BlockingFog::Reset() {
    if (fogTween.IsActive()) fogTween.Kill();
    fogTween = {};
    if (colliderGO) colliderGO->SetActive(true);
    if (fogGO) fogGO->SetActive(true);
    if (fog) fog->transform.SetLocalPosition({0, 0, 0});
}
