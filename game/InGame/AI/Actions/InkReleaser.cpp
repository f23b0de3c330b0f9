/*
 * Turns a fish's escape event into a timed puff of ink. OnEscape delays ReleaseInk, which sets the
 * end time, switches the emitters on and starts the routine that drops ink areas; Update switches
 * the emitters off once that time has passed. The routine and Update share no flag of their own:
 * both read the first emitter's switch and inkTimer. The subscription to the fish follows the
 * enabled state, guarded by subscribed_.
 */
#include "game/InGame/AI/Actions/InkReleaser.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/pool/Pools.h"
#include "engine/render/ParticleSystem.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/AI/Actions/CloudEmitters.h"
#include "game/InGame/AI/Fish.h"
#include "game/Services/Tools/UTools.h"
#include "tovek/ExtensionMethods/PoolExtensions.h"

using Deeplume::AI::CloudEmitters;

void InkReleaser::Reflect(engine::TypeBuilder<InkReleaser>& t) {
    t.Field("emitters", &InkReleaser::emitters);
    t.Field("minimumInterval", &InkReleaser::minimumInterval);
    t.Field("emissionDuration", &InkReleaser::emissionDuration);
    t.Field("areaTrigger", &InkReleaser::areaTrigger);
    // Invoke and StartRoutine below find these by string, so the registered names must match the
    // ones passed there.
    t.Message("OnEscape", &InkReleaser::OnEscape);
    t.Message("ReleaseInk", &InkReleaser::ReleaseInk);
    t.Routine("SpawnAreaTriggers", &InkReleaser::SpawnAreaTriggers);
}

void InkReleaser::Awake() {
    fishScript = GetComponent<Fish>();
    thisTransform = &transform();
    totalEmitters = static_cast<int>(emitters.size());
}

void InkReleaser::OnEnable() {
    if (Fish* fish = fishScript.Get(); fish && !subscribed_) {
        fish->OnEscape.Add(this, &InkReleaser::OnEscape);
        subscribed_ = true;
    }
    lastAreaTriggerSpawned = {};
    inkReleaseTimer = 0.0f;
    CloudEmitters::Emit(emitters, false);
}

void InkReleaser::OnDisable() {
    if (applicationQuitting) return;
    if (Fish* fish = fishScript.Get(); fish && subscribed_)
        fish->OnEscape.Remove(this, &InkReleaser::OnEscape);
    subscribed_ = false;
    CloudEmitters::Clear(emitters);
}

void InkReleaser::Update() {
    if (CloudEmitters::Emitting(emitters) && inkTimer < engine::Time::time())
        CloudEmitters::Emit(emitters, false);
}

void InkReleaser::OnEscape() {
    Invoke("ReleaseInk", kReleaseDelay);
}

void InkReleaser::ReleaseInk() {
    const float now = engine::Time::time();
    // With minimumInterval 5, a release at 10 s refuses others until 15 s has passed; OnEnable's
    // zero lets the first one through.
    if (inkReleaseTimer >= now) return;
    inkReleaseTimer = now + minimumInterval;
    inkTimer = now + emissionDuration;
    CloudEmitters::Emit(emitters, true);
    if (!areaTrigger.empty()) StartRoutine("SpawnAreaTriggers");
}

engine::Routine InkReleaser::SpawnAreaTriggers() {
    while (CloudEmitters::Emitting(emitters) && inkTimer > engine::Time::time()) {
        engine::SceneObject* last = lastAreaTriggerSpawned.Get();
        // A new area is due when the last one is gone or inactive, or the fish is more than about
        // 1.4 units from it (squared distance above 2).
        if (!last || !last->activeInHierarchy() ||
            UTools::GetSqrDistXY(last->transform.Position(), thisTransform->Position()) > kAreaSpacingSqr)
            SpawnAreaTrigger();
        co_await engine::Seconds(kAreaTick);
    }
}

void InkReleaser::SpawnAreaTrigger() {
    engine::SpawnPool& pool = engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::System);
    engine::Transform* area =
        Tovek::Extensions::PoolExtensions::TrySpawn(pool, areaTrigger.name, thisTransform->Position());
    // A failed spawn leaves the last area as it was, so a later tick can try again.
    if (!area) return;
    pool.Despawn(&area->gameObject(), kAreaLife);
    lastAreaTriggerSpawned = &area->gameObject();
}
