/*
 * Switches a toxic cloud and an area object on at a collision and off again by time.
 * OnCollisionEnter2D filters by layer and readyTime and calls Release; Update ends the burst, and
 * FixedUpdate drags the area after the head meanwhile. The emitting flag, not the particle
 * systems, is the record of a burst under way.
 */
#include "game/InGame/AI/Actions/ReleaseToxinsOnContact.h"

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "game/InGame/AI/Actions/CloudEmitters.h"

namespace Deeplume::Behaviours {

using Deeplume::AI::CloudEmitters;

void ReleaseToxinsOnContact::Reflect(engine::TypeBuilder<ReleaseToxinsOnContact>& t) {
    t.Field("emitters", &ReleaseToxinsOnContact::emitters);
    t.Field("minimumInterval", &ReleaseToxinsOnContact::minimumInterval);
    t.Field("emissionDuration", &ReleaseToxinsOnContact::emissionDuration);
    t.Field("toxicArea", &ReleaseToxinsOnContact::toxicArea);
    t.Field("head", &ReleaseToxinsOnContact::head);
    t.Field("layerMask", &ReleaseToxinsOnContact::layerMask);
    t.Field("smoothSpeed", &ReleaseToxinsOnContact::smoothSpeed);
}

void ReleaseToxinsOnContact::OnEnable() {
    readyTime = 0.0f;
    emitting = false;
    if (toxicArea) toxicArea->SetActive(false);
    CloudEmitters::Emit(emitters, false);
}

void ReleaseToxinsOnContact::OnDisable() {
    if (applicationQuitting) return;
    CloudEmitters::Clear(emitters);
    if (toxicArea) toxicArea->SetActive(false);
}

void ReleaseToxinsOnContact::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // Each layer is one bit of the mask: a collision on layer 3 is tested against the bit value 8.
    if (readyTime < engine::Time::time() && (layerMask.value & (1 << collision.layer())) != 0)
        Release(emitting);
}

void ReleaseToxinsOnContact::Release(bool alreadyEmitting) {
    // A contact during a burst restarts both clocks but leaves the cloud and the area as they are.
    if (!alreadyEmitting) {
        emitting = true;
        CloudEmitters::Emit(emitters, true);
        if (toxicArea) toxicArea->SetActive(true);
    }
    const float now = engine::Time::time();
    readyTime = now + minimumInterval;
    emissionEndTime = now + emissionDuration;
}

void ReleaseToxinsOnContact::Update() {
    if (!emitting || emissionEndTime >= engine::Time::time()) return;
    emitting = false;
    CloudEmitters::Emit(emitters, false);
    if (toxicArea) toxicArea->SetActive(false);
}

void ReleaseToxinsOnContact::FixedUpdate() {
    if (!emitting || !toxicArea || !head) return;
    engine::Transform& area = toxicArea->transform;
    engine::Vector3 from = area.Position(), to = head->transform.Position();
    // Closes a fixed share of the gap per physics step: at 0.1 a gap of 10 shrinks to 9, then to
    // 8.1. Clamping keeps the area from overshooting the head.
    area.SetPosition(from + (to - from) * engine::Mathf::Clamp01(smoothSpeed));
}

}  // namespace Deeplume::Behaviours
